#pragma once
// The moving sprites of MovingSprites.h drawn straight with GL ES 2.0, no
// engine: one program, one texture, one vertex buffer refilled per frame,
// one static index buffer, one draw call. It is the floor the engine's
// figures are measured against: a frame of this work cannot cost the driver
// less. Needs a current GL context; draws into the bound framebuffer and
// leaves showing or finishing the frame to the caller.

#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/Math.h"

namespace bench {

class BareSpriteLoop {
 public:
  explicit BareSpriteLoop(int count);
  ~BareSpriteLoop();
  BareSpriteLoop(const BareSpriteLoop&) = delete;
  BareSpriteLoop& operator=(const BareSpriteLoop&) = delete;

  // Every sprite moved, the screen cleared, the sprites drawn.
  void frame();

 private:
  struct Vertex {
    float x, y, u, v;
  };
  struct Moving {
    engine::Vec2 position, velocity;
    engine::Vec2 corners[4];  // from the centre, turned; tl, bl, tr, br
  };
  void makeProgram();
  void makeTexture();
  void makeBuffers();
  void fillVertices();

  std::vector<Moving> _sprites;
  std::vector<Vertex> _vertices;
  GLuint _program = 0, _texture = 0, _vbo = 0, _ibo = 0;
};

}  // namespace bench
