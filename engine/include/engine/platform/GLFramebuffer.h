#pragma once
// Small helpers for offscreen framebuffers, shared by render textures, grid
// captures and the headless screen.

#include <GLES2/gl2.h>

namespace engine {

class Image;

// Whether the current context's extension list names the extension exactly.
bool hasGLExtension(const char* name);

// Makes a renderbuffer of the format and size and attaches it to the bound
// framebuffer at the attachment point. Returns its name.
GLuint attachRenderbuffer(GLenum format, GLenum attachment, int width, int height);

// Gives the bound framebuffer a 24-bit depth and 8-bit stencil buffer: one
// packed buffer where the driver has them (stencil then 0), else a 16-bit
// depth and a separate 8-bit stencil buffer.
void attachDepthStencil(int width, int height, GLuint& depth, GLuint& stencil);

// The rectangle of the bound framebuffer read back as RGBA, rows top-down.
// Autoreleased; null (logged) on a GL error. Queued draws must be flushed first.
Image* readFramebufferPixels(int x, int y, int width, int height);

}  // namespace engine
