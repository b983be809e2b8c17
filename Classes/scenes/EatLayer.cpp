#include "scenes/EatLayer.h"

#include "engine/scene/Events.h"
#include "ui/TouchListening.h"

using namespace engine;

namespace {
// An empty rectangle holds no point, not even its own corner: the default
// one lies at the origin, and a touch there is no sip.
bool holds(const Rect& r, const Vec2& p) { return r.size.width > 0 && r.size.height > 0 && r.containsPoint(p); }
}  // namespace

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
  if (eatBeginCallback) eatBeginCallback(at, holds(drinkRect, at));
  return true;
}

void EatLayer::onTouchMoved(Touch*, Event*) {}

void EatLayer::onTouchEnded(Touch* touch, Event*) {
  if (eatEndCallback) eatEndCallback(touch->getLocation());
}

void EatLayer::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }
