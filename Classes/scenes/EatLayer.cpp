#include "scenes/EatLayer.h"

#include "engine/scene/Events.h"
#include "ui/TouchListening.h"

using namespace engine;

EatLayer* EatLayer::create() { return createObject<EatLayer>(); }

EatLayer::~EatLayer() {
  if (touchListener) getEventDispatcher()->removeEventListener(touchListener);
}

bool EatLayer::init() {
  if (!Layer::init()) return false;
  touchListener = listenToTouches(this, false).get();
  return true;
}

bool EatLayer::onTouchBegan(Touch* touch, Event*) {
  Vec2 at = touch->getLocation();
  if (eatBeginCallback) eatBeginCallback(at, drinkRect.containsPoint(at));
  return true;
}

void EatLayer::onTouchMoved(Touch*, Event*) {}

void EatLayer::onTouchEnded(Touch* touch, Event*) {
  if (eatEndCallback) eatEndCallback(touch->getLocation());
}

void EatLayer::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }
