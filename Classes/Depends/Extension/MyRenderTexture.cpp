#include "Depends/Extension/MyRenderTexture.h"

#include <GLES2/gl2.h>

#include <cstring>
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

float MyRenderTexture::getPercentageTransparent() {
  assertRGBA8888(_pixelFormat);
  if (!_texture) return 0;
  Size s = _texture->getContentSizeInPixels();
  int w = static_cast<int>(s.width), h = static_cast<int>(s.height);
  // An empty texture has nothing transparent to count.
  if (w <= 0 || h <= 0) return 0;
  auto* buffer = new (std::nothrow) GLubyte[static_cast<size_t>(w) * h * 4];
  if (!buffer) return -1;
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
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_oldFBO));
  size_t count = 0;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      if (buffer[(static_cast<size_t>(r) * w + c) * 4 + 3] == 0) ++count;
  delete[] buffer;
  return static_cast<float>(count) / static_cast<float>(w * h) * 100.0f;
}

float MyRenderTexture::getAlphaWithLocation(const Vec2& point) {
  assertRGBA8888(_pixelFormat);
  if (!_texture) return 0;
  Size s = _texture->getContentSizeInPixels();
  int w = static_cast<int>(s.width), h = static_cast<int>(s.height);
  if (point.x < 0 || point.x > w - 1 || point.y < 0 || point.y > h - 1) return 0;
  auto* buffer = new (std::nothrow) GLubyte[static_cast<size_t>(w) * 4 * h];
  if (!buffer) return -1;
  begin();
  Renderer::getInstance()->flush();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
  end();
  int row = static_cast<int>(point.y), col = static_cast<int>(point.x);
  float alpha = buffer[(static_cast<size_t>(row) * w + col) * 4 + 3];
  delete[] buffer;
  return alpha;
}
