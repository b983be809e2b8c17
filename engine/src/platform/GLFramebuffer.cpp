/*
 * Supplies helpers for GL framebuffers: a test for extensions, attaching of depth and stencil
 * storage, and reading pixels back into an Image. They work on the context and framebuffer that
 * are bound at the time of the call, so the caller must bind both first and owns the renderbuffers
 * it gets back.
 */
#include "engine/platform/GLFramebuffer.h"

#include <GLES2/gl2ext.h>

#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Image.h"

namespace engine {

bool hasGLExtension(const char* name) {
  const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!list || !name || !*name) return false;
  size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    bool startOk = p == list || p[-1] == ' ';
    // A hit must be a whole word of the list: "GL_OES_rgb8" inside "GL_OES_rgb8_rgba8" does not
    // count, and the search goes on behind it.
    bool endOk = p[n] == '\0' || p[n] == ' ';
    if (startOk && endOk) return true;
  }
  return false;
}

// The new renderbuffer is still bound to GL_RENDERBUFFER on return.
GLuint attachRenderbuffer(GLenum format, GLenum attachment, int width, int height) {
  GLuint buffer = 0;
  glGenRenderbuffers(1, &buffer);
  glBindRenderbuffer(GL_RENDERBUFFER, buffer);
  glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
  return buffer;
}

void attachDepthStencil(int width, int height, GLuint& depth, GLuint& stencil) {
  if (hasGLExtension("GL_OES_packed_depth_stencil")) {
    depth = attachRenderbuffer(GL_DEPTH24_STENCIL8_OES, GL_DEPTH_ATTACHMENT, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    // One buffer serves both attachments, and the zero tells the caller that there is no second
    // one to delete.
    stencil = 0;
  } else {
    depth = attachRenderbuffer(GL_DEPTH_COMPONENT16, GL_DEPTH_ATTACHMENT, width, height);
    stencil = attachRenderbuffer(GL_STENCIL_INDEX8, GL_STENCIL_ATTACHMENT, width, height);
  }
}

Image* readFramebufferPixels(int x, int y, int width, int height) {
  size_t stride = static_cast<size_t>(width) * 4;
  std::vector<unsigned char> pixels(stride * static_cast<size_t>(height));
  // Errors left by earlier calls are drained so that the check below speaks for glReadPixels
  // alone. The limit ends the loop where glGetError keeps reporting an error, as it may without a
  // working context.
  for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    logWarning("GL read-back: glReadPixels failed (0x%04X)", static_cast<unsigned>(err));
    return nullptr;
  }
  // GL rows run bottom-up; images run top-down.
  std::vector<unsigned char> flipped(pixels.size());
  // With a height of 3, output row 0 is copied from GL row 2 and output row 2 from GL row 0.
  for (int row = 0; row < height; ++row)
    std::memcpy(&flipped[static_cast<size_t>(row) * stride],
                &pixels[static_cast<size_t>(height - 1 - row) * stride], stride);
  auto* image = new Image();
  if (!image->initWithRawData(flipped.data(), flipped.size(), width, height, 8, true)) {
    delete image;
    return nullptr;
  }
  image->autorelease();
  return image;
}

}  // namespace engine
