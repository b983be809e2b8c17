#pragma once
// An edible picture: the food drawn into an outer render texture, from which
// every bite erases a bite-shaped hole, over an inner copy of the food under
// a grey veil that shows as a rim around each hole. It measures how much of
// the outer picture is gone on every fifth bite (the read-back is costly).
//
//     MyRenderTexture* food = MakeEatLayer::createFoodTexture(w, h);
//     food->begin(); group->visit(); food->end();
//     auto* edible = MakeEatLayer::create();
//     edible->setRenderTexture(food);
//     edible->setRenderTextureInner(MakeEatLayer::createVeiledCopy(food));
//     edible->doEat(worldPoint);   // ... edible->getPercent()

#include <functional>

#include "engine/base/Math.h"
#include "engine/scene/Scene.h"

class MyRenderTexture;
namespace engine {
class Sprite;
}

class MakeEatLayer : public engine::Layer {
 public:
  // The bite's look; its opaque part is what a bite erases.
  static constexpr const char* kBiteShape = "content/eatShape.png";
  // Bites between two measurements of the eaten share.
  static constexpr int kBitesPerMeasurement = 5;
  // The inner picture's hole, as a share of the outer one's: the rest is rim.
  static constexpr float kInnerBiteScale = 0.8f;

  static MakeEatLayer* create();
  MakeEatLayer();
  ~MakeEatLayer() override;
  bool init() override;
  void onEnter() override;

  // Holds the texture, with its lower-left corner on this layer's origin, and
  // keeps it out of the background save-and-restore. Null takes it away.
  void setRenderTexture(MyRenderTexture* texture);
  // The same for the veiled copy drawn below the outer picture.
  void setRenderTextureInner(MyRenderTexture* texture);

  // One bite at a point in world coordinates.
  void doEat(const engine::Vec2& worldPoint);
  // The share of the outer picture that is fully transparent, in whole percent,
  // as last measured (0 before the fifth bite; -1 when the read-back failed).
  int getPercent() const { return percent; }
  int getBiteCount() const { return biteCount; }

  MyRenderTexture* getRenderTexture() const { return outerTexture; }
  MyRenderTexture* getRenderTextureInner() const { return innerTexture; }

  // Called after each bite on the outer picture; empty by default.
  std::function<void()> biteCallback;

  // --- Making the pictures (shared by every edible food of the game) ---
  // An RGBA8888 texture with depth and stencil, taken out of the background
  // save-and-restore; null when the engine cannot make it. Autoreleased.
  static MyRenderTexture* createFoodTexture(int width, int height);
  // A new texture of the food's size holding the food under a grey veil,
  // cut back to the food's outline. Null when it cannot be made.
  static MyRenderTexture* createVeiledCopy(MyRenderTexture* food);
  // Removes the render texture's observers of the background and foreground
  // events: its pixels are rebuilt by the game, never saved and restored.
  static void leaveBackgroundRestore(engine::Node* renderTexture);

 private:
  void _bite(MyRenderTexture* texture, const engine::Vec2& worldPoint, float scale);
  void _hold(MyRenderTexture*& slot, MyRenderTexture* texture, int zOrder);

  MyRenderTexture* outerTexture = nullptr;
  MyRenderTexture* innerTexture = nullptr;
  engine::Sprite* biteSprite = nullptr;
  int percent = 0;
  int biteCount = 0;
};
