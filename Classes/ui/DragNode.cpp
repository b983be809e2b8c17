/*
 * Makes a sprite follow the finger and reports the touch to the owner through callbacks. onEnter
 * registers a listener that hands its events to the cc handlers, and onExit takes it away again.
 * ccTouchBegan tests the hit and resets the state of the touch, ccTouchMoved turns each finger
 * step into a new position subject to the axis lock and the limit rectangle, and ccTouchEnded uses
 * hasMoved to choose between the ended and the clicked callback.
 */
#include "ui/DragNode.h"

#include <cmath>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {
// How far the finger may wander, along each axis, and still make a click.
constexpr float kClickSlop = 10.0f;
// Axis lock: the travel that decides for the item's own axis, and the travel
// across it that decides against it.
constexpr float kLockFollow = 5.0f;
constexpr float kLockStill = 20.0f;
}  // namespace

DragNode* DragNode::create(const std::string& image) { return createObject<DragNode>(image); }

DragNode* DragNode::createWithSpriteFrameName(const std::string& frameName) {
  auto* node = new (std::nothrow) DragNode();
  if (node && node->initWithSpriteFrameName(frameName)) {
    node->autorelease();
    return node;
  }
  // Deleting null does nothing, so this covers a failed allocation as well as a failed
  // initialisation.
  delete node;
  return nullptr;
}

DragNode* DragNode::create(Texture2D* texture) {
  auto* node = new (std::nothrow) DragNode();
  if (node && node->initWithTexture(texture)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

DragNode::~DragNode() {
  if (touchListener) getEventDispatcher()->removeEventListener(touchListener);
}

bool DragNode::init() {
  if (!Node::init()) return false;
  movable = true;
  swallowTouches = true;
  axisLockMode = kAxisFree;
  suppressMoved = false;
  return true;
}

bool DragNode::init(const std::string& image) {
  // This and the two variants below call Node::init directly and skip init(); their touch settings
  // come from the field initialisers, which hold the same values.
  if (!Node::init()) return false;
  return _initWithSprite(Sprite::create(image));
}

bool DragNode::initWithSpriteFrameName(const std::string& frameName) {
  if (!Node::init()) return false;
  return _initWithSprite(Sprite::createWithSpriteFrameName(frameName));
}

bool DragNode::initWithTexture(Texture2D* texture) {
  if (!Node::init()) return false;
  if (!texture) {
    logWarning("DragNode: no texture to show");
    return false;
  }
  return _initWithSprite(Sprite::createWithTexture(texture));
}

bool DragNode::_initWithSprite(Sprite* sprite) {
  if (!sprite) return false;
  dragSprite = sprite;
  addChild(sprite, 0);
  actionPoint = sprite->getAnchorPointInPoints();
  setContentSize(sprite->getContentSize());
  return true;
}

void DragNode::setDragSprite(Sprite* sprite) {
  if (!sprite) {
    logWarning("DragNode: setDragSprite without a sprite keeps the old one");
    return;
  }
  // Leaving its parent could free the sprite before addChild takes it, so a reference is held
  // meanwhile. This also lets the current drag sprite be passed in again.
  RefPtr<Sprite> keep(sprite);
  if (dragSprite) dragSprite->removeFromParent();
  if (sprite->getParent()) sprite->removeFromParent();
  dragSprite = sprite;
  addChild(sprite, -1);
  setContentSize(sprite->getContentSize());
}

void DragNode::onEnter() {
  Node::onEnter();
  // A listener left from an earlier enter is dropped first, so that one touch is not handled
  // twice.
  if (touchListener) getEventDispatcher()->removeEventListener(touchListener);
  auto* listener = EventListenerTouchOneByOne::create();
  // The flag is read only here, so a change made while the item is in a scene waits for the next
  // enter.
  listener->setSwallowTouches(swallowTouches);
  listener->onTouchBegan = [this](Touch* t, Event* e) { return ccTouchBegan(t, e); };
  listener->onTouchMoved = [this](Touch* t, Event* e) { ccTouchMoved(t, e); };
  listener->onTouchEnded = [this](Touch* t, Event* e) { ccTouchEnded(t, e); };
  listener->onTouchCancelled = [this](Touch* t, Event* e) { ccTouchCancelled(t, e); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  touchListener = listener;
}

void DragNode::onExit() {
  if (touchListener) {
    getEventDispatcher()->removeEventListener(touchListener);
    touchListener = nullptr;
  }
  Node::onExit();
}

Vec2 DragNode::_parentToWorld(const Vec2& p) const {
  return getParent() ? getParent()->convertToWorldSpace(p) : p;
}

Vec2 DragNode::getWorldSpaceActionPoint() const {
  return dragSprite ? dragSprite->convertToWorldSpace(actionPoint) : convertToWorldSpace(actionPoint);
}

// The item's scale enters twice: once in the rectangle and once through the
// node-to-parent transform. Drawn at 0.8 the item answers on 0.64 of its
// picture around the anchor; at scale 1 exactly on its picture. Only the
// origin is carried into world space, the size stays in the parent's units.
Rect DragNode::_hitRect() const {
  const Size& size = getContentSize();
  const float sx = getScaleX(), sy = getScaleY();
  const Vec2 anchor = dragSprite ? dragSprite->getAnchorPoint() : Vec2::ZERO;
  // With a centred anchor, a 100 x 50 picture at scale 0.8 gives 80 x 40 from (-40, -20) here, and
  // the transform below brings it to 64 x 32.
  Rect local(-size.width * sx * anchor.x, -size.height * sy * anchor.y, size.width * sx, size.height * sy);
  Rect mapped = getNodeToParentAffineTransform().apply(local);
  mapped.origin = _parentToWorld(mapped.origin);
  return mapped;
}

bool DragNode::ccTouchBegan(Touch* touch, Event*) {
  if (!touchEnabled) return false;
  hasMoved = false;
  const Vec2 p = touch->getLocation();
  const Rect hit = _hitRect();
  touchStart = p;
  if (!hit.containsPoint(p)) return false;
  log("contain");
  axisUndecided = true;
  // The owner may drop the item inside the callback; this reference keeps it alive until the
  // handler returns. The move and end handlers do the same.
  RefPtr<DragNode> keep(this);
  if (beganCallback) beganCallback(this, getWorldSpaceActionPoint());
  return true;
}

// Corrects the proposed position q in place; d is the whole travel since the touch began. With
// kAxisVertical and nothing decided, a travel of (3, 4) holds x and lets y follow, (8, 2) holds
// the item still, (3, 6) decides for the vertical and (21, 2) against it. After a decision for its
// own axis q passes unchanged.
void DragNode::_applyAxisLock(Vec2& q, const Vec2& d) {
  const Vec2& here = getPosition();
  // Travel along the item's own axis and across it.
  const bool vertical = axisLockMode == kAxisVertical;
  const float along = std::fabs(vertical ? d.y : d.x);
  const float across = std::fabs(vertical ? d.x : d.y);
  const int own = vertical ? kAxisVertical : kAxisHorizontal;
  const int other = vertical ? kAxisHorizontal : kAxisVertical;
  if (axisUndecided) {
    if (vertical) {
      q.x = here.x;
    } else {
      q.y = here.y;
    }
    // The item's own axis is tested first, so a quick move of 25 across and 6 along still frees
    // the item.
    if (along >= kLockFollow) {
      lockedAxis = own;
      axisUndecided = false;
    } else if (across >= kLockStill) {
      lockedAxis = other;
      axisUndecided = false;
      q = here;
    } else if (across >= kLockFollow) {
      q = here;
    }
  } else if (lockedAxis == other) {
    q = here;
  }
}

void DragNode::ccTouchMoved(Touch* touch, Event*) {
  // An item that is not movable leaves before hasMoved can be set, so its touch ends as a click
  // however far the finger goes.
  if (!touchEnabled || !movable) return;
  const Vec2 delta = touch->getDelta();
  // One step is added to the present position instead of jumping to the finger, so the item keeps
  // its distance from it, and a step refused below is not made up later.
  Vec2 q = getPosition() + delta;
  const Vec2 w = _parentToWorld(q);
  const Vec2 d = touch->getLocation() - touchStart;
  // Exactly 10 points is still a click. Once set, the flag lasts for the whole touch, so coming
  // back to the start does not make it a click again.
  if (std::fabs(d.x) > kClickSlop || std::fabs(d.y) > kClickSlop) hasMoved = true;
  if (axisLockMode == kAxisVertical || axisLockMode == kAxisHorizontal) _applyAxisLock(q, d);
  // A step out of bounds is dropped whole, not cut off at the edge: position and lastDelta stay,
  // and movedCallback is not called.
  if (!(limitRect == Rect::ZERO) && !limitRect.containsPoint(w)) return;
  setPosition(q);
  lastDelta = delta;
  RefPtr<DragNode> keep(this);
  if (movedCallback && !suppressMoved) movedCallback(this, getWorldSpaceActionPoint());
}

void DragNode::ccTouchEnded(Touch*, Event*) {
  if (!touchEnabled) return;
  RefPtr<DragNode> keep(this);
  if (hasMoved) {
    log("=========dragNodeMoveEnd ===");
    if (endedCallback) endedCallback(this, getWorldSpaceActionPoint());
  } else {
    log("=========dragNodeClicked ===");
    if (clickedCallback) clickedCallback(this, getWorldSpaceActionPoint());
  }
}

void DragNode::ccTouchCancelled(Touch* touch, Event* event) { ccTouchEnded(touch, event); }

void DragNode::back(int zOrder, std::function<void()> done) {
  // This also ends an earlier return that is still under way, and its `done` is then not called.
  stopAllActions();
  // The z-order changes on arrival, so the item keeps its drawing place on the way home. The
  // action outlives this call and therefore holds its own copy of `done`.
  runAction(Sequence::create(MoveTo::create(0.5f, orgPosition), CallFunc::create([this, zOrder, done] {
                               setLocalZOrder(zOrder);
                               if (done) done();
                             })));
}
