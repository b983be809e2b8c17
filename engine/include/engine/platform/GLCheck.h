#pragma once
// Reports a pending GL error with the place it was noticed.

#include <GLES2/gl2.h>

#include "engine/base/Log.h"

// Logs "OpenGL error 0x%04X in %s %s %d\n" (code, source file, function name,
// line) when the GL error flag is set, which also clears the flag.
#define ENGINE_CHECK_GL_ERROR(fnName)                                                       \
  do {                                                                                      \
    GLenum engineGlError_ = glGetError();                                                   \
    if (engineGlError_ != GL_NO_ERROR) {                                                    \
      ::engine::logError("OpenGL error 0x%04X in %s %s %d\n", static_cast<unsigned>(engineGlError_), \
                    __FILE__, fnName, __LINE__);                                            \
    }                                                                                       \
  } while (0)
