/*
 * Shows a window onto a larger inner container and moves that container by finger, by coasting or
 * by code. Touches lead to a press, move or release handler: moves drag the container directly,
 * while a release may start coasting or a bounce back. Timed motion is kept in the single
 * _autoScroll record, which update advances each frame, so a new scroll replaces the running one.
 * Both ways end in setInnerContainerPosition, which raises the scrolling and edge events.
 * Callbacks may drop the view or start another scroll, so code that goes on after an event holds a
 * reference or checks the state again.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionsEase.h"
#include "engine/scene/Events.h"

namespace engine::ui {

namespace {
// Share of a finger move that goes through past an edge while bouncing.
constexpr float kOutOfBoundDamping = 0.5f;
constexpr float kBounceBackDuration = 0.3f;
// Coasting slows down evenly at this rate (points / s^2).
constexpr float kInertiaDeceleration = 3000.0f;
// Release speeds below this, in points per second, end the scroll without coasting.
constexpr float kMinInertiaSpeed = 60.0f;
// With the deceleration above, speeds over 6000 points per second reach this cap.
constexpr float kMaxInertiaDuration = 2.0f;
// Coasting runs past an edge by at most this share of the view before it bounces.
constexpr float kInertiaOvershoot = 0.15f;
// The release speed comes from the last moves; a finger that rested longer
// than this before lifting does not flick.
constexpr size_t kMoveSamples = 5;
constexpr float kFlickWindow = 0.1f;
// Serves both as the shortest duration, which keeps update from dividing by zero, and as the
// remaining share of a scroll that counts as finished.
constexpr float kDoneEpsilon = 1e-4f;
}  // namespace

ScrollView* ScrollView::create() { return createObject<ScrollView>(); }

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

bool ScrollView::init() {
  if (!Widget::init()) return false;
  setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  _innerContainer = Node::create();
  _innerContainer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  // Has to bypass addChild, which would try to put the container inside itself.
  addProtectedChild(_innerContainer, 1);
  setClippingEnabled(true);
  setTouchEnabled(true);
  // Needed even when nothing scrolls by itself, because update also drives the clock used to
  // measure finger speed.
  scheduleUpdate();
  return true;
}

void ScrollView::onEnter() {
  Widget::onEnter();
  // A cleanup on an earlier removal drops the update.
  if (!_updateScheduled) scheduleUpdate();
}

void ScrollView::setDirection(Direction direction) { _direction = direction; }

// --- Inner container ---------------------------------------------------------

void ScrollView::addProtectedChild(Node* child, int localZOrder, int tag) { Node::addChild(child, localZOrder, tag); }

const Size& ScrollView::getInnerContainerSize() const { return _innerContainer->getContentSize(); }
const Vec2& ScrollView::getInnerContainerPosition() const { return _innerContainer->getPosition(); }

// Gives the lowest allowed position; the highest is 0 on both axes. A view of 100 x 200 over a
// container of 100 x 500 gives (0, -300): y = -300 shows the top and y = 0 the bottom. An axis
// where the container fits gives 0 and has no travel.
Vec2 ScrollView::getMinInnerContainerPosition() const {
  const Size& inner = _innerContainer->getContentSize();
  return Vec2(std::min(0.0f, _contentSize.width - inner.width), std::min(0.0f, _contentSize.height - inner.height));
}

void ScrollView::resizeInner(const Size& size, float oldViewHeight) {
  // The container is kept at least as large as the view.
  Size inner(std::max(size.width, _contentSize.width), std::max(size.height, _contentSize.height));
  const Vec2& pos = _innerContainer->getPosition();
  // How far the container's top edge stands above the view's top edge.
  float topOffset = pos.y + _innerContainer->getContentSize().height - oldViewHeight;
  _innerContainer->setContentSize(inner);
  // Keeps the top edge where it was, not the bottom one. With a view height of 200, a container
  // growing from 500 to 600 at y = -300 has topOffset 0 and moves to y = -400, so the top stays in
  // sight.
  setInnerContainerPosition(clampToRange(Vec2(pos.x, _contentSize.height + topOffset - inner.height)));
  // Called here as well because setInnerContainerPosition returns early when the position is
  // unchanged, although the size may be new.
  onInnerContainerMoved();
}

void ScrollView::setInnerContainerSize(const Size& size) { resizeInner(size, _contentSize.height); }

void ScrollView::setContentSize(const Size& size) {
  // Read before the widget takes the new size, since resizeInner needs the old height to find the
  // top offset.
  float oldViewHeight = _contentSize.height;
  Widget::setContentSize(size);
  if (_innerContainer) resizeInner(_innerContainer->getContentSize(), oldViewHeight);
}

// Does not clamp, because dragging and bouncing pass positions beyond the edges on purpose;
// callers that need the range use clampToRange first.
void ScrollView::setInnerContainerPosition(const Vec2& position) {
  Vec2 old = _innerContainer->getPosition();
  if (old == position) return;
  RefPtr<ScrollView> keep(this);
  _innerContainer->setPosition(position);
  raiseEvent(EventType::SCROLLING);
  // Read after the SCROLLING callback, so a resize made there counts.
  Vec2 min = getMinInnerContainerPosition();
  if (scrollsVertically()) {
    // Edge events fire on arrival only. With min.y = -300, moving from -290 to -300 raises
    // SCROLL_TO_TOP, and going on to -310 does not raise it again.
    if (old.y > min.y && position.y <= min.y) raiseEvent(EventType::SCROLL_TO_TOP);
    if (old.y < 0 && position.y >= 0) raiseEvent(EventType::SCROLL_TO_BOTTOM);
  }
  if (scrollsHorizontally()) {
    if (old.x < 0 && position.x >= 0) raiseEvent(EventType::SCROLL_TO_LEFT);
    if (old.x > min.x && position.x <= min.x) raiseEvent(EventType::SCROLL_TO_RIGHT);
  }
  onInnerContainerMoved();
}

Vec2 ScrollView::clampToRange(const Vec2& p) const {
  Vec2 min = getMinInnerContainerPosition();
  return Vec2(clampf(p.x, min.x, 0), clampf(p.y, min.y, 0));
}

bool ScrollView::isOutOfRange() const { return clampToRange(getInnerContainerPosition()) != getInnerContainerPosition(); }

// --- Children ----------------------------------------------------------------

void ScrollView::addChild(Node* child) { _innerContainer->addChild(child); }
// Callers' nodes live in the inner container and so move with it; the lookups and removals below
// go there too.
void ScrollView::addChild(Node* child, int z) { _innerContainer->addChild(child, z); }
void ScrollView::addChild(Node* child, int z, int tag) { _innerContainer->addChild(child, z, tag); }
void ScrollView::addChild(Node* child, int z, const std::string& name) { _innerContainer->addChild(child, z, name); }

void ScrollView::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  // The view's own nodes leave through the node itself.
  if (child->getParent() == this)
    Node::removeChild(child, cleanup);
  else
    _innerContainer->removeChild(child, cleanup);
}

// Empties the inner container but leaves the container itself and the protected children in place.
void ScrollView::removeAllChildren() { _innerContainer->removeAllChildren(); }
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _innerContainer->removeAllChildrenWithCleanup(cleanup); }
const std::vector<Node*>& ScrollView::getChildren() const { return _innerContainer->getChildren(); }
size_t ScrollView::getChildrenCount() const { return _innerContainer->getChildrenCount(); }
Node* ScrollView::getChildByTag(int tag) const { return _innerContainer->getChildByTag(tag); }
Node* ScrollView::getChildByName(const std::string& name) const { return _innerContainer->getChildByName(name); }
void ScrollView::removeChildByTag(int tag, bool cleanup) { _innerContainer->removeChildByTag(tag, cleanup); }
void ScrollView::removeChildByName(const std::string& name, bool cleanup) {
  _innerContainer->removeChildByName(name, cleanup);
}

// --- Scrolling by code -------------------------------------------------------

Vec2 ScrollView::percentPosition(float horizontal, float vertical) const {
  // Vertical percent counts from the top, where y is lowest, hence 1 - v. With min.y = -300, 25
  // percent gives -225. Values outside 0 to 100 are clamped.
  Vec2 min = getMinInnerContainerPosition();
  float h = clampf(horizontal, 0, 100) / 100, v = clampf(vertical, 0, 100) / 100;
  return Vec2(min.x * h, min.y * (1 - v));
}

void ScrollView::scrollTo(const Vec2& target, float time, bool attenuated) {
  Vec2 t = clampToRange(target);
  if (time <= 0) {
    // Without this, the next update would pull the container back onto the path of the running
    // scroll.
    stopAutoScroll();
    setInnerContainerPosition(t);
    return;
  }
  startAutoScroll(t, time, attenuated, AutoScrollKind::BY_CODE);
}

// Moves along one axis by passing the current position for the other, as do the other single-edge
// calls.
void ScrollView::scrollToTop(float time, bool a) {
  scrollTo(Vec2(getInnerContainerPosition().x, getMinInnerContainerPosition().y), time, a);
}
void ScrollView::scrollToBottom(float time, bool a) { scrollTo(Vec2(getInnerContainerPosition().x, 0), time, a); }
void ScrollView::scrollToLeft(float time, bool a) { scrollTo(Vec2(0, getInnerContainerPosition().y), time, a); }
void ScrollView::scrollToRight(float time, bool a) {
  scrollTo(Vec2(getMinInnerContainerPosition().x, getInnerContainerPosition().y), time, a);
}
void ScrollView::scrollToTopLeft(float time, bool a) { scrollTo(percentPosition(0, 0), time, a); }
void ScrollView::scrollToTopRight(float time, bool a) { scrollTo(percentPosition(100, 0), time, a); }
void ScrollView::scrollToBottomLeft(float time, bool a) { scrollTo(percentPosition(0, 100), time, a); }
void ScrollView::scrollToBottomRight(float time, bool a) { scrollTo(percentPosition(100, 100), time, a); }

void ScrollView::scrollToPercentVertical(float percent, float time, bool a) {
  scrollTo(Vec2(getInnerContainerPosition().x, percentPosition(0, percent).y), time, a);
}
void ScrollView::scrollToPercentHorizontal(float percent, float time, bool a) {
  scrollTo(Vec2(percentPosition(percent, 0).x, getInnerContainerPosition().y), time, a);
}
void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float time, bool a) {
  scrollTo(percentPosition(percent.x, percent.y), time, a);
}

void ScrollView::jumpToTop() { scrollToTop(0, false); }
void ScrollView::jumpToBottom() { scrollToBottom(0, false); }
void ScrollView::jumpToLeft() { scrollToLeft(0, false); }
void ScrollView::jumpToRight() { scrollToRight(0, false); }
void ScrollView::jumpToTopLeft() { scrollToTopLeft(0, false); }
void ScrollView::jumpToTopRight() { scrollToTopRight(0, false); }
void ScrollView::jumpToBottomLeft() { scrollToBottomLeft(0, false); }
void ScrollView::jumpToBottomRight() { scrollToBottomRight(0, false); }
void ScrollView::jumpToPercentVertical(float percent) { scrollToPercentVertical(percent, 0, false); }
void ScrollView::jumpToPercentHorizontal(float percent) { scrollToPercentHorizontal(percent, 0, false); }
void ScrollView::jumpToPercentBothDirection(const Vec2& percent) { scrollToPercentBothDirection(percent, 0, false); }

// Reverses percentPosition: with min = -300 and y = -225 the result is 25. While the container is
// pulled past an edge the value leaves 0 to 100, for example -10 at y = -330. Without travel it is
// 0, which also avoids a division by zero.
float ScrollView::getScrolledPercentVertical() const {
  float min = getMinInnerContainerPosition().y;
  if (min >= 0) return 0;
  return (min - getInnerContainerPosition().y) / min * 100;
}

float ScrollView::getScrolledPercentHorizontal() const {
  float min = getMinInnerContainerPosition().x;
  if (min >= 0) return 0;
  return getInnerContainerPosition().x / min * 100;
}

Vec2 ScrollView::getScrolledPercentBothDirection() const {
  return Vec2(getScrolledPercentHorizontal(), getScrolledPercentVertical());
}

// --- Auto scrolling ----------------------------------------------------------

void ScrollView::startAutoScroll(const Vec2& target, float time, bool attenuated, AutoScrollKind kind) {
  _autoScroll.active = true;
  // Starts from the present position, so replacing a scroll midway causes no jump.
  _autoScroll.start = getInnerContainerPosition();
  _autoScroll.target = target;
  _autoScroll.duration = std::max(time, kDoneEpsilon);
  _autoScroll.elapsed = 0;
  _autoScroll.attenuated = attenuated;
  _autoScroll.kind = kind;
}

// Leaves the container where it is and raises no event.
void ScrollView::stopAutoScroll() { _autoScroll.active = false; }

// Returns the container to the nearest position in range, or just ends the scroll if it is already
// there. The side is read from the target: at y = -330 with a minimum of -300, the target is above
// the position, so BOUNCE_TOP is raised.
void ScrollView::startBounceBack() {
  Vec2 pos = getInnerContainerPosition();
  Vec2 target = clampToRange(pos);
  if (target == pos) {
    endScrolling();
    return;
  }
  RefPtr<ScrollView> keep(this);
  if (pos.y < target.y) raiseEvent(EventType::BOUNCE_TOP);
  if (pos.y > target.y) raiseEvent(EventType::BOUNCE_BOTTOM);
  if (pos.x > target.x) raiseEvent(EventType::BOUNCE_LEFT);
  if (pos.x < target.x) raiseEvent(EventType::BOUNCE_RIGHT);
  startAutoScroll(target, kBounceBackDuration, true, AutoScrollKind::BOUNCE_BACK);
}

void ScrollView::startInertia(const Vec2& velocity) {
  float speed = velocity.length();
  // A release at 1500 points per second coasts for 0.5 s and covers 1500 x 0.5 / 2 = 375 points.
  float time = std::min(speed / kInertiaDeceleration, kMaxInertiaDuration);
  // Even deceleration: the distance covered is half of speed x time.
  Vec2 pos = getInnerContainerPosition();
  Vec2 target = pos + velocity * (time / 2);
  Vec2 min = getMinInnerContainerPosition();
  float slackX = _bounceEnabled ? _contentSize.width * kInertiaOvershoot : 0;
  float slackY = _bounceEnabled ? _contentSize.height * kInertiaOvershoot : 0;
  Vec2 clamped(clampf(target.x, min.x - slackX, slackX), clampf(target.y, min.y - slackY, slackY));
  float full = (target - pos).length(), part = (clamped - pos).length();
  // At a fixed deceleration, time grows with the square root of distance. If an edge cuts 375
  // points to a quarter, the 0.5 s become 0.25 s.
  if (full > 0 && part < full) time *= std::sqrt(part / full);
  // Nothing to travel, for instance when flicking against an edge with bouncing off.
  if (part <= 0 || time <= 0) {
    endScrolling();
    return;
  }
  startAutoScroll(clamped, time, true, AutoScrollKind::INERTIA);
}

// _scrolling is set by a finger move, so a scroll started by code from rest ends without
// SCROLLING_ENDED. The flag is cleared before the event, so a callback that leads back here does
// not raise it twice.
void ScrollView::endScrolling() {
  if (!_scrolling) return;
  _scrolling = false;
  raiseEvent(EventType::SCROLLING_ENDED);
}

void ScrollView::update(float dt) {
  // Advances before the early return, because touch handling reads the clock while no auto scroll
  // runs.
  _clock += dt;
  if (!_autoScroll.active) return;
  RefPtr<ScrollView> keep(this);
  _autoScroll.elapsed += dt;
  float t = std::min(1.0f, _autoScroll.elapsed / _autoScroll.duration);
  if (t >= 1 - kDoneEpsilon) t = 1;
  // Coasting and bouncing use the quadratic curve, which is motion under even deceleration and so
  // starts at the speed startInertia assumed. Scrolls by code use the cubic one.
  float f = t;
  if (_autoScroll.attenuated)
    f = _autoScroll.kind == AutoScrollKind::BY_CODE ? tween::cubicEaseOut(t) : tween::quadEaseOut(t);
  // Copied first, since callbacks raised by the move can start another scroll and overwrite the
  // record.
  AutoScrollKind kind = _autoScroll.kind;
  Vec2 target = _autoScroll.target;
  // The last step uses the target itself, so rounding cannot leave the container slightly off the
  // edge.
  setInnerContainerPosition(t >= 1 ? target : _autoScroll.start + (target - _autoScroll.start) * f);
  // A callback that stopped the scroll during the move leaves nothing to finish.
  if (t < 1 || !_autoScroll.active) return;
  // Cleared before the event, so that a true value afterwards can only come from a scroll the
  // callback started.
  _autoScroll.active = false;
  raiseEvent(EventType::AUTOSCROLL_ENDED);
  if (_autoScroll.active) return;  // the callback started another scroll
  if (kind == AutoScrollKind::INERTIA && isOutOfRange())
    startBounceBack();
  else
    endScrolling();
}

// --- Touches -----------------------------------------------------------------

bool ScrollView::isScrollingWithTouch() const {
  // Tells an outer scroller whether this view is already using the touch; interceptTouchEvent asks
  // its sender this before taking the touch away.
  return currentTouch() && !isTouchHandedOver() && _touchMoved && (!isTouchFromChild() || isChildTouchTaken());
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch, Event* event) {
  if (type == TouchEventType::MOVED && currentTouch() == touch && isTouchFromChild() && !isChildTouchTaken() &&
      !isTouchHandedOver() && sender && !sender->isScrollingWithTouch()) {
    // Only axes this view can scroll count, and the offset must be exceeded: at an offset of 5, a
    // move of exactly 5 leaves the touch with the child.
    Vec2 d = touch->getLocation() - getTouchBeganPosition();
    bool past = false;
    if (scrollsHorizontally() && std::fabs(d.x) > _childFocusCancelOffset) past = true;
    if (scrollsVertically() && std::fabs(d.y) > _childFocusCancelOffset) past = true;
    if (past) takeChildTouch();
  }
  // Comes last, so it sees the outcome of the check on the same move.
  followChildTouch(type, sender, touch, event);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
  if (!Widget::onTouchBegan(touch, event)) return false;
  handlePressLogic(touch);
  return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
  Widget::onTouchMoved(touch, event);
  if (isTouchHandedOver()) return;
  // Measured from where the touch began, not from the last move. Once set, _touchMoved holds until
  // the next press, even if the finger returns.
  Vec2 d = touch->getLocation() - getTouchBeganPosition();
  if ((scrollsHorizontally() && std::fabs(d.x) > _childFocusCancelOffset) ||
      (scrollsVertically() && std::fabs(d.y) > _childFocusCancelOffset))
    _touchMoved = true;
  // A touch passed on by a child moves the view once the view has taken it.
  if (isTouchFromChild() && !isChildTouchTaken()) return;
  handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
  Widget::onTouchEnded(touch, event);
  if (!isTouchHandedOver()) handleReleaseLogic(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
  Widget::onTouchCancelled(touch, event);
  // A cancelled touch is settled like a release, so a view left beyond an edge still bounces back.
  if (!isTouchHandedOver()) handleReleaseLogic(touch);
}

void ScrollView::onTouchHandedOver() {
  // An outer scroller took the touch: let go without coasting.
  _moveSamples.clear();
  if (_bounceEnabled && isOutOfRange())
    startBounceBack();
  else
    endScrolling();
}

void ScrollView::handlePressLogic(Touch*) {
  // A press catches a moving view: the motion stops, and a finger scroll still coasting or
  // bouncing gets its SCROLLING_ENDED before the new touch is set up.
  stopAutoScroll();
  endScrolling();
  _touchMoved = false;
  _moveSamples.clear();
  // Makes the first move sample count its time from the press.
  _lastMoveClock = _clock;
}

void ScrollView::handleMoveLogic(Touch* touch) {
  Vec2 delta = touch->getDelta();
  if (!scrollsHorizontally()) delta.x = 0;
  if (!scrollsVertically()) delta.y = 0;
  if (delta.isZero()) return;
  RefPtr<ScrollView> keep(this);
  // Stores the time since the previous move along with the distance, so the kept samples form an
  // unbroken stretch. Moves on a locked axis were zeroed above and do not add speed.
  _moveSamples.push_back({delta, _clock - _lastMoveClock});
  if (_moveSamples.size() > kMoveSamples) _moveSamples.pop_front();
  _lastMoveClock = _clock;
  if (!_scrolling) {
    _scrolling = true;
    // Raised before the drag, so listeners get SCROLLING_BEGAN ahead of the first SCROLLING.
    raiseEvent(EventType::SCROLLING_BEGAN);
  }
  dragInnerContainer(delta);
}

void ScrollView::handleReleaseLogic(Touch*) {
  // Bouncing back takes priority over coasting, whatever the release speed.
  if (_bounceEnabled && isOutOfRange()) {
    startBounceBack();
    return;
  }
  Vec2 v = releaseVelocity();
  if (_scrolling && _inertiaScrollEnabled && v.length() >= kMinInertiaSpeed) {
    startInertia(v);
    return;
  }
  endScrolling();
}

// Averages over the kept samples: moves of 10, 20 and 30 points, one per 1/60 s frame, give 60 /
// 0.05 = 1200 points per second. The clock advances in update, so moves within one frame add
// distance but no time.
Vec2 ScrollView::releaseVelocity() const {
  if (_moveSamples.empty() || _clock - _lastMoveClock > kFlickWindow) return Vec2::ZERO;
  Vec2 distance;
  float time = 0;
  for (const MoveSample& s : _moveSamples) {
    distance += s.delta;
    time += s.dt;
  }
  // Moves within one frame: count one frame for them.
  if (time <= 0) time = 1.0f / 60;
  return distance / time;
}

void ScrollView::dragInnerContainer(const Vec2& delta) {
  Vec2 pos = getInnerContainerPosition();
  Vec2 min = getMinInnerContainerPosition();
  // Damps only the part of a move that lies beyond the edge. With lo = -300, a move of -30 from
  // -290 reaches -320 undamped; the 20 points past the edge are halved, giving -310. From a
  // position already outside, the whole outward move is halved, while moves back towards the range
  // pass in full.
  auto axis = [this](float cur, float d, float lo, float hi) {
    float next = cur + d;
    if (!_bounceEnabled) return clampf(next, lo, hi);
    if (d > 0 && next > hi) {
      float base = std::max(cur, hi);
      return base + (next - base) * kOutOfBoundDamping;
    }
    if (d < 0 && next < lo) {
      float base = std::min(cur, lo);
      return base + (next - base) * kOutOfBoundDamping;
    }
    return next;
  };
  setInnerContainerPosition(Vec2(axis(pos.x, delta.x, min.x, 0), axis(pos.y, delta.y, min.y, 0)));
}

void ScrollView::raiseEvent(EventType type) {
  if (!_eventCallback) return;
  RefPtr<ScrollView> keep(this);
  // Calls a copy, so a callback may replace or clear _eventCallback without destroying the
  // function that is running.
  EventCallback cb = _eventCallback;
  cb(this, type);
}

}  // namespace engine::ui
