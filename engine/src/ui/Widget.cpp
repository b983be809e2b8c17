/*
 * Handles touches on a node and shares them with its ancestors, and can clip what the node draws.
 * A touch enters through the widget's own listener or comes up from a descendant through
 * interceptTouchEvent; followChildTouch runs the latter through the same hooks. State set by
 * startTouch lasts until finishTouch, and a widget follows one touch at a time. An ancestor claims
 * a descendant's touch with takeChildTouch, after which the sender has been told of a cancel and
 * its lift gives no click. Callbacks may remove widgets, so the entry points hold references while
 * they run.
 */
#include "engine/ui/Widget.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Events.h"

namespace engine::ui {

Widget* Widget::create() { return createObject<Widget>(); }

Widget::Widget() = default;

Widget::~Widget() {
  // The listener's functions hold a bare pointer to this widget, so it must leave the dispatcher
  // before the widget is gone. The dispatcher itself may already be missing, hence the check.
  if (_touchListener) {
    if (EventDispatcher* d = Director::getInstance()->getEventDispatcher()) d->removeEventListener(_touchListener);
    _touchListener->release();
  }
}

bool Widget::init() {
  if (!Node::init()) return false;
  // Widgets stand centred on their position; containers change this.
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  return true;
}

// --- Touch set-up ------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
  if (enabled == _touchEnabled) return;
  _touchEnabled = enabled;
  EventDispatcher* dispatcher = getEventDispatcher();
  if (enabled) {
    _touchListener = EventListenerTouchOneByOne::create();
    // This is the widget's own reference, given back when touch is disabled or in the destructor.
    _touchListener->retain();
    _touchListener->setSwallowTouches(_swallowTouches);
    _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return listenerBegan(t, e); };
    _touchListener->onTouchMoved = [this](Touch* t, Event* e) { listenerMoved(t, e); };
    _touchListener->onTouchEnded = [this](Touch* t, Event* e) { listenerEnded(t, e, false); };
    _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { listenerEnded(t, e, true); };
    if (dispatcher) dispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
    return;
  }
  // Only touches taken directly end with the listener. One followed through a descendant goes on,
  // because its events come up from that widget.
  if (_touchListener) {
    if (dispatcher) dispatcher->removeEventListener(_touchListener);
    _touchListener->release();
    _touchListener = nullptr;
  }
  // The rest of a touch taken directly would never arrive.
  if (_touch && !_touchFromChild) abandonTouch();
}

void Widget::setEnabled(bool enabled) {
  if (enabled == _enabled) return;
  _enabled = enabled;
  // onTouchBegan refuses new touches while disabled, but one already under way goes on; only the
  // look changes here.
  if (!enabled) {
    _highlighted = false;
    onPressStateChangedToDisabled();
  } else {
    onPressStateChangedToNormal();
  }
}

void Widget::setSwallowTouches(bool swallow) {
  _swallowTouches = swallow;
  if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

void Widget::setHighlighted(bool highlighted) {
  if (highlighted == _highlighted) return;
  _highlighted = highlighted;
  // The flag is still recorded while disabled, but the disabled look stays.
  if (!_enabled) return;
  if (highlighted)
    onPressStateChangedToPressed();
  else
    onPressStateChangedToNormal();
}

// --- Hit testing -------------------------------------------------------------

bool Widget::hitTest(const Vec2& worldPoint) const {
  Vec2 p = convertToNodeSpace(worldPoint);
  return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(p);
}

// The part of a widget that a clipping ancestor cuts off is not drawn, so it must not react
// either, although hitTest alone would accept the point.
bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
  for (Node* n = _parent; n; n = n->getParent()) {
    auto* w = dynamic_cast<Widget*>(n);
    if (w && w->isClippingEnabled() && !w->hitTest(worldPoint)) return false;
  }
  return true;
}

bool Widget::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

// --- Listener entry points ---------------------------------------------------

void Widget::startTouch(Touch* touch, bool fromChild, Widget* sender) {
  _touch = touch;
  _touchFromChild = fromChild;
  _touchSender = sender;
  _childTouchTaken = false;
  _touchHandedOver = false;
  _touchEnding = false;
}

void Widget::finishTouch() {
  _touch.reset();
  _touchSender.reset();
  _touchFromChild = false;
  _childTouchTaken = false;
  _touchHandedOver = false;
  _touchEnding = false;
}

void Widget::abandonTouch() {
  if (!_touch || _touchEnding) return;
  RefPtr<Widget> keep(this);
  RefPtr<Touch> touch = _touch;
  // Set before the hook runs, so a callback that removes the widget, and so comes back here
  // through onExit, does not cancel twice. The hook gets a null event on this path, which
  // overrides must accept.
  _touchEnding = true;
  onTouchCancelled(touch.get(), nullptr);
  if (_touch == touch) finishTouch();
}

bool Widget::listenerBegan(Touch* touch, Event* event) {
  if (_touch) return false;  // one touch at a time
  RefPtr<Widget> keep(this);
  // The state is set before the hook, so that callbacks and ancestors already find the touch in
  // place; a refusal undoes it below.
  startTouch(touch, false, nullptr);
  bool claimed = onTouchBegan(touch, event);
  if (!claimed && _touch.get() == touch) finishTouch();
  return claimed;
}

