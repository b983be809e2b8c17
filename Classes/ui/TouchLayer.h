#pragma once
// An invisible layer that hands every touch on the screen to its owner
// without taking it from anything else: the items and buttons under it keep
// working. A touch begins anywhere (no hit test) while the relay is enabled;
// once claimed, its moves and its end (or cancel) are relayed even if the
// relay is switched off meanwhile. A swallowing item drawn in front of the
// layer keeps its touches from it.

#include <functional>

#include "engine/scene/Events.h"
#include "engine/scene/Scene.h"

class TouchLayer : public engine::Layer {
 public:
  using Callback = std::function<void(engine::Touch*, engine::Event*)>;

  static TouchLayer* create();

  TouchLayer() = default;
  ~TouchLayer() override;
  bool init() override;

  // Off: new touches are refused; on again: from the next touch began.
  void setTouchLayerEnable(bool enabled) { touchLayerEnabled = enabled; }
  bool isTouchLayerEnabled() const { return touchLayerEnabled; }

  // The listener's handlers.
  bool TouchBegan(engine::Touch* touch, engine::Event* event);
  void TouchMove(engine::Touch* touch, engine::Event* event);
  // Touch ended and touch cancelled.
  void TouchEnded(engine::Touch* touch, engine::Event* event);

  Callback touchBeganCallback;
  Callback touchMovedCallback;
  Callback touchEndedCallback;

 private:
  bool touchLayerEnabled = false;
  engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
