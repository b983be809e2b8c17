#pragma once
// Drawing utilities of the painters: program names and loading, handing a
// program to a node and its descendants, the stamp points of a segment, the
// colour of an image pixel, the picture of a sprite and a millisecond clock.
// Stateless; one instance for the whole run.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class GLProgram;
class Image;
class Node;
class Sprite;
}  // namespace engine

class ScribbleUtil {
 public:
  static ScribbleUtil* getInstance();

  // The prefix followed by the address as "%p" prints it, so every painter
  // gets a program name of its own.
  std::string createUniqueGLProgramName(const std::string& prefix, const void* object) const;
  // Compiles and links the two sources and caches the program under the name
  // (replacing an older entry of that name). Null when it does not build.
  engine::GLProgram* loadGLProgram(const char* vertexSource, const char* fragmentSource,
                                   const std::string& name) const;
  // The node and, depth first in child order, all its descendants.
  void setGLProgram(engine::Node* node, engine::GLProgram* program) const;

  // Points at distances 0, step, 2 step... from `from`, strictly before the
  // whole length of the segment: the end point is never included and a
  // segment shorter than 1 point gives none. A step below 1 counts as 1, so
  // the walk always ends.
  std::vector<engine::Vec2> interpolate(const engine::Vec2& from, const engine::Vec2& to, float step) const;

  // The pixel at column int(x), row int(height - y) (y counted upwards),
  // clamped into the image; alpha 255 for images without alpha.
  engine::Color4B getColor(const engine::Image* image, const engine::Vec2& point) const;
  // The sprite drawn into an offscreen texture of its content size, read back
  // with the rows top-down. Autoreleased; null when it cannot be made.
  engine::Image* getImage(engine::Sprite* sprite) const;

  // Wall-clock milliseconds.
  int64_t getCurrentTimeByMicroseconds() const;

 private:
  ScribbleUtil() = default;
};
