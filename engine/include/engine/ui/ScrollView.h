#pragma once
// A scrolling window over an inner container that is at least as large as the
// view. The finger drags the container along the scroll direction; at the
// edges it stops, or with bouncing on it runs on (damped) and springs back
// after release; with inertia it coasts on after a flick. Timed and instant
// scrolls go to the edges or to a percentage of the scroll range. Children
// added to the view go into the inner container; by default only the part
// inside the view is drawn and takes touches.
//
// Coordinates: the inner container's origin is its bottom-left corner, placed
// in the view's space. Its x runs from 0 (left edge shown) down to
// viewWidth - innerWidth (right edge shown), its y from viewHeight -
// innerHeight (top edge shown) up to 0 (bottom edge shown). A new container
// shows its top-left corner. Vertical percentages count from the top,
// horizontal ones from the left.
//
// A touch that begins on a widget inside (a button in a list) is followed
// too, through the same touch hooks: once the finger has moved more than the
// child-focus cancel offset along the scroll direction, the widget gets
// CANCELED and the view scrolls from there on. The view's own touch and click
// callbacks fire for such touches as well.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Widget.h"

namespace engine::ui {

class ScrollView : public Widget {
 public:
  enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
  enum class EventType {
    // The container arrived at an edge (from inside the range).
    SCROLL_TO_TOP,
    SCROLL_TO_BOTTOM,
    SCROLL_TO_LEFT,
    SCROLL_TO_RIGHT,
    // Any move of the container.
    SCROLLING,
    // A spring back from past that edge starts.
    BOUNCE_TOP,
    BOUNCE_BOTTOM,
    BOUNCE_LEFT,
    BOUNCE_RIGHT,
    // A timed scroll, a coast or a spring back came to its end.
    AUTOSCROLL_ENDED,
    // A finger started moving the container / the motion it started (with
    // coasting and springing back) is over.
    SCROLLING_BEGAN,
    SCROLLING_ENDED,
  };
  using EventCallback = std::function<void(Ref*, EventType)>;

  // How far (points) a touch passed on by a child travels along the scroll
  // direction before the view takes it over.
  static constexpr float kDefaultChildFocusCancelOffset = 10.0f;

  static ScrollView* create();
  ScrollView();
  ~ScrollView() override;
  bool init() override;
  void onEnter() override;

  virtual void setDirection(Direction direction);
  Direction getDirection() const { return _direction; }

  // --- Inner container -------------------------------------------------
  Node* getInnerContainer() const { return _innerContainer; }
  // Never smaller than the view: each side is at least the view's. The
  // distance of the container's top edge from the view's top edge is kept.
  void setInnerContainerSize(const Size& size);
  const Size& getInnerContainerSize() const;
  // Placed as given (no clamping); raises SCROLLING and the edge events.
  void setInnerContainerPosition(const Vec2& position);
  const Vec2& getInnerContainerPosition() const;
  // The scroll range of the container's position.
  Vec2 getMinInnerContainerPosition() const;
  Vec2 getMaxInnerContainerPosition() const { return Vec2::ZERO; }
  void setContentSize(const Size& size) override;

  // --- Children go into the inner container -----------------------------
  void addChild(Node* child) override;
  void addChild(Node* child, int localZOrder) override;
  void addChild(Node* child, int localZOrder, int tag) override;
  void addChild(Node* child, int localZOrder, const std::string& name) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildren() override;
  void removeAllChildrenWithCleanup(bool cleanup) override;
  const std::vector<Node*>& getChildren() const;
  size_t getChildrenCount() const;
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  template <class T>
  T getChildByName(const std::string& name) const { return dynamic_cast<T>(getChildByName(name)); }
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);

  // --- Behaviour -------------------------------------------------------
  void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
  bool isBounceEnabled() const { return _bounceEnabled; }
  void setInertiaScrollEnabled(bool enabled) { _inertiaScrollEnabled = enabled; }
  bool isInertiaScrollEnabled() const { return _inertiaScrollEnabled; }
  // No bar is drawn; the setting is kept for the owner.
  void setScrollBarEnabled(bool enabled) { _scrollBarEnabled = enabled; }
  bool isScrollBarEnabled() const { return _scrollBarEnabled; }
  void setChildFocusCancelOffset(float points) { _childFocusCancelOffset = points; }
  float getChildFocusCancelOffset() const { return _childFocusCancelOffset; }

