#pragma once
// The share scene's invisible full-screen touch layer: every touch that
// begins reports an eat begin (with whether it lies in the drink rectangle),
// every touch that ends or is cancelled reports an eat end. It swallows
// nothing, so buttons above it keep their taps.

#include <functional>

#include "engine/base/Math.h"
#include "engine/scene/Scene.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class EatLayer : public engine::Layer {
 public:
  static EatLayer* create();
  ~EatLayer() override;
  bool init() override;

  bool onTouchBegan(engine::Touch* touch, engine::Event* event);
  void onTouchMoved(engine::Touch* touch, engine::Event* event);
  void onTouchEnded(engine::Touch* touch, engine::Event* event);
  void onTouchCancelled(engine::Touch* touch, engine::Event* event);

  // World points.
  std::function<void(engine::Vec2 point, bool inDrink)> eatBeginCallback;
  std::function<void(engine::Vec2 point)> eatEndCallback;
  // Where a touch counts as sipping the drink; empty by default, and an
  // empty rectangle holds no point.
  engine::Rect drinkRect;

 private:
  engine::EventListenerTouchOneByOne* touchListener = nullptr;
};
