/*
 * Gives the framebuffer bound at the time of the call its depth and stencil storage. The extension
 * list decides whether one renderbuffer serves both attachments or each gets its own.
 */
#include "engine/GLFramebuffer.h"

#include <GLES2/gl2ext.h>

#include <cstring>

namespace engine {

// Accepts whole names only, so a hit inside a longer name is passed over. An empty name is refused
// because n would be 0 and the search could not advance.
bool hasGLExtension(const char* name) {
  const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!list || !name || !*name) return false;
  size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    bool startOk = p == list || p[-1] == ' ';
    bool endOk = p[n] == '\0' || p[n] == ' ';
    if (startOk && endOk) return true;
  }
  return false;
}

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
    // Zero tells the caller that no second buffer exists; the stencil bits live in depth.
    stencil = 0;
  } else {
    depth = attachRenderbuffer(GL_DEPTH_COMPONENT16, GL_DEPTH_ATTACHMENT, width, height);
    stencil = attachRenderbuffer(GL_STENCIL_INDEX8, GL_STENCIL_ATTACHMENT, width, height);
  }
}

}  // namespace engine