  // --- Scrolling by code -----------------------------------------------
  // time <= 0 jumps. attenuated: slows down towards the end; otherwise even speed.
  void scrollToTop(float time, bool attenuated);
  void scrollToBottom(float time, bool attenuated);
  void scrollToLeft(float time, bool attenuated);
  void scrollToRight(float time, bool attenuated);
  void scrollToTopLeft(float time, bool attenuated);
  void scrollToTopRight(float time, bool attenuated);
  void scrollToBottomLeft(float time, bool attenuated);
  void scrollToBottomRight(float time, bool attenuated);
  // percent in [0, 100]: vertical from the top, horizontal from the left.
  void scrollToPercentVertical(float percent, float time, bool attenuated);
  void scrollToPercentHorizontal(float percent, float time, bool attenuated);
  void scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated);
  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  void jumpToTopLeft();
  void jumpToTopRight();
  void jumpToBottomLeft();
  void jumpToBottomRight();
  void jumpToPercentVertical(float percent);
  void jumpToPercentHorizontal(float percent);
  void jumpToPercentBothDirection(const Vec2& percent);
  // 0 when there is nothing to scroll along that axis.
  float getScrolledPercentVertical() const;
  float getScrolledPercentHorizontal() const;
  Vec2 getScrolledPercentBothDirection() const;
  // Stops a timed scroll, coasting or bouncing back where it stands.
  void stopAutoScroll();
  bool isAutoScrolling() const { return _autoScroll.active; }

  // The finger is dragging the container.
  bool isScrolling() const { return _scrolling; }
  // The current (or last) touch went past the child-focus cancel offset.
  bool isTouchMoved() const { return _touchMoved; }

  void addEventListener(const EventCallback& callback) { _eventCallback = callback; }

  // --- Touches ---------------------------------------------------------
  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;
  void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch, Event* event) override;
  bool isScrollingWithTouch() const override;

  void update(float dt) override;

 protected:
  enum class AutoScrollKind { BY_CODE, INERTIA, BOUNCE_BACK };

  // The three steps of a touch that scrolls: taken, dragging, let go (bounce
  // back or coast). Subclasses extend them and call the base.
  virtual void handlePressLogic(Touch* touch);
  virtual void handleMoveLogic(Touch* touch);
  virtual void handleReleaseLogic(Touch* touch);
  // After every change of the container's position.
  virtual void onInnerContainerMoved() {}
  void onTouchHandedOver() override;

  // The view's own nodes, beside the inner container.
  void addProtectedChild(Node* child, int localZOrder = 0, int tag = INVALID_TAG);
  const std::vector<Node*>& getProtectedChildren() const { return Node::getChildren(); }

  void raiseEvent(EventType type);
  bool scrollsHorizontally() const { return _direction == Direction::HORIZONTAL || _direction == Direction::BOTH; }
  bool scrollsVertically() const { return _direction == Direction::VERTICAL || _direction == Direction::BOTH; }
  Vec2 clampToRange(const Vec2& position) const;
  bool isOutOfRange() const;
  // Moves the container by a finger delta: clamped at the edges, or damped past them with bouncing.
  void dragInnerContainer(const Vec2& delta);
  void startAutoScroll(const Vec2& target, float time, bool attenuated, AutoScrollKind kind);
  void startBounceBack();
  void startInertia(const Vec2& velocity);
  // Ends the scrolling that a touch started, unless something still moves it.
  void endScrolling();
  Vec2 releaseVelocity() const;

  Node* _innerContainer = nullptr;
  Direction _direction = Direction::VERTICAL;
  bool _bounceEnabled = false;
  bool _inertiaScrollEnabled = true;
  bool _scrollBarEnabled = true;
  float _childFocusCancelOffset = kDefaultChildFocusCancelOffset;
  bool _scrolling = false;
  bool _touchMoved = false;
  EventCallback _eventCallback;

  struct AutoScroll {
    bool active = false;
    Vec2 start, target;
    float duration = 0, elapsed = 0;
    bool attenuated = false;
    AutoScrollKind kind = AutoScrollKind::BY_CODE;
  } _autoScroll;

  // Recent finger moves for the release speed.
  struct MoveSample {
    Vec2 delta;
    float dt;
  };
  std::deque<MoveSample> _moveSamples;
  float _clock = 0;
  float _lastMoveClock = 0;

 private:
  void resizeInner(const Size& size, float oldViewHeight);
  void scrollTo(const Vec2& target, float time, bool attenuated);
  Vec2 percentPosition(float horizontal, float vertical) const;
};

}  // namespace engine::ui
