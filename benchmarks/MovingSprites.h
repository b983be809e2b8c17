#pragma once
// The sprite load the frame-rate figures are measured with: round 64 x 64
// sprites (a fifth of each quad fully transparent) moving across a 640 x 960
// screen and bouncing off its edges, every sprite moved every frame.

#include <cmath>
#include <vector>

#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace bench {

constexpr int kSpriteSide = 64;
constexpr float kScreenWidth = 640, kScreenHeight = 960;

// A filled disc on transparent corners, straight alpha.
inline engine::Texture2D* roundTexture() {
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
  // count round sprites at a fraction of a pixel a frame.
  static MovingSpritesScene* make(int count) {
    MovingSpritesScene* s = make();
    engine::Texture2D* tex = roundTexture();
    for (int i = 0; i < count; ++i)
      s->addMoving(engine::Sprite::createWithTexture(tex), i,
                   {static_cast<float>(i % 7) - 3.0f + 0.5f, static_cast<float>(i % 5) - 2.0f + 0.25f});
    return s;
  }
  // The i-th sprite, placed on the screen by its number; null is skipped.
  void addMoving(engine::Sprite* sprite, int i, engine::Vec2 velocity) {
    if (!sprite) return;
    sprite->setPosition(static_cast<float>(i * 37 % 640), static_cast<float>(i * 53 % 960));
    addChild(sprite);
    _sprites.push_back(sprite);
    _velocities.push_back(velocity);
  }
  void update(float) override {
    for (size_t i = 0; i < _sprites.size(); ++i) {
      engine::Vec2 p = _sprites[i]->getPosition() + _velocities[i];
      engine::Vec2& v = _velocities[i];
      if (p.x < 0 || p.x > kScreenWidth) v.x = -v.x;
      if (p.y < 0 || p.y > kScreenHeight) v.y = -v.y;
      _sprites[i]->setPosition(p);
    }
  }

 private:
  std::vector<engine::Sprite*> _sprites;
  std::vector<engine::Vec2> _velocities;
};

}  // namespace bench
