#include "Depends/Extension/MyRenderTexture.h"

#include <GLES2/gl2.h>

#include <bit>
#include <cstdint>
#include <new>

#include "engine/base/Log.h"
#include "engine/platform/GLCheck.h"
#include "engine/render/Renderer.h"

using namespace engine;

MyRenderTexture* MyRenderTexture::create(int w, int h) {
  return create(w, h, Texture2D::PixelFormat::RGBA8888, 0);
}

MyRenderTexture* MyRenderTexture::create(int w, int h, Texture2D::PixelFormat format, GLuint depthStencilFormat) {
  auto* rt = new (std::nothrow) MyRenderTexture();
  if (rt && rt->initWithWidthAndHeight(w, h, format, depthStencilFormat)) {
    rt->autorelease();
    return rt;
  }
  delete rt;
  return nullptr;
}

MyRenderTexture::~MyRenderTexture() = default;

namespace {
void assertRGBA8888(Texture2D::PixelFormat f) {
  if (f != Texture2D::PixelFormat::RGBA8888) logWarning("only RGBA8888 can be saved as image");
}
}  // namespace

namespace {
// The alpha byte of an RGBA8888 pixel read as one 32-bit word.
constexpr uint32_t alphaOf(uint32_t pixel) {
  return std::endian::native == std::endian::little ? pixel >> 24 : pixel & 0xFFu;
}

// Pixels whose alpha is 0. The inner loop runs a fixed number of times so
// the compiler turns it into vector compares even at -O2.
size_t countTransparent(const uint32_t* pixels, size_t n) {
  constexpr size_t kBlock = 256;
  size_t count = 0, i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    uint32_t inBlock = 0;
    for (size_t j = 0; j < kBlock; ++j) inBlock += alphaOf(pixels[i + j]) == 0;
    count += inBlock;
  }
  for (; i < n; ++i) count += alphaOf(pixels[i]) == 0;
  return count;
}
}  // namespace

float MyRenderTexture::getPercentageTransparent() {
  assertRGBA8888(_pixelFormat);
  if (!_texture) return 0;
  Size s = _texture->getContentSizeInPixels();
  int w = static_cast<int>(s.width), h = static_cast<int>(s.height);
  // An empty texture has nothing transparent to count.
  if (w <= 0 || h <= 0) return 0;
  const size_t pixelCount = static_cast<size_t>(w) * h;
  try {
    if (_countedPixels.size() != pixelCount) _countedPixels.resize(pixelCount);
  } catch (const std::bad_alloc&) {
    _countedPixels = {};
    return -1;
  }
  Renderer::getInstance()->flush();
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFBO);
  glBindFramebuffer(GL_FRAMEBUFFER, _FBO);
  if (_textureCopy) {
    // Drivers that need a spare copy get it attached and cleared first.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _textureCopy->getName(), 0);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR)
      logError("OpenGL error 0x%04X in %s %s %d\n", err, __FILE__, "getPercentageTransparent", __LINE__);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, _countedPixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_oldFBO));
  const size_t count = countTransparent(_countedPixels.data(), pixelCount);
  return static_cast<float>(count) / static_cast<float>(w * h) * 100.0f;
}

float MyRenderTexture::getAlphaWithLocation(const Vec2& point) {
  assertRGBA8888(_pixelFormat);
  if (!_texture) return 0;
  Size s = _texture->getContentSizeInPixels();
  int w = static_cast<int>(s.width), h = static_cast<int>(s.height);
  if (point.x < 0 || point.x > w - 1 || point.y < 0 || point.y > h - 1) return 0;
  GLubyte pixel[4] = {0, 0, 0, 0};
  begin();
  Renderer::getInstance()->flush();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Only the pixel asked for: the whole texture would be read for one byte.
  glReadPixels(static_cast<int>(point.x), static_cast<int>(point.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  end();
  return pixel[3];
}
