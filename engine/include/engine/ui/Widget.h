#pragma once
// The base of the touchable widgets (buttons, scroll views, page views).
//
// A widget with touches on listens with its own one-by-one listener at
// scene-graph priority and swallows by default. It takes a touch that begins
// inside its content rectangle, while it and every ancestor are visible, it is
// enabled, and no clipping ancestor hides that point.
//
// Scrolling containers and the widgets inside them share a touch this way:
// a widget that takes a touch passes every phase of it on to its nearest
// widget ancestor (interceptTouchEvent), which passes it further up unless it
// follows the touch itself. A scrolling container follows such a touch through
// its own touch hooks and, once the finger has travelled far enough along its
// scroll direction, calls handOverTouch() on the widget that passed it on.
// That widget then reports CANCELED and takes no further part in the touch,
// which from then on moves the container.
//
//     auto* view = ui::ScrollView::create();
//     view->addChild(button);  // a drag that starts on the button scrolls

#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Event;
class Touch;

namespace ui {

class Widget : public Node {
 public:
  enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
  using TouchCallback = std::function<void(Ref*, TouchEventType)>;
  using ClickCallback = std::function<void(Ref*)>;

  static Widget* create();
  Widget();
  ~Widget() override;
  bool init() override;

  // --- Touch set-up ----------------------------------------------------
  virtual void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return _touchEnabled; }
  // A disabled widget takes no touches and shows its disabled state.
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return _enabled; }
  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const { return _swallowTouches; }
  // Whether the phases of a touch this widget takes go on to its widget ancestors.
  void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
  bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

  // One callback for the phases and one for clicks (an ended touch that is
  // still inside); setting one replaces the previous one.
  void addTouchEventListener(const TouchCallback& callback) { _touchCallback = callback; }
  void addClickEventListener(const ClickCallback& callback) { _clickCallback = callback; }

  // --- Hit testing -----------------------------------------------------
  // Whether the world point lies in the content rectangle.
  virtual bool hitTest(const Vec2& worldPoint) const;
  // Whether no clipping widget ancestor hides the world point.
  bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
  // Visible itself and through all its ancestors.
  bool isVisibleInTree() const;

  // --- Touch hooks -----------------------------------------------------
  // The phases of a touch. Subclasses that override them call the base.
  // onTouchBegan answers whether the widget takes the touch. The event is
  // null for a touch cut short because the widget left the scene or stopped
  // taking touches (it then ends with onTouchCancelled).
  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);

  // Called by a descendant for each phase of a touch it took (sender: the
  // widget passing it on). The base passes it up to the next widget ancestor;
  // scrolling containers follow it and may take it over.
  virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch, Event* event);
  // A scrolling ancestor takes the current touch: reports CANCELED now; the
  // rest of the touch is only passed on to the ancestors.
  virtual void handOverTouch();
  bool isTouchHandedOver() const { return _touchHandedOver; }
  // Whether the widget is already using the current touch to scroll; an
  // ancestor then leaves the touch to it.
  virtual bool isScrollingWithTouch() const { return false; }

  const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
  const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
  const Vec2& getTouchEndPosition() const { return _touchEndPosition; }
  // Pressed look: the finger is down on the widget.
  bool isHighlighted() const { return _highlighted; }
  void setHighlighted(bool highlighted);

  // --- Clipping --------------------------------------------------------
  // Children (and the widget) draw only inside the content rectangle;
  // nested clipping widgets clip to the intersection.
  virtual void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
  bool isClippingEnabled() const { return _clippingEnabled; }

  using Node::visit;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  void onExit() override;

 protected:
  // Looks of the press states; buttons change their pictures here.
  virtual void onPressStateChangedToNormal() {}
  virtual void onPressStateChangedToPressed() {}
  virtual void onPressStateChangedToDisabled() {}

  // Hands a phase to the nearest widget ancestor's interceptTouchEvent.
  void propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch, Event* event);
  // For containers: follows a touch passed on by a descendant through this
  // widget's own hooks. Touches it does not follow go further up. Returns
  // whether this widget follows the touch.
  bool followChildTouch(TouchEventType type, Widget* sender, Touch* touch, Event* event);
  // Called (once) when a descendant's touch has been taken over by this widget.
  void takeChildTouch();
  // Subclasses stop what the touch was doing when an ancestor takes it.
  virtual void onTouchHandedOver() {}

  // Raises the touch events of the phases.
  void pushDownEvent();
  void moveEvent();
  void releaseUpEvent();
  void cancelUpEvent();

  // The touch the widget is following, how it arrives, and what became of it.
  Touch* currentTouch() const { return _touch.get(); }
  bool isTouchFromChild() const { return _touchFromChild; }
  Widget* getTouchSender() const { return _touchSender.get(); }
  bool isChildTouchTaken() const { return _childTouchTaken; }

  bool _touchEnabled = false;
  bool _enabled = true;
  bool _swallowTouches = true;
  bool _propagateTouchEvents = true;
  bool _highlighted = false;
  bool _hitted = false;
  bool _clippingEnabled = false;
  Vec2 _touchBeganPosition, _touchMovePosition, _touchEndPosition;

 private:
  bool listenerBegan(Touch* touch, Event* event);
  void listenerMoved(Touch* touch, Event* event);
  void listenerEnded(Touch* touch, Event* event, bool cancelled);
  void startTouch(Touch* touch, bool fromChild, Widget* sender);
  void finishTouch();
  // Ends the current touch as cancelled when its remaining phases cannot arrive.
  void abandonTouch();
  Widget* widgetAncestor() const;

  EventListenerTouchOneByOne* _touchListener = nullptr;  // retained
  TouchCallback _touchCallback;
  ClickCallback _clickCallback;

  RefPtr<Touch> _touch;
  bool _touchFromChild = false;
  RefPtr<Widget> _touchSender;
  bool _childTouchTaken = false;
  bool _touchHandedOver = false;
  bool _touchEnding = false;
};

}  // namespace ui
}  // namespace engine
