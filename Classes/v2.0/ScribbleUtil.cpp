/*
 * Gathers independent helpers for the painters, covering shader programs, stroke points and pixel
 * access. The helpers keep no state between calls, but the ones that load programs or draw sprites
 * need a current GL context.
 */
#include "v2.0/ScribbleUtil.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using namespace engine;

ScribbleUtil* ScribbleUtil::getInstance() {
  // The static is initialised once, on the first call, and the object is never deleted.
  static ScribbleUtil* instance = new (std::nothrow) ScribbleUtil();
  if (!instance) log("FATAL: Not enough memory");
  return instance;
}

// The name is cut at 511 characters, so the prefix must leave room for the address. It is unique
// only among objects alive at the same time, as an address can be reused.
std::string ScribbleUtil::createUniqueGLProgramName(const std::string& prefix, const void* object) const {
  char name[512];
  std::snprintf(name, sizeof name, "%s%p", prefix.c_str(), object);
  return name;
}

GLProgram* ScribbleUtil::loadGLProgram(const char* vertexSource, const char* fragmentSource,
                                       const std::string& name) const {
  GLProgram* program = GLProgram::createWithByteArrays(vertexSource, fragmentSource);
  // glGetError can also return an error left by earlier GL calls, so it is only logged; the
  // program pointer alone decides success.
  GLenum error = glGetError();
  if (error != GL_NO_ERROR) log("OpenGL error 0x%04X in %s %s %d\n", error, __FILE__, "loadGLProgram", __LINE__);
  if (program) GLProgramCache::getInstance()->addGLProgram(program, name);
  return program;
}

void ScribbleUtil::setGLProgram(Node* node, GLProgram* program) const {
  if (!node) return;
  node->setGLProgram(program);
  for (Node* child : node->getChildren()) setGLProgram(child, program);
}

// For a distance of 10.7 and a step of 3, whole is 10 and i takes 0, 3, 6 and 9, giving four
// points. The loop body runs only when the distance is at least 1, so the division never meets
// zero. Without the lower limit on the step, 0.5 would be truncated back to i = 0 for ever.
std::vector<Vec2> ScribbleUtil::interpolate(const Vec2& from, const Vec2& to, float step) const {
  std::vector<Vec2> points;
  const float distance = from.distance(to);
  const int whole = static_cast<int>(distance);
  const float advance = step < 1.0f ? 1.0f : step;
  for (int i = 0; i < whole; i = static_cast<int>(static_cast<float>(i) + advance))
    points.push_back(from + (to - from) * (static_cast<float>(i) / distance));
  return points;
}

Color4B ScribbleUtil::getColor(const Image* image, const Vec2& point) const {
  if (!image || image->isEmpty()) return Color4B(0, 0, 0, 0);
  const int w = image->getWidth(), h = image->getHeight();
  const int column = std::clamp(static_cast<int>(point.x), 0, w - 1);
  // Image rows run downwards while y runs upwards: with a height of 100, y = 100 gives row 0, and
  // y = 0 gives 100, which is clamped to the bottom row 99.
  const int row = std::clamp(static_cast<int>(static_cast<float>(h) - point.y), 0, h - 1);
  const int bpp = image->getBytesPerPixel();
  const unsigned char* p = image->getData() + (static_cast<size_t>(row) * w + column) * bpp;
  return Color4B(p[0], p[1], p[2], bpp == 4 ? p[3] : 255);
}

Image* ScribbleUtil::getImage(Sprite* sprite) const {
  if (!sprite) return nullptr;
  const Size size = sprite->getContentSize();
  RenderTexture* texture = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
  if (!texture) return nullptr;
  // The sprite is moved to the middle of the texture and left there, so a caller that also shows
  // it must place it again.
  sprite->setPosition(size.width / 2, size.height / 2);
  texture->begin();
  sprite->visit();
  texture->end();
  Image* image = texture->newImage(true);
  // The caller must retain the image to keep it beyond the current autorelease pool.
  if (image) image->autorelease();
  return image;
}

// Despite the name the result is in milliseconds: 12.345678 s gives 12 * 1000 + 345678 / 1000 =
// 12345. It follows the system clock, so it can jump when that is adjusted.
int64_t ScribbleUtil::getCurrentTimeByMicroseconds() const {
  using namespace std::chrono;
  const auto since = system_clock::now().time_since_epoch();
  const int64_t seconds = duration_cast<std::chrono::seconds>(since).count();
  const int64_t micros = duration_cast<microseconds>(since).count() - seconds * 1000000;
  return seconds * 1000 + micros / 1000;
}
