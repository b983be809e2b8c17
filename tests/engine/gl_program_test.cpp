/*
 * Builds shader programs from source strings on a headless GL context and checks how failures are
 * reported, how uniform values are kept and how cached programs are owned. Most checks read return
 * values, captured log lines or reference counts; two tests also draw a quad through the renderer
 * and read a pixel, which proves that a reloaded program still works. A log capture is opened just
 * before the calls whose messages are counted, so the counts are exact. The last test has no
 * fixture and makes the GL context current itself.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>

#include "HeadlessGL.h"
#include "LogCapture.h"
#include "engine/platform/GLCheck.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::makeQuad;

namespace {

class GLProgramTest : public testing_support::HeadlessGLTest {};

// Ignores the vertex colour: the output is u_tint with u_pair added to red and green, so one pixel
// shows both uniforms at once.
const char* const kTintFrag = R"(
precision mediump float;
uniform vec4 u_tint;
uniform vec2 u_pair;
void main() { gl_FragColor = u_tint + vec4(u_pair, 0.0, 0.0); }
)";

}  // namespace

TEST_F(GLProgramTest, CompileAndLinkErrorsAreLoggedWithTheShaderLog) {
  const char* goodFrag = "precision mediump float; void main() { gl_FragColor = vec4(1.0); }";
  struct Case {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* line;
  } cases[] = {
      {"fragment syntax", GLProgram::kStandardVertexShader, "void main() { gl_FragColor = vec4(1.0) }",
       "shader compile error (fragment shader): "},
      {"vertex type error", "void main() { gl_Position = 1.0; }", goodFrag, "shader compile error (vertex shader): "},
      {"varying the vertex shader lacks", "void main() { gl_Position = vec4(0.0); }",
       "precision mediump float; varying vec4 v_missing; void main() { gl_FragColor = v_missing; }",
       "program link error: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps the message of the case before out of this count.
    LogCapture logs;
    EXPECT_EQ(GLProgram::createWithByteArrays(c.vertex, c.fragment), nullptr);
    ASSERT_EQ(logs.count(c.line), 1);
    // The shader log follows the prefix.
    for (const std::string& l : logs.lines())
      if (l.find(c.line) != std::string::npos) {
        // A prefix with nothing behind it would pass the count above; more than three extra
        // characters means that the driver's own text came along.
        EXPECT_GT(l.size(), std::string(c.line).size() + 3) << l;
      }
  }
  // A null source is refused with a single log line.
  LogCapture logs;
  EXPECT_EQ(GLProgram::createWithByteArrays(nullptr, goodFrag), nullptr);
  EXPECT_EQ(logs.lines().size(), 1u);
  // GL reports failed compiles and links through status queries, not error flags, so nothing may
  // be pending after the four failures.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLProgramTest, StandardAttributesHaveFixedSlotsAndSamplerUnitZero) {
  const char* frag = R"(
precision lowp float;
varying vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord); }
)";
  GLProgram* p = GLProgram::createWithByteArrays(GLProgram::kStandardVertexShader, frag);
  ASSERT_NE(p, nullptr);
  // The fragment shader reads both varyings, which keeps the attributes feeding them active; GL
  // reports location -1 for an inactive attribute.
  EXPECT_EQ(p->getAttribLocation("a_position"), 0);
  EXPECT_EQ(p->getAttribLocation("a_texCoord"), 1);
  EXPECT_EQ(p->getAttribLocation("a_color"), 2);
  EXPECT_GE(p->getUniformLocation("u_MVPMatrix"), 0);
  // Starts at -1 so that a query which writes nothing cannot pass for unit 0.
  GLint unit = -1;
  glGetUniformiv(p->getProgram(), p->getUniformLocation("u_texture"), &unit);
  EXPECT_EQ(unit, 0);
  EXPECT_FALSE(p->hasUniform("u_nothing"));
}

TEST_F(GLProgramTest, CacheHasBuiltInsAndANewEntryReplacesTheOld) {
  GLProgramCache* cache = GLProgramCache::getInstance();
  cache->loadDefaultGLPrograms();
  for (const char* key : {kProgramTextureColor, kProgramColor, kProgramTextureColorAlphaTest, kProgramTextureA8Color})
    EXPECT_NE(cache->getGLProgram(key), nullptr) << key;
  EXPECT_EQ(cache->getGLProgram("no such program"), nullptr);

  RefPtr<GLProgram> first = GLProgram::createWithByteArrays(GLProgram::kStandardVertexShader, kTintFrag);
  RefPtr<GLProgram> second = GLProgram::createWithByteArrays(GLProgram::kStandardVertexShader, kTintFrag);
  ASSERT_TRUE(first && second);
  // Drops the pool's references, leaving each RefPtr as sole owner. The counts below rely on this:
  // 1 for the RefPtr plus 1 for the cache gives 2.
  AutoreleasePool::getInstance()->clear();
  cache->addGLProgram(first, "brush");
  EXPECT_EQ(first->getReferenceCount(), 2u);
  cache->addGLProgram(second, "brush");
  EXPECT_EQ(cache->getGLProgram("brush"), second.get());
  EXPECT_EQ(first->getReferenceCount(), 1u) << "the replaced program is released";
  cache->removeGLProgram("brush");
  EXPECT_EQ(cache->getGLProgram("brush"), nullptr);
  EXPECT_EQ(second->getReferenceCount(), 1u);

  // Reloading keeps the very objects nodes hold, and they still draw.
  GLProgram* color = cache->getGLProgram(kProgramColor);
  cache->reloadDefaultGLPrograms();
  EXPECT_EQ(cache->getGLProgram(kProgramColor), color);
  // Draws with the pointer fetched before the reload, as a node holding the program would.
  Renderer::getInstance()->drawQuad(makeQuad(Rect(0, 0, 10, 10), Color4B::RED), Mat4::IDENTITY, nullptr, color,
                                    BlendFunc::DISABLE);
  EXPECT_TRUE(near(pixelAt(5, 5), Color4B(255, 0, 0, 255), 0));
}

TEST_F(GLProgramTest, UniformValuesOfWrongTypeAreLoggedUnknownNamesIgnored) {
  GLProgram* p = GLProgram::createWithByteArrays(GLProgram::kStandardVertexShader, kTintFrag);
  ASSERT_NE(p, nullptr);
  LogCapture logs;
  // Four mismatches, one log line each: a float and a vec2 for a vec4, then a matrix and a texture
  // for a vec2.
  p->setUniformFloat("u_tint", 1.0f);
  p->setUniformVec2("u_tint", Vec2(1, 1));
  p->setUniformMat4("u_pair", Mat4::IDENTITY);
  p->setUniformTexture("u_pair", 1, 0u);
  EXPECT_EQ(logs.lines().size(), 4u);
  EXPECT_EQ(logs.count("uniform u_tint: cannot take a float value"), 1);
  logs.clear();
  // Names the shader does not declare stay silent, so callers can set optional uniforms without
  // asking first.
  p->setUniformFloat("u_not_there", 1.0f);
  p->setUniformVec4("u_not_there", Vec4(1, 1, 1, 1));
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(GLProgramTest, ReloadKeepsTheStoredUniformValues) {
  GLProgram* p = GLProgram::createWithByteArrays(GLProgram::kStandardVertexShader, kTintFrag);
  ASSERT_NE(p, nullptr);
  p->setUniformVec4("u_tint", Color4F(0, 0, 1, 1));
  p->setUniformVec2("u_pair", Vec2(1, 0));
  // Linking resets uniforms to zero, so the colour below can come only from values the object
  // stored: (0, 0, 1, 1) + (1, 0, 0, 0) = (1, 0, 1, 1).
  ASSERT_TRUE(p->reload());
  Renderer::getInstance()->drawQuad(makeQuad(Rect(0, 0, 10, 10), Color4B::WHITE), Mat4::IDENTITY, nullptr, p,
                                    BlendFunc::DISABLE);
  EXPECT_TRUE(near(pixelAt(5, 5), Color4B(255, 0, 255, 255), 0));
}

TEST(GLCheck, PendingErrorIsLoggedWithPlaceAndFunction) {
  testing_support::headlessView()->makeCurrent();
  // GL may hold several error flags and returns one per call; a leftover would make the quiet
  // check below log.
  while (glGetError() != GL_NO_ERROR) {
  }
  LogCapture logs;
  ENGINE_CHECK_GL_ERROR("quietFunction");
  EXPECT_TRUE(logs.lines().empty());
  glBindTexture(0x1234, 0);  // not a target: GL_INVALID_ENUM
  ENGINE_CHECK_GL_ERROR("noisyFunction");
  ASSERT_EQ(logs.lines().size(), 1u);
  const std::string line = logs.lines()[0];
  // rfind with position 0 matches at the start only, so this is a prefix test.
  EXPECT_EQ(line.rfind("OpenGL error 0x0500 in ", 0), 0u) << line;
  EXPECT_NE(line.find("gl_program_test.cpp noisyFunction "), std::string::npos) << line;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the check clears the flag";
}