void Widget::listenerMoved(Touch* touch, Event* event) {
  if (_touch.get() != touch || _touchFromChild) return;
  RefPtr<Widget> keep(this);
  onTouchMoved(touch, event);
}

void Widget::listenerEnded(Touch* touch, Event* event, bool cancelled) {
  if (_touch.get() != touch || _touchFromChild || _touchEnding) return;
  RefPtr<Widget> keep(this);
  // finishTouch drops the widget's own reference, and the touch is still compared after the
  // callbacks.
  RefPtr<Touch> keepTouch(touch);
  _touchEnding = true;
  if (cancelled)
    onTouchCancelled(touch, event);
  else
    onTouchEnded(touch, event);
  if (_touch.get() == touch) finishTouch();
}

// --- Touch hooks -------------------------------------------------------------

bool Widget::onTouchBegan(Touch* touch, Event* event) {
  _hitted = false;
  Vec2 p = touch->getLocation();
  if (_enabled && isVisibleInTree() && hitTest(p) && isClippingParentContainsPoint(p)) _hitted = true;
  if (!_hitted) return false;
  _touchBeganPosition = _touchMovePosition = p;
  setHighlighted(true);
  // Ancestors hear of the touch before the widget's own callback, so one that follows it is
  // already doing so when that callback runs.
  propagateTouchEvent(TouchEventType::BEGAN, this, touch, event);
  pushDownEvent();
  return true;
}

void Widget::onTouchMoved(Touch* touch, Event* event) {
  _touchMovePosition = touch->getLocation();
  // After a handover the look and the callback stay still, but moves still go up, because the
  // ancestor that took the touch gets them through here.
  if (_touchHandedOver) {
    propagateTouchEvent(TouchEventType::MOVED, this, touch, event);
    return;
  }
  // Sliding off the widget removes the highlight and sliding back restores it.
  setHighlighted(hitTest(_touchMovePosition));
  // An ancestor may take the touch over here.
  propagateTouchEvent(TouchEventType::MOVED, this, touch, event);
  if (!_touchHandedOver) moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event* event) {
  _touchEndPosition = touch->getLocation();
  // Own callbacks first (they still see the ancestors' state of this touch);
  // the ancestor is fixed now in case a callback removes this widget.
  RefPtr<Widget> up(_propagateTouchEvents ? widgetAncestor() : nullptr);
  // Where the finger is lifted decides, even when no move reported that point.
  bool inside = hitTest(_touchEndPosition) && isClippingParentContainsPoint(_touchEndPosition);
  setHighlighted(false);
  if (!_touchHandedOver) {
    if (inside)
      releaseUpEvent();
    else
      cancelUpEvent();
  }
  // Sent even after a handover: an ancestor following the touch needs this event to finish its own
  // state.
  if (up) up->interceptTouchEvent(TouchEventType::ENDED, this, touch, event);
}

void Widget::onTouchCancelled(Touch* touch, Event* event) {
  _touchEndPosition = touch->getLocation();
  RefPtr<Widget> up(_propagateTouchEvents ? widgetAncestor() : nullptr);
  setHighlighted(false);
  // A handover has already reported the cancel, so it is not repeated.
  if (!_touchHandedOver) cancelUpEvent();
  if (up) up->interceptTouchEvent(TouchEventType::CANCELED, this, touch, event);
}

// --- Sharing a touch with ancestors ------------------------------------------

Widget* Widget::widgetAncestor() const {
  for (Node* n = _parent; n; n = n->getParent())
    if (auto* w = dynamic_cast<Widget*>(n)) return w;
  return nullptr;
}

void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch, Event* event) {
  if (!_propagateTouchEvents) return;
  if (Widget* up = widgetAncestor()) {
    RefPtr<Widget> keep(up);
    up->interceptTouchEvent(type, sender, touch, event);
  }
}

// By default an event passes on with its original sender, so a plain widget in between does not
// hide where it came from.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch, Event* event) {
  propagateTouchEvent(type, sender, touch, event);
}

// True means this widget handled the event itself; its hooks then pass it further up with this
// widget as the sender. False means it was passed on with the original sender, or ignored because
// the widget took this touch directly or is already ending it.
bool Widget::followChildTouch(TouchEventType type, Widget* sender, Touch* touch, Event* event) {
  RefPtr<Widget> keep(this);
  if (type == TouchEventType::BEGAN) {
    // A widget that is busy with a touch or has touch disabled lets the new one through to its
    // ancestors.
    if (_touch || !_touchEnabled) {
      propagateTouchEvent(type, sender, touch, event);
      return false;
    }
    startTouch(touch, true, sender);
    if (onTouchBegan(touch, event)) return true;
    if (_touch.get() == touch) finishTouch();
    propagateTouchEvent(type, sender, touch, event);
    return false;
  }
  if (_touch.get() != touch) {
    propagateTouchEvent(type, sender, touch, event);
    return false;
  }
  // A touch this widget took itself reaches it through its own listener.
  if (!_touchFromChild || _touchEnding) return false;
  RefPtr<Touch> keepTouch(touch);
  switch (type) {
    case TouchEventType::MOVED:
      onTouchMoved(touch, event);
      break;
    case TouchEventType::ENDED:
      _touchEnding = true;
      onTouchEnded(touch, event);
      if (_touch.get() == touch) finishTouch();
      break;
    case TouchEventType::CANCELED:
      _touchEnding = true;
      onTouchCancelled(touch, event);
      if (_touch.get() == touch) finishTouch();
      break;
    case TouchEventType::BEGAN:
      break;
  }
  return true;
}

