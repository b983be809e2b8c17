#pragma once
// A glass of soda: the drink clipped to the inside of the glass, a level that
// can be set at once or run up or down frame by frame, a change of flavour
// that cross-fades the drink, a finished look with a sleeve, a straw and
// rising bubbles, drinking while a finger rests on the glass, a copy of
// itself, and the drink's picture written to the writable folder.
//
//     DrinkUtil* glass = DrinkUtil::create();
//     glass->initWithIndex(0, 2);
//     glass->drinkByTouch = true;  // the owner decides whether it can be drunk

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Events.h"
#include "engine/scene/Scene.h"

namespace engine {
class ClippingNode;
class Sprite;
}  // namespace engine

class DrinkUtil : public engine::Layer {
 public:
  // Points per frame of a level run at construction, and while drinking.
  static constexpr float kDefaultAddSpeed = 5, kDrinkSpeed = -2;
  static constexpr int kFrontZ = 10, kCupZ = 11, kStrawZ = 12;
  static constexpr float kStrawY = 120, kBubbleY = -100;
  static constexpr float kCrossFadeTime = 2;
  static constexpr uint8_t kOldDrinkOpacity = 50;
  static constexpr float kEmptyScale = 0.1f, kMinRunningScale = 0.2f;
  static const char* const kWaterImage;  // "water.png" in the writable folder

  static DrinkUtil* create();

  DrinkUtil() = default;
  ~DrinkUtil() override;
  bool init() override;

  // Once: the glass with drink picture drinkIndex, full, listening to touches.
  void initWithIndex(int baseIndex, int drinkIndex);
  // Sleeve, straw (mirrored when strawRight is false) and bubbles; full.
  void showFinished(bool strawRight);
  void updateWater(int index);
  // Clamped to 0..100; below 0 the bubbles go too.
  void setWaterPercent(int percent);
  // Runs the level by speed points a frame, with the drink sound.
  void addWater(float speed);
  void resumeAddWater();
  void pauseAddWater();
  // False when the picture cannot be made or written.
  bool saveWaterImage();
  DrinkUtil* clone() const;

  void update(float dt) override;
  bool onTouchBegan(engine::Touch* touch, engine::Event* event);
  void onTouchMoved(engine::Touch* touch, engine::Event* event);
  void onTouchEnded(engine::Touch* touch, engine::Event* event);
  void onTouchCancelled(engine::Touch* touch, engine::Event* event);

  int getLevel() const { return level; }
  float getWaterHeight() const { return waterHeight; }
  float getAddSpeed() const { return addSpeed; }
  int getDrinkIndex() const { return drinkIndex; }
  int getBaseIndex() const { return baseIndex; }
  bool isLevelRunning() const { return levelRunning; }
  bool isDrinkSoundOn() const { return drinkSoundOn; }

  // While false the glass ignores touches.
  bool drinkByTouch = false;

  engine::Sprite* glassBack = nullptr;
  engine::Sprite* glassFront = nullptr;
  engine::ClippingNode* drinkClip = nullptr;
  engine::Sprite* drink = nullptr;
  engine::Sprite* cup = nullptr;
  engine::Sprite* straw = nullptr;

 private:
  // The drink picture's height: the glass's inside from bottom to top.
  float fullHeight() const;
  bool touchOnGlass(engine::Touch* touch) const;
  engine::Sprite* makeDrink(const std::string& file) const;
  void removeBubbles();

  float waterHeight = 0;
  float addSpeed = kDefaultAddSpeed;
  int level = 0;
  int baseIndex = 0;
  int drinkIndex = 0;
  bool built = false;
  bool levelRunning = false;
  bool drinkSoundOn = false;
  engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
