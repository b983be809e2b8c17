#pragma once
// One-by-one touch listening for a node that handles the four phases itself
// (onTouchBegan, onTouchMoved, onTouchEnded, onTouchCancelled), registered at
// the node's scene-graph priority. The owner keeps the listener and removes
// it from the dispatcher when it goes.

#include "engine/base/Ref.h"
#include "engine/scene/Events.h"

template <class Owner>
engine::RefPtr<engine::EventListenerTouchOneByOne> listenToTouches(Owner* owner, bool swallow) {
  using engine::Event;
  using engine::Touch;
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(swallow);
  listener->onTouchBegan = [owner](Touch* t, Event* e) { return owner->onTouchBegan(t, e); };
  listener->onTouchMoved = [owner](Touch* t, Event* e) { owner->onTouchMoved(t, e); };
  listener->onTouchEnded = [owner](Touch* t, Event* e) { owner->onTouchEnded(t, e); };
  listener->onTouchCancelled = [owner](Touch* t, Event* e) { owner->onTouchCancelled(t, e); };
  owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
  return listener;
}
