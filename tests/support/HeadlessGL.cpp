/*
 * Gives rendering tests an offscreen GL context, small textures and quads to draw, and a way to
 * read pixels back. One view serves the whole process, so SetUp has to put its size, GL state and
 * projection back before each test. Draws are queued in the renderer; reading a pixel and TearDown
 * both flush them first.
 */
#include "HeadlessGL.h"

#include <GLES2/gl2.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "engine/base/Ref.h"
#include "engine/platform/Image.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"

namespace testing_support {

engine::GLView* headlessView() {
  // Created on the first call only. A failure is remembered as null too, and every later SetUp
  // then stops at its ASSERT.
  static engine::GLView* view = [] {
    engine::GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8});
    engine::GLView* v = engine::GLView::createHeadless("TestView", 640, 960);
    if (v) v->retain();  // lives until the process ends
    return v;
  }();
  return view;
}

engine::Texture2D* makeTexture(int width, int height, const std::vector<engine::Color4B>& pixels) {
  engine::Image image;
  // The colours are read as raw bytes, which relies on Color4B being exactly four bytes in r, g,
  // b, a order.
  if (!image.initWithRawData(reinterpret_cast<const unsigned char*>(pixels.data()), pixels.size() * 4, width,
                             height, 8))
    return nullptr;
  auto* texture = new engine::Texture2D();
  if (!texture->initWithImage(&image)) {
    delete texture;
    return nullptr;
  }
  // Nearest-texel sampling keeps neighbouring colours from blending, so a pixel read back can
  // match a single texel.
  texture->setAliasTexParameters();
  // The caller does not own the result: TearDown empties the pool, so a texture needed longer must
  // be retained.
  texture->autorelease();
  return texture;
}

// Texture v runs downwards, 0 at the top edge and 1 at the bottom, so the first row of pixels
// appears at the top.
engine::V3F_C4B_T2F_Quad makeQuad(const engine::Rect& r, const engine::Color4B& color, float z) {
  engine::V3F_C4B_T2F_Quad q;
  q.tl = {{r.getMinX(), r.getMaxY(), z}, color, {0, 0}};
  q.bl = {{r.getMinX(), r.getMinY(), z}, color, {0, 1}};
  q.tr = {{r.getMaxX(), r.getMaxY(), z}, color, {1, 0}};
  q.br = {{r.getMaxX(), r.getMinY(), z}, color, {1, 1}};
  return q;
}

void HeadlessGLTest::SetUp() {
  view = headlessView();
  ASSERT_NE(view, nullptr) << "no headless GL ES 2.0 context";
  view->makeCurrent();
  if (view->getFrameSize() != engine::Size(kWidth, kHeight)) view->setFrameSize(kWidth, kHeight);
  view->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::NO_BORDER);
  view->bindDefaultFramebuffer();
  view->applyViewPort();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_DEPTH_TEST);
  engine::Renderer* r = engine::Renderer::getInstance();
  // One unit is one pixel with the origin at the lower left, so quad coordinates can be passed
  // straight to pixelAt.
  r->setProjection(engine::Mat4::orthographic(0, kWidth, 0, kHeight, -1024, 1024));
  r->clear(engine::Color4F(0, 0, 0, 0));
  r->resetStats();
}

void HeadlessGLTest::TearDown() {
  // TearDown also runs after a failed SetUp, when there may be no view.
  if (!view) return;
  // Pending draws go out first, so that their GL errors are caught by the check below.
  engine::Renderer::getInstance()->flush();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  engine::AutoreleasePool::getInstance()->clear();
}

engine::Color4B HeadlessGLTest::pixelAt(int x, int y) {
  engine::Renderer::getInstance()->flush();
  unsigned char p[4] = {0, 0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return engine::Color4B(p[0], p[1], p[2], p[3]);
}

::testing::AssertionResult HeadlessGLTest::near(const engine::Color4B& a, const engine::Color4B& e, int tol) {
  // The tolerance is inclusive: with 2, 100 against 102 passes and 103 fails.
  auto off = [tol](int x, int y) { return std::abs(x - y) > tol; };
  if (off(a.r, e.r) || off(a.g, e.g) || off(a.b, e.b) || off(a.a, e.a)) {
    return ::testing::AssertionFailure() << "got (" << int(a.r) << "," << int(a.g) << "," << int(a.b) << ","
                                         << int(a.a) << ") expected (" << int(e.r) << "," << int(e.g) << ","
                                         << int(e.b) << "," << int(e.a) << ") within " << tol;
  }
  return ::testing::AssertionSuccess();
}

// Each call empties the directory, so ask once per name and test. The process id keeps parallel
// runs apart, and the closing slash lets a file name be appended directly.
std::string scratchDir(const std::string& name) {
  namespace fs = std::filesystem;
  const char* tmp = std::getenv("TMPDIR");
  fs::path dir = fs::path(tmp && *tmp ? tmp : "/tmp") / ("engine-gl-tests-" + std::to_string(::getpid())) / name;
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  return dir.string() + "/";
}

}  // namespace testing_support

namespace engine {
// GoogleTest finds this by argument type, so it must stay in Color4B's namespace. Without int()
// the channels would print as characters.
void PrintTo(const Color4B& c, std::ostream* os) {
  *os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace engine
