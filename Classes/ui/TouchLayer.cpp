/*
 * Forwards touches to three optional callbacks through one listener that does not swallow them.
 * The enabled flag is tested only when a touch begins.
 */
#include "ui/TouchLayer.h"

using namespace engine;

TouchLayer* TouchLayer::create() { return createObject<TouchLayer>(); }

TouchLayer::~TouchLayer() {
  // The listener's handlers hold a plain pointer to this layer, so it must not outlast the layer.
  if (touchListener) getEventDispatcher()->removeEventListener(touchListener);
}

bool TouchLayer::init() {
  if (!Layer::init()) return false;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](Touch* t, Event* e) { return TouchBegan(t, e); };
  listener->onTouchMoved = [this](Touch* t, Event* e) { TouchMove(t, e); };
  listener->onTouchEnded = [this](Touch* t, Event* e) { TouchEnded(t, e); };
  listener->onTouchCancelled = [this](Touch* t, Event* e) { TouchEnded(t, e); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  touchListener = listener;
  touchLayerEnabled = true;
  return true;
}

bool TouchLayer::TouchBegan(Touch* touch, Event* event) {
  // A refused touch brings no later move or end, which is why those handlers need no test.
  if (!touchLayerEnabled) return false;
  if (touchBeganCallback) touchBeganCallback(touch, event);
  return true;
}

void TouchLayer::TouchMove(Touch* touch, Event* event) {
  if (touchMovedCallback) touchMovedCallback(touch, event);
}

void TouchLayer::TouchEnded(Touch* touch, Event* event) {
  if (touchEndedCallback) touchEndedCallback(touch, event);
}
