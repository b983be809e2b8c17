#include "scenes/EatLayer.h"

#include "engine/scene/Events.h"

using namespace engine;

EatLayer* EatLayer::create() { return createObject<EatLayer>(); }

EatLayer::~EatLayer() {
  if (touchListener) getEventDispatcher()->removeEventListener(touchListener);
}

bool EatLayer::init() {
  if (!Layer::init()) return false;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
  listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
  listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
  listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  touchListener = listener;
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
