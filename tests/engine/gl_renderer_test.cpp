/*
 * Queues quads, meshes and direct GL callbacks in the renderer, flushes them, and checks the
 * outcome by pixels read back and by the renderer's counters. Neighbouring draws merge into one
 * draw call while texture, program, blending, uniform values and projection stay the same; a
 * change in one of them must end the batch without altering what is already queued. Counters are
 * read after a flush, because the last batch waits until then. Renderer and cached programs are
 * singletons, so tests that change their state put it back or set it afresh where later steps
 * depend on it. Pixel coordinates start at the bottom left.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "LogCapture.h"
#include "engine/platform/Image.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::makeQuad;
using testing_support::makeTexture;

namespace {

class RendererTest : public testing_support::HeadlessGLTest {
 protected:
  void SetUp() override {
    // The base set-up goes first, since the textures made below are GL objects and need a current
    // context.
    HeadlessGLTest::SetUp();
    r = Renderer::getInstance();
    red = makeTexture(1, 1, {Color4B::RED});
    green = makeTexture(1, 1, {Color4B::GREEN});
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can use
    // both textures unchecked.
    ASSERT_TRUE(red && green);
  }
  // Vertices are white, so the texture's colour arrives unchanged. A null program leaves the
  // choice to the renderer, and a null texture gives a quad of plain vertex colour.
  void quad(const Rect& rect, Texture2D* t, GLProgram* p = nullptr,
            const BlendFunc& b = BlendFunc::ALPHA_PREMULTIPLIED, const Mat4& mv = Mat4::IDENTITY) {
    r->drawQuad(makeQuad(rect, Color4B::WHITE), mv, t, p, b);
  }
  // Every call builds a new program, so two calls give the same shader with separate uniform
  // values.
  GLProgram* tintProgram() {
    static const char* frag = "precision mediump float; uniform vec4 u_tint; void main() { gl_FragColor = u_tint; }";
    return GLProgram::createWithByteArrays(GLProgram::kStandardVertexShader, frag);
  }

  Renderer* r = nullptr;
  Texture2D* red = nullptr;
  Texture2D* green = nullptr;
};

}  // namespace

TEST_F(RendererTest, TexturedQuadWithPremultipliedBlendingReadsBackExactly) {
  Texture2D* t = makeTexture(1, 1, {Color4B(255, 128, 0, 128)});
  r->clear(Color4F(0, 0, 1, 1));
  // Vertex colour premultiplied by an opacity of one half.
  V3F_C4B_T2F_Quad q = makeQuad(Rect(100, 100, 50, 50), Color4B(128, 128, 128, 128));
  r->drawQuad(q, Mat4::IDENTITY, t, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
  // texel (128, 64, 0, 128) x 0.5 = (64, 32, 0, 64); over blue: + 255 x (1 - 64/255) = 191.
  EXPECT_TRUE(near(pixelAt(125, 125), Color4B(64, 32, 191, 255), 1));
  // Pixel centres lie at half units, so a quad from 100 to 150 covers pixels 100 to 149 and leaves
  // 99 and 150 blue.
  EXPECT_TRUE(near(pixelAt(99, 125), Color4B(0, 0, 255, 255), 0));
  EXPECT_TRUE(near(pixelAt(150, 125), Color4B(0, 0, 255, 255), 0)) << "right edge is exclusive";
  EXPECT_TRUE(near(pixelAt(149, 149), Color4B(64, 32, 191, 255), 1));
}

TEST_F(RendererTest, BlendFunctionsMeetTheFramebuffer) {
  Texture2D* half = makeTexture(1, 1, {Color4B(255, 0, 0, 128)});  // premultiplied: (128, 0, 0, 128)
  // Expected values over opaque blue, with source alpha 128/255, about 0.5. Premultiplied adds the
  // source as it is: red 128, blue 255 x 0.5 = 127, alpha 128 + 127 = 255. Straight multiplies the
  // source by its alpha once more: red 64, alpha 64 + 127 = 191. Additive does the same but keeps
  // the whole destination, so alpha 64 + 255 clamps to 255. Disabled writes the source over
  // everything, alpha included.
  struct Case {
    const char* name;
    BlendFunc blend;
    Color4B expected;
  } cases[] = {
      {"premultiplied", BlendFunc::ALPHA_PREMULTIPLIED, {128, 0, 127, 255}},
      {"straight", BlendFunc::ALPHA_NON_PREMULTIPLIED, {64, 0, 127, 191}},
      {"additive", BlendFunc::ADDITIVE, {64, 0, 255, 255}},
      {"disabled", BlendFunc::DISABLE, {128, 0, 0, 128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Blending reads the destination, so every case needs the same blue to start from.
    r->clear(Color4F(0, 0, 1, 1));
    quad(Rect(0, 0, 20, 20), half, nullptr, c.blend);
    EXPECT_TRUE(near(pixelAt(10, 10), c.expected, 1));
  }
}

TEST_F(RendererTest, ConsecutiveDrawsWithTheSameStateShareADrawCall) {
  GLProgram* alphaTest = GLProgramCache::getInstance()->getGLProgram(kProgramTextureColorAlphaTest);
  ASSERT_NE(alphaTest, nullptr);
  const uint16_t tri[] = {0, 1, 2};
  V3F_C4B_T2F mesh[3] = {{{0, 0, 0}, Color4B::WHITE, {0, 0}}, {{10, 0, 0}, Color4B::WHITE, {1, 0}},
                         {{0, 10, 0}, Color4B::WHITE, {0, 1}}};
  GLProgram* tint = tintProgram();
  ASSERT_NE(tint, nullptr);
  // Starts red, so that setting green in the "uniform change" case really is a change.
  tint->setUniformVec4("u_tint", Color4F(1, 0, 0, 1));
  struct Case {
    const char* name;
    std::function<void()> draw;
    // A quad counts four vertices and the mesh three, whatever the number of draw calls.
    unsigned drawCalls;
    unsigned vertices;
  } cases[] = {
      {"two quads, one texture", [&] { quad({0, 0, 10, 10}, red); quad({20, 0, 10, 10}, red); }, 1, 8},
      {"two textures", [&] { quad({0, 0, 10, 10}, red); quad({20, 0, 10, 10}, green); }, 2, 8},
      {"back and forth", [&] { quad({0, 0, 10, 10}, red); quad({20, 0, 10, 10}, green); quad({40, 0, 10, 10}, red); },
       3, 12},
      {"blend differs", [&] { quad({0, 0, 10, 10}, red); quad({20, 0, 10, 10}, red, nullptr, BlendFunc::ADDITIVE); },
       2, 8},
      {"program differs", [&] { quad({0, 0, 10, 10}, red); quad({20, 0, 10, 10}, red, alphaTest); }, 2, 8},
      {"colour only", [&] { for (int i = 0; i < 3; ++i) quad({i * 20.f, 0, 10, 10}, nullptr); }, 1, 12},
      {"quad then mesh", [&] {
         // Meshes and quads share one vertex format and can share a batch: 4 + 3 = 7 vertices in
         // one call.
         quad({0, 0, 10, 10}, red);
         r->drawTriangles(mesh, 3, tri, 3, Mat4::IDENTITY, red, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
       }, 1, 7},
      {"explicit flush", [&] { quad({0, 0, 10, 10}, red); r->flush(); quad({20, 0, 10, 10}, red); }, 2, 8},
      {"projection change", [&] {
         // The first quad must be drawn under the old matrix, so a different one ends the batch.
         quad({0, 0, 10, 10}, red);
         r->setProjection(Mat4::orthographic(0, 320, 0, 480, -1024, 1024));
         quad({20, 0, 10, 10}, red);
       }, 2, 8},
      {"same projection again", [&] {
         quad({0, 0, 10, 10}, red);
         // Setting an equal matrix must not cost a draw call.
         r->setProjection(r->getProjection());
         quad({20, 0, 10, 10}, red);
       }, 1, 8},
      {"uniform change", [&] {
         quad({0, 0, 10, 10}, nullptr, tint);
         // The queued quad was added while the tint was red, so the new value cannot share its
         // draw call.
         tint->setUniformVec4("u_tint", Color4F(0, 1, 0, 1));
         quad({20, 0, 10, 10}, nullptr, tint);
       }, 2, 8},
      {"uniform set to the value it has", [&] {
         // Sets green before the first quad too, so the case does not depend on what the one
         // before left in the program.
         tint->setUniformVec4("u_tint", Color4F(0, 1, 0, 1));
         quad({0, 0, 10, 10}, nullptr, tint);
         tint->setUniformVec4("u_tint", Color4F(0, 1, 0, 1));
         quad({20, 0, 10, 10}, nullptr, tint);
       }, 1, 8},
      {"texture parameters change", [&] {
         quad({0, 0, 10, 10}, red);
         // Filtering belongs to the texture object and not to the vertices, so the queued quad has
         // to be drawn before it changes.
         red->setAntiAliasTexParameters();
         quad({20, 0, 10, 10}, red);
       }, 2, 8},
      {"nothing", [] {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the projection that an earlier case may have left. The flush then empties the queue
    // before the counters go to zero; the other way round, leftover draws would be counted for
    // this case.
    r->setProjection(Mat4::orthographic(0, kWidth, 0, kHeight, -1024, 1024));
    r->flush();
    r->resetStats();
    c.draw();
    // Holds for the "explicit flush" case as well, since its second quad comes after the flush.
    // With no draws at all nothing may be pending.
    EXPECT_EQ(r->hasPendingDraws(), c.vertices > 0) << "the last draws wait for the flush";
    r->flush();
    EXPECT_EQ(r->getDrawCalls(), c.drawCalls);
    EXPECT_EQ(r->getDrawnVertices(), c.vertices);
    EXPECT_FALSE(r->hasPendingDraws());
  }
}

TEST_F(RendererTest, BatchedUniformValuesAreTheOnesSetWhenEachQuadWasAdded) {
  // Two programs from the same source, to show that values are kept per program and not per shader
  // text.
  GLProgram* tint = tintProgram();
  GLProgram* other = tintProgram();
  ASSERT_TRUE(tint && other);
  other->setUniformVec4("u_tint", Color4F(1, 1, 0, 1));
  tint->setUniformVec4("u_tint", Color4F(1, 0, 0, 1));
  quad({0, 0, 10, 10}, nullptr, tint);
  quad({40, 0, 10, 10}, nullptr, other);
  // The quad at x = 0 was added under red and must stay red, although this change comes before the
  // explicit flush.
  tint->setUniformVec4("u_tint", Color4F(0, 1, 0, 1));
  quad({20, 0, 10, 10}, nullptr, tint);
  r->flush();
  EXPECT_TRUE(near(pixelAt(5, 5), Color4B(255, 0, 0, 255), 0));
  EXPECT_TRUE(near(pixelAt(25, 5), Color4B(0, 255, 0, 255), 0));
  EXPECT_TRUE(near(pixelAt(45, 5), Color4B(255, 255, 0, 255), 0)) << "each program keeps its own values";
}

TEST_F(RendererTest, TextureUniformsBindTheirUnit) {
  const char* frag = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_second;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * 0.5 + texture2D(u_second, v_texCoord) * 0.5; }
)";
  GLProgram* p = GLProgram::createWithByteArrays(GLProgram::kStandardVertexShader, frag);
  ASSERT_NE(p, nullptr);
  Texture2D* blue = makeTexture(1, 1, {Color4B::BLUE});
  // Unit 0 carries the quad's own texture, so the second sampler takes unit 1. Half red plus half
  // blue gives about (128, 0, 128, 255).
  p->setUniformTexture("u_second", 1, blue);
  quad({0, 0, 10, 10}, red, p, BlendFunc::DISABLE);
  // Something else on unit 1 between the draws must not matter.
  r->drawCustom([&] {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, green->getName());
    // glBindTexture acts on the active unit, so unit 0 is made active again before the callback
    // returns.
    glActiveTexture(GL_TEXTURE0);
  });
  quad({20, 0, 10, 10}, red, p, BlendFunc::DISABLE);
  r->flush();
  EXPECT_TRUE(near(pixelAt(5, 5), Color4B(128, 0, 128, 255), 1));
  EXPECT_TRUE(near(pixelAt(25, 5), Color4B(128, 0, 128, 255), 1));
}

TEST_F(RendererTest, ModelViewIsAppliedOnTheCpu) {
  // The scaling applies first, then the translation: the 10 x 10 quad becomes 20 x 30 and covers x
  // from 100 to 120 and y from 200 to 230. The last pixel checked lies where the quad would be
  // without the matrix.
  Mat4 mv = Mat4::translation(100, 200, 0) * Mat4::scaling(2, 3, 1);
  quad({0, 0, 10, 10}, red, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, mv);
  r->flush();
  EXPECT_TRUE(near(pixelAt(101, 201), Color4B(255, 0, 0, 255), 0));
  EXPECT_TRUE(near(pixelAt(119, 229), Color4B(255, 0, 0, 255), 0));
  EXPECT_TRUE(near(pixelAt(121, 215), Color4B(0, 0, 0, 0), 0));
  EXPECT_TRUE(near(pixelAt(5, 5), Color4B(0, 0, 0, 0), 0));
}

TEST_F(RendererTest, TrianglesAreIndexedAndChecked) {
  // A 2 x 1 grid of quads as a mesh: four triangles over six vertices.
  V3F_C4B_T2F v[6];
  // Column is i % 3 and row is i / 3: vertices 0 to 2 lie at y = 0 and 3 to 5 at y = 50. The last
  // column is green and the others red, so the left cell is plain red and the right one fades to
  // green.
  for (int i = 0; i < 6; ++i) {
    float x = static_cast<float>(i % 3) * 50, y = static_cast<float>(i / 3) * 50;
    v[i] = {{x, y, 0}, i % 3 == 2 ? Color4B::GREEN : Color4B::RED, {0, 0}};
  }
  const uint16_t idx[] = {0, 1, 3, 3, 1, 4, 1, 2, 4, 4, 2, 5};
  r->drawTriangles(v, 6, idx, 12, Mat4::translation(10, 10, 0), nullptr, nullptr, BlendFunc::DISABLE);
  r->flush();
  EXPECT_EQ(r->getDrawnTriangles(), 4u);
  EXPECT_TRUE(near(pixelAt(20, 35), Color4B(255, 0, 0, 255), 0));
  // After the shift by 10 the right cell spans x from 60 to 110, so 85 lies halfway and must hold
  // some of both colours.
  Color4B mid = pixelAt(85, 35);
  EXPECT_GT(mid.g, 0);
  EXPECT_GT(mid.r, 0);
  EXPECT_TRUE(near(pixelAt(5, 5), Color4B(0, 0, 0, 0), 0));

  LogCapture logs;
  // The six vertices have indices 0 to 5, so 6 is the first invalid one. The whole mesh is refused
  // and nothing of it is queued.
  const uint16_t bad[] = {0, 1, 6};
  r->drawTriangles(v, 6, bad, 3, Mat4::IDENTITY, nullptr, nullptr, BlendFunc::DISABLE);
  EXPECT_FALSE(r->hasPendingDraws());
  EXPECT_EQ(logs.count("index 6 outside a mesh of 6 vertices"), 1);
}

TEST_F(RendererTest, LargeBatchesSplitAtTheIndexLimit) {
  // 20000 quads need 80000 vertices: more than 16-bit indices reach.
  std::vector<V3F_C4B_T2F_Quad> quads;
  for (int i = 0; i < 20000; ++i) {
    // Tiles of 4 x 4 in rows of 160. The last, i = 19999, falls in column 159 and row 124, at
    // (636, 496), which is where the green pixel is checked.
    float x = static_cast<float>(i % 160) * 4, y = static_cast<float>(i / 160) * 4;
    quads.push_back(makeQuad(Rect(x, y, 4, 4), i == 19999 ? Color4B::GREEN : Color4B::RED));
  }
  r->drawQuads(quads.data(), quads.size(), Mat4::IDENTITY, nullptr, nullptr, BlendFunc::DISABLE);
  r->flush();
  // 16-bit indices reach 65536 vertices, or 16384 quads, so 20000 quads need two calls even though
  // they came in through one drawQuads.
  EXPECT_EQ(r->getDrawCalls(), 2u);
  EXPECT_EQ(r->getDrawnVertices(), 80000u);
  EXPECT_TRUE(near(pixelAt(1, 1), Color4B(255, 0, 0, 255), 0));
  EXPECT_TRUE(near(pixelAt(637, 497), Color4B(0, 255, 0, 255), 0)) << "the last quad is drawn";
}

TEST_F(RendererTest, ProjectionStackForOffscreenPasses) {
  Mat4 screen = r->getProjection();
  r->pushProjection();
  r->setProjection(Mat4::orthographic(0, 64, 0, 96, -1024, 1024));
  // A 32 x 48 quad in a 64 x 96 space fills the lower left quarter of the target: it covers (300,
  // 450) but stops short of (330, 490).
  quad({0, 0, 32, 48}, red);  // half of each axis under this projection
  // The red quad has not been flushed explicitly; it must still come out under the projection it
  // was added with, not the restored one.
  r->popProjection();
  EXPECT_EQ(std::vector<float>(r->getProjection().m, r->getProjection().m + 16),
            std::vector<float>(screen.m, screen.m + 16));
  quad({600, 900, 10, 10}, green);
  r->flush();
  EXPECT_TRUE(near(pixelAt(300, 450), Color4B(255, 0, 0, 255), 0));
  EXPECT_TRUE(near(pixelAt(330, 490), Color4B(0, 0, 0, 0), 0));
  EXPECT_TRUE(near(pixelAt(605, 905), Color4B(0, 255, 0, 255), 0));
  LogCapture logs;
  // Push and pop were balanced above, so this pop finds nothing to restore and is logged.
  r->popProjection();
  EXPECT_EQ(logs.count("projection stack is empty"), 1);
}

TEST_F(RendererTest, DirectGlWorkRunsInOrderWithTheDraws) {
  quad({0, 0, 10, 10}, red);
  r->drawCustom([] {
    glEnable(GL_SCISSOR_TEST);
    // The scissor limits the clear to the left five columns. That makes order visible: a callback
    // run too early would leave (2, 5) red, and one run too late would leave (2, 1) blue.
    glScissor(0, 0, 5, 10);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Left enabled, the scissor would also clip the draws that follow.
    glDisable(GL_SCISSOR_TEST);
  });
  quad({0, 0, 10, 3}, green);
  r->flush();
  EXPECT_TRUE(near(pixelAt(2, 5), Color4B(0, 0, 255, 255), 0));
  EXPECT_TRUE(near(pixelAt(7, 5), Color4B(255, 0, 0, 255), 0));
  EXPECT_TRUE(near(pixelAt(2, 1), Color4B(0, 255, 0, 255), 0));
  // No buffer stays bound and no vertex array stays enabled after a flush.
  GLint buffer = -1, enabled = -1;
  // In GLES2 a bound array buffer turns vertex pointers into offsets, so direct GL code that uses
  // client-side arrays depends on this being zero.
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
  glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
  EXPECT_EQ(buffer, 0);
  EXPECT_EQ(enabled, 0);
}

TEST_F(RendererTest, BuiltInProgramsForGlyphsAndAlphaTest) {
  // Glyph program: vertex colour (premultiplied) times the texture's alpha.
  Image glyphImage;
  // Two RGBA pixels whose colour is zero and whose alpha is 255 and 128; the A8 texture keeps the
  // alpha.
  const unsigned char glyph[] = {0, 0, 0, 255, 0, 0, 0, 128};
  ASSERT_TRUE(glyphImage.initWithRawData(glyph, 8, 2, 1, 8));
  // A local object, so the queued quad has to be flushed before the texture goes out of scope.
  Texture2D a8;
  ASSERT_TRUE(a8.initWithImage(&glyphImage, Texture2D::PixelFormat::A8));
  // Each texel must fill its 10-unit half evenly: at pixel 5 linear filtering would already mix in
  // some of the neighbour, more than the tolerance of 1 allows.
  a8.setAliasTexParameters();
  r->drawQuad(makeQuad(Rect(0, 0, 20, 10), Color4B(255, 128, 0, 255)), Mat4::IDENTITY, &a8, nullptr,
              BlendFunc::ALPHA_PREMULTIPLIED);
  r->flush();
  EXPECT_TRUE(near(pixelAt(5, 5), Color4B(255, 128, 0, 255), 1));
  // The second texel scales all four channels by 128/255: (255, 128, 0, 255) becomes (128, 64, 0,
  // 128).
  EXPECT_TRUE(near(pixelAt(15, 5), Color4B(128, 64, 0, 128), 1));

  // Alpha test: texels at or below the threshold are discarded.
  Texture2D* steps = makeTexture(3, 1, {Color4B(255, 0, 0, 255), Color4B(255, 0, 0, 128), Color4B(255, 0, 0, 100)});
  GLProgram* p = GLProgramCache::getInstance()->getGLProgram(kProgramTextureColorAlphaTest);
  ASSERT_NE(p, nullptr);
  // The threshold falls between the last two texels: alpha 128 passes and alpha 100 is discarded,
  // which leaves the blue background.
  p->setUniformFloat("u_alpha_value", 110.0f / 255.0f);
  r->clear(Color4F(0, 0, 1, 1));
  quad({0, 0, 30, 10}, steps, p, BlendFunc::DISABLE);
  r->flush();
  // The program comes from the shared cache and would carry the threshold into later draws. The
  // flush above has already drawn the quad with 110/255.
  p->setUniformFloat("u_alpha_value", 0.0f);
  EXPECT_TRUE(near(pixelAt(5, 5), Color4B(255, 0, 0, 255), 0));
  EXPECT_TRUE(near(pixelAt(15, 5), Color4B(128, 0, 0, 128), 1));
  EXPECT_TRUE(near(pixelAt(25, 5), Color4B(0, 0, 255, 255), 0)) << "discarded";
}

TEST_F(RendererTest, ReadPixelsGivesTopDownPremultipliedImages) {
  quad({0, 0, 4, 2}, red);
  quad({0, 2, 4, 2}, green);
  // No flush comes before this, so readPixels has to take the queued quads into account.
  Image* image = r->readPixels(0, 0, 4, 4);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->hasPremultipliedAlpha());
  // Byte 1 is the green channel of the first pixel. Row 3 of a 4-pixel RGBA image starts at byte 3
  // x 4 x 4 = 48, its red channel.
  EXPECT_EQ(image->getData()[1], 255) << "first row is the top one (green)";
  EXPECT_EQ(image->getData()[(3 * 4) * 4], 255) << "last row is the bottom one (red)";
  LogCapture logs;
  // An empty area gives null and one log line, not an empty image.
  EXPECT_EQ(r->readPixels(0, 0, 0, 4), nullptr);
  EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(RendererTest, RunsOfQuadsAndMeshesKeepTheirOrderAndPlaces) {
  // Quads draw from shared indices with their own vertex start; a mesh that
  // joins a run of quads takes the run's indices along. Each step overdraws
  // the one before at a known place, so a wrong index or start shows.
  V3F_C4B_T2F tri[3] = {{{0, 0, 0}, Color4B::WHITE, {0, 0}}, {{40, 0, 0}, Color4B::WHITE, {0, 0}},
                        {{0, 40, 0}, Color4B::WHITE, {0, 0}}};
  const uint16_t idx[] = {0, 1, 2};
  quad({0, 0, 10, 10}, red);
  quad({100, 0, 10, 10}, red);
  r->drawTriangles(tri, 3, idx, 3, Mat4::translation(200, 0, 0), red, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
  quad({300, 0, 10, 10}, red);
  quad({400, 0, 10, 10}, green);  // a run of its own after the mixed one
  r->drawTriangles(tri, 3, idx, 3, Mat4::translation(400, 0, 0), green, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
  quad({500, 0, 10, 10}, nullptr);
  r->flush();
  // Red quads and mesh form the first call, green quad and mesh the second, and the untextured
  // quad the third.
  EXPECT_EQ(r->getDrawCalls(), 3u);
  for (int x : {5, 105, 205, 305}) EXPECT_TRUE(near(pixelAt(x, 5), Color4B(255, 0, 0, 255), 0)) << x;
  // The green quad ends at x = 410, so only the green mesh, whose base runs from 400 to 440, can
  // colour this pixel.
  EXPECT_TRUE(near(pixelAt(430, 5), Color4B(0, 255, 0, 255), 0));
  EXPECT_TRUE(near(pixelAt(505, 5), Color4B(255, 255, 255, 255), 0));
  // A triangle joining vertices of two different shapes would cross this gap.
  EXPECT_TRUE(near(pixelAt(150, 5), Color4B(0, 0, 0, 0), 0));
}

TEST_F(RendererTest, ASmallBatchAfterALargeOneDrawsOnlyItself) {
  // The buffers keep their storage from the large batch; what the small one
  // does not overwrite must not be drawn again.
  std::vector<V3F_C4B_T2F_Quad> many;
  // Rows of 60 tiles starting at y = 100: 3000 of them fill 50 rows, and the last one covers (595,
  // 595). Their 12000 vertices stay within a single batch.
  for (int i = 0; i < 3000; ++i)
    many.push_back(makeQuad(Rect(static_cast<float>(i % 60) * 10, 100 + static_cast<float>(i / 60) * 10, 10, 10),
                            Color4B::WHITE));
  r->drawQuads(many.data(), many.size(), Mat4::IDENTITY, green, nullptr, BlendFunc::DISABLE);
  r->flush();
  EXPECT_TRUE(near(pixelAt(595, 595), Color4B(0, 255, 0, 255), 0));
  r->clear(Color4F(0, 0, 0, 0));
  r->resetStats();
  quad({0, 0, 10, 10}, red);
  r->flush();
  // The counter catches leftover triangles even where they would land outside the pixels checked.
  EXPECT_EQ(r->getDrawnTriangles(), 2u);
  EXPECT_TRUE(near(pixelAt(5, 5), Color4B(255, 0, 0, 255), 0));
  // These two points lie in the last and the second quad of the large batch, so stale data from
  // either end of the buffers would show.
  EXPECT_TRUE(near(pixelAt(595, 595), Color4B(0, 0, 0, 0), 0));
  EXPECT_TRUE(near(pixelAt(15, 105), Color4B(0, 0, 0, 0), 0));
}

// White quads at full opacity under the built-in texture program leave the
// vertex colour out; the frame must come out byte for byte as with it.
TEST_F(RendererTest, OpaqueWhiteQuadsDrawWithoutTheirColourToTheSamePicture) {
  std::vector<Color4B> texels;
  // Red, green and alpha vary from texel to texel, with alpha from 0 to 225, so a small difference
  // in sampling or blending shows in the frame.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      texels.emplace_back(static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 90, static_cast<uint8_t>(x * y));
  Texture2D* soft = makeTexture(16, 16, texels);
  GLProgram* builtIn = GLProgramCache::getInstance()->getGLProgram(kProgramTextureColor);
  ASSERT_TRUE(soft && builtIn);
  // Rotation, uneven scaling and fractional offsets put texture coordinates between texels, where
  // two shaders could round differently.
  const Mat4 turns[] = {Mat4::IDENTITY, Mat4::translation(300.3f, 200.6f, 0) * Mat4::rotationZ(0.7f),
                        Mat4::translation(100, 500, 0) * Mat4::scaling(3.3f, 1.7f, 1)};
  const BlendFunc blends[] = {BlendFunc::ALPHA_PREMULTIPLIED, BlendFunc::ALPHA_NON_PREMULTIPLIED, BlendFunc::ADDITIVE};
  struct Case {
    const char* what;
    Color4B lastColor;
    // True when no vertex in the case has a colour other than opaque white.
    bool untinted;
  } cases[] = {{"all white", Color4B::WHITE, true}, {"one tinted", Color4B(255, 200, 100, 255), false},
               {"one translucent", Color4B(128, 128, 128, 128), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> frames[2];
    for (bool plain : {true, false}) {
      // With true the built-in program is used even for white quads; with false the renderer may
      // leave the colour out. The flag also picks the slot: frames[1] has the colour, frames[0]
      // may not.
      r->setPlainSprites(plain);
      r->clear(Color4F(0.2f, 0.4f, 0.6f, 1));
      for (const BlendFunc& blend : blends)
        for (const Mat4& turn : turns)
          r->drawQuad(makeQuad(Rect(10, 10, 90, 70), Color4B::WHITE), turn, soft, nullptr, blend);
      // Same texture and same blending as the last quads of the loop, so it joins their batch. One
      // colour other than white then obliges the whole batch to keep its vertex colours.
      r->drawQuad(makeQuad(Rect(40, 30, 50, 50), c.lastColor), turns[1], soft, nullptr, blends[2]);
      r->flush();
      GLint programInUse = 0;
      glGetIntegerv(GL_CURRENT_PROGRAM, &programInUse);
      // GL still has the last batch's program in use after the flush. It differs from the built-in
      // one just when leaving the colour out is allowed and that batch is all white; without this
      // check, equal frames could mean that the shorter path never ran.
      EXPECT_EQ(static_cast<GLuint>(programInUse) != builtIn->getProgram(), !plain && c.untinted);
      Image* frame = r->readPixels(0, 0, kWidth, kHeight);
      ASSERT_NE(frame, nullptr);
      frames[plain].assign(frame->getData(), frame->getData() + frame->getDataLen());
    }
    r->setPlainSprites(false);
    EXPECT_TRUE(frames[0] == frames[1]);
  }
}