void Widget::takeChildTouch() {
  if (!_touch || !_touchFromChild || _childTouchTaken) return;
  // Set first, so the sender is told once per touch even if its callbacks lead back here.
  _childTouchTaken = true;
  if (_touchSender) {
    RefPtr<Widget> sender = _touchSender;
    sender->handOverTouch();
  }
}

void Widget::handOverTouch() {
  // Runs once per touch. Take a button in a list in a pager: when the pager takes the touch, the
  // list hands over and passes that down to the button. Had the list taken it earlier, the button
  // would already have been told, and the chain stops at the list.
  if (!_touch || _touchHandedOver) return;
  RefPtr<Widget> keep(this);
  _touchHandedOver = true;
  setHighlighted(false);
  // A container gives up the touch of the widget it was following as well.
  if (_touchFromChild && !_childTouchTaken && _touchSender) {
    RefPtr<Widget> sender = _touchSender;
    sender->handOverTouch();
  }
  onTouchHandedOver();
  // The cancel goes out while the finger is still down. _touchHandedOver stays set until
  // finishTouch, so the later lift brings neither a click nor a second cancel.
  cancelUpEvent();
}

// --- Events ------------------------------------------------------------------

void Widget::pushDownEvent() {
  RefPtr<Widget> keep(this);
  // Called through a copy, because the callback may replace or clear _touchCallback while it runs.
  if (TouchCallback cb = _touchCallback) cb(this, TouchEventType::BEGAN);
}

void Widget::moveEvent() {
  RefPtr<Widget> keep(this);
  if (TouchCallback cb = _touchCallback) cb(this, TouchEventType::MOVED);
}

void Widget::releaseUpEvent() {
  RefPtr<Widget> keep(this);
  if (TouchCallback cb = _touchCallback) cb(this, TouchEventType::ENDED);
  // Read after the touch callback has run, so a click callback set or cleared there already
  // counts.
  if (ClickCallback cb = _clickCallback) cb(this);
}

void Widget::cancelUpEvent() {
  RefPtr<Widget> keep(this);
  if (TouchCallback cb = _touchCallback) cb(this, TouchEventType::CANCELED);
}

// --- Lifecycle and drawing ---------------------------------------------------

void Widget::onExit() {
  // Leaving the scene mid-touch: the rest of it will not arrive, so the
  // touch ends here as cancelled (ancestors following it are told too).
  abandonTouch();
  Node::onExit();
}

namespace {
// Rectangles that do not meet get size 0 instead of a negative one, which glScissor rejects: spans
// 0 to 10 and 20 to 30 give x0 = 20, x1 = 10 and width 0.
Rect intersection(const Rect& a, const Rect& b) {
  float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
  float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}
}  // namespace

void Widget::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!_visible) return;
  GLView* view = Director::getInstance()->getOpenGLView();
  if (!_clippingEnabled || !renderer || !view || !view->isOpenGLReady()) {
    Node::visit(renderer, parentTransform, parentFlags);
    return;
  }
  // The content rectangle in design points.
  Mat4 world = parentTransform * getNodeToParentTransform();
  // All four corners are needed because the scissor box is always upright. A turned widget is
  // clipped to the box around it: a square of side 10 at 45 degrees gets one about 14.1 wide.
  Vec2 corners[4] = {world.transformPoint(Vec2(0, 0)), world.transformPoint(Vec2(_contentSize.width, 0)),
                     world.transformPoint(Vec2(0, _contentSize.height)),
                     world.transformPoint(Vec2(_contentSize.width, _contentSize.height))};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  Rect clip(x0, y0, x1 - x0, y1 - y0);

  // Draws queued so far belong outside this clip and must go out before the scissor changes. The
  // second flush does the same for the children before the old state returns.
  renderer->flush();
  bool outerScissor = view->isScissorEnabled();
  GLint outerBox[4] = {0, 0, 0, 0};
  if (outerScissor) {
    // The outer box is saved in pixels and put back as it was, without a trip through points. The
    // overlap keeps a nested widget from drawing outside its clipping ancestor.
    glGetIntegerv(GL_SCISSOR_BOX, outerBox);
    clip = intersection(clip, view->getScissorRect());
  } else {
    glEnable(GL_SCISSOR_TEST);
  }
  view->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width, clip.size.height);
  Node::visit(renderer, parentTransform, parentFlags);
  renderer->flush();
  if (outerScissor)
    glScissor(outerBox[0], outerBox[1], outerBox[2], outerBox[3]);
  else
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine::ui
