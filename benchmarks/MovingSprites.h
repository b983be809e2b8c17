#pragma once
// The sprite load the frame-rate figures are measured with: round 64 x 64
// sprites (a fifth of each quad fully transparent), each turned by its own
// angle, moving across a 640 x 960 screen and bouncing off its edges, every
// sprite moved every frame. The engine's scene and the bare GL loop
// (BareSpriteLoop.h) share the layout, the moves and the texels below.

#include <cmath>
#include <vector>

#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace bench {

constexpr int kSpriteSide = 64;
constexpr float kScreenWidth = 640, kScreenHeight = 960;

// Where the i-th sprite starts, how it moves and how far it is turned
// (clockwise degrees).
inline engine::Vec2 startPosition(int i) {
  return {static_cast<float>(i * 37 % 640), static_cast<float>(i * 53 % 960)};
}
inline engine::Vec2 velocity(int i) {
  return {static_cast<float>(i % 7) - 3.0f + 0.5f, static_cast<float>(i % 5) - 2.0f + 0.25f};
}
inline float rotation(int i) { return static_cast<float>(i * 29 % 360); }

// One frame's move; the velocity turns back at the screen's edges.
inline engine::Vec2 moved(engine::Vec2 position, engine::Vec2& v) {
  const engine::Vec2 p = position + v;
  if (p.x < 0 || p.x > kScreenWidth) v.x = -v.x;
  if (p.y < 0 || p.y > kScreenHeight) v.y = -v.y;
  return p;
}

// A filled disc on transparent corners, RGBA rows top-down. Blank texels are
// (0, 0, 0, 0) and the rest opaque, so the bytes are the same with the alpha
// premultiplied.
inline std::vector<unsigned char> roundTexels() {
  std::vector<unsigned char> px(kSpriteSide * kSpriteSide * 4, 0);
  const float r = kSpriteSide / 2.0f;
  for (int y = 0; y < kSpriteSide; ++y)
    for (int x = 0; x < kSpriteSide; ++x) {
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      if (dx * dx + dy * dy > r * r) continue;
      unsigned char* p = &px[(y * kSpriteSide + x) * 4];
      p[0] = 230;
      p[1] = static_cast<unsigned char>(90 + x * 2);
      p[2] = 60;
      p[3] = 255;
    }
  return px;
}

inline engine::Texture2D* roundTexture() {
  const std::vector<unsigned char> px = roundTexels();
  auto* img = new engine::Image();
  img->initWithRawData(px.data(), px.size(), kSpriteSide, kSpriteSide, 8);
  engine::Texture2D* t = engine::TextureCache::getInstance()->addImage(img, "bench-round-sprite");
  img->release();
  return t;
}

// A scene whose update moves every sprite by its own velocity.
class MovingSpritesScene : public engine::Scene {
 public:
  // An empty scene, moving what is added to it.
  static MovingSpritesScene* make() {
    auto* s = engine::createObject<MovingSpritesScene>();
    s->scheduleUpdate();
    return s;
  }
  // count round sprites, turned, at a fraction of a pixel a frame.
  static MovingSpritesScene* make(int count) {
    MovingSpritesScene* s = make();
    engine::Texture2D* tex = roundTexture();
    for (int i = 0; i < count; ++i) {
      engine::Sprite* sprite = engine::Sprite::createWithTexture(tex);
      sprite->setRotation(rotation(i));
      s->addMoving(sprite, i, velocity(i));
    }
    return s;
  }
  // The i-th sprite, placed on the screen by its number; null is skipped.
  void addMoving(engine::Sprite* sprite, int i, engine::Vec2 velocity) {
    if (!sprite) return;
    sprite->setPosition(startPosition(i));
    addChild(sprite);
    _sprites.push_back(sprite);
    _velocities.push_back(velocity);
  }
  void update(float) override {
    for (size_t i = 0; i < _sprites.size(); ++i)
      _sprites[i]->setPosition(moved(_sprites[i]->getPosition(), _velocities[i]));
  }

 private:
  std::vector<engine::Sprite*> _sprites;
  std::vector<engine::Vec2> _velocities;
};

}  // namespace bench
