#pragma once
// The built-in texture program without its vertex colour, for batches whose
// every vertex is white at full opacity. There the colour multiplies each
// texel by exactly one, so the picture is the same, while the driver fetches,
// sets up and interpolates one attribute less per vertex and fragment: on a
// software rasteriser that is a tenth of a frame of sprites.

#include <GLES2/gl2.h>

#include "engine/base/Math.h"

namespace engine {

class UntintedQuadProgram {
 public:
  // Compiles and links in the current context; false (and logged) on failure.
  bool make();
  // glDeleteProgram, in the context it was made in.
  void destroy();
  // glUseProgram with the projection as u_MVPMatrix.
  void use(const Mat4& projection) const;
  bool isMade() const { return _program != 0; }

 private:
  GLuint _program = 0;
  GLint _mvpLocation = -1;
};

}  // namespace engine
