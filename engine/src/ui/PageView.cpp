/*
 * Shows a row of pages side by side, one view width each, and turns between them by touch or by
 * call. Changes to pages or size set _doLayoutDirty, and doLayout places the pages before drawing,
 * scrolling or handling a press. A drag moves the pages through scrollPages, the release picks a
 * target page, and scrollToPage sets up a glide that update carries out and ends with
 * PAGE_TURNING. The page at _curPageIdx rests at x = 0.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Events.h"

namespace engine::ui {

namespace {
constexpr size_t kMoveSamples = 5;
constexpr float kFlickWindow = 0.1f;
}  // namespace

PageView* PageView::create() { return createObject<PageView>(); }

PageView::PageView() = default;

PageView::~PageView() {
  for (Widget* page : _pages) page->release();
}

bool PageView::init() {
  if (!Widget::init()) return false;
  setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  setClippingEnabled(true);
  setTouchEnabled(true);
  scheduleUpdate();
  return true;
}

void PageView::onEnter() {
  Widget::onEnter();
  // Without update neither the glide nor _clock would advance.
  if (!_updateScheduled) scheduleUpdate();
}

void PageView::setContentSize(const Size& size) {
  Widget::setContentSize(size);
  _doLayoutDirty = true;
}

// --- Pages -------------------------------------------------------------------

void PageView::addPage(Widget* page) { insertPage(page, static_cast<int>(_pages.size())); }

void PageView::insertPage(Widget* page, int index) {
  if (!page) {
    logWarning("page view: a null page is ignored");
    return;
  }
  if (page->getParent()) {
    logWarning("page view: a page that already has a parent is ignored");
    return;
  }
  size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(_pages.size())));
  bool hadPages = !_pages.empty();
  // This reference belongs to _pages, and detachPage or the destructor gives it back.
  page->retain();
  _pages.insert(_pages.begin() + static_cast<ptrdiff_t>(at), page);
  page->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  Node::addChild(page);
  // Keeps the same page current: with index 1 current, inserting at 0 makes it 2.
  if (hadPages && static_cast<ssize_t>(at) <= _curPageIdx) ++_curPageIdx;
  _doLayoutDirty = true;
}

void PageView::removePage(Widget* page) { detachPage(page, true); }

void PageView::detachPage(Widget* page, bool cleanup) {
  auto it = std::find(_pages.begin(), _pages.end(), page);
  if (it == _pages.end()) return;
  ssize_t index = it - _pages.begin();
  _pages.erase(it);
  if (index < _curPageIdx) --_curPageIdx;
  // Taking out the current page makes the one after it current, or the new last one if it was at
  // the end; an empty view gives 0.
  _curPageIdx = std::clamp<ssize_t>(_curPageIdx, 0, std::max<ssize_t>(0, static_cast<ssize_t>(_pages.size()) - 1));
  if (page == _leftBoundaryChild) _leftBoundaryChild = nullptr;
  if (page == _rightBoundaryChild) _rightBoundaryChild = nullptr;
  Node::removeChild(page, cleanup);
  page->release();
  _doLayoutDirty = true;
}

// Routes pages through detachPage, so that _pages and the child list stay in step when a page is
// removed as an ordinary child.
void PageView::removeChild(Node* child, bool cleanup) {
  auto it = std::find(_pages.begin(), _pages.end(), child);
  if (it != _pages.end())
    detachPage(*it, cleanup);
  else
    Node::removeChild(child, cleanup);
}

void PageView::removePageAtIndex(ssize_t index) {
  if (Widget* page = getItem(index)) removePage(page);
}

void PageView::removeAllPages() {
  while (!_pages.empty()) removePage(_pages.back());
  _isAutoScrolling = false;
}

Widget* PageView::getItem(ssize_t index) const {
  if (index < 0 || index >= static_cast<ssize_t>(_pages.size())) return nullptr;
  return _pages[static_cast<size_t>(index)];
}

// --- Layout ------------------------------------------------------------------

void PageView::doLayout() {
  if (!_doLayoutDirty) return;
  updateAllPagesSize();
  updateAllPagesPosition();
  updateBoundaryPages();
  _doLayoutDirty = false;
}

void PageView::updateAllPagesSize() {
  for (Widget* page : _pages) page->setContentSize(_contentSize);
}

void PageView::updateAllPagesPosition() {
  ssize_t count = static_cast<ssize_t>(_pages.size());
  if (count == 0) {
    _curPageIdx = 0;
    return;
  }
  if (_curPageIdx >= count) _curPageIdx = count - 1;
  float width = _contentSize.width;
  // With width 300 and page 1 current, three pages go to -300, 0 and 300.
  for (ssize_t i = 0; i < count; ++i)
    _pages[static_cast<size_t>(i)]->setPosition(Vec2(static_cast<float>(i - _curPageIdx) * width, 0));
}

void PageView::updateBoundaryPages() {
  _leftBoundaryChild = _pages.empty() ? nullptr : _pages.front();
  _rightBoundaryChild = _pages.empty() ? nullptr : _pages.back();
  _leftBoundary = 0;
  _rightBoundary = _contentSize.width;
}

// Shifts the pages by delta.x, shortened so that the ends of the row do not come inside the view.
// Returns false when an end was reached. With width 300 and the last page at 50, its right edge is
// 350, so a move of -80 becomes -50.
bool PageView::scrollPages(Vec2 delta) {
  if (_pages.empty() || !_leftBoundaryChild || !_rightBoundaryChild) return false;
  float dx = delta.x;
  bool free = true;
  if (dx < 0) {
    float right = _rightBoundaryChild->getPositionX() + _rightBoundaryChild->getContentSize().width;
    if (right + dx <= _rightBoundary) {
      dx = _rightBoundary - right;
      free = false;
    }
  } else if (dx > 0) {
    float left = _leftBoundaryChild->getPositionX();
    if (left + dx >= _leftBoundary) {
      dx = _leftBoundary - left;
      free = false;
    }
  }
  if (dx != 0)
    for (Widget* page : _pages) page->setPositionX(page->getPositionX() + dx);
  return free;
}

void PageView::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  doLayout();
  Widget::visit(renderer, parentTransform, parentFlags);
}

// --- Turning -----------------------------------------------------------------

void PageView::setCurrentPageIndex(ssize_t index) {
  if (index < 0 || index >= static_cast<ssize_t>(_pages.size())) return;
  doLayout();
  // Stops a running glide, which would otherwise carry the pages on. Unlike scrollToPage, this
  // jump sends no PAGE_TURNING.
  _isAutoScrolling = false;
  _curPageIdx = index;
  updateAllPagesPosition();
}

void PageView::scrollToPage(ssize_t index, float time) {
  if (index < 0 || index >= static_cast<ssize_t>(_pages.size())) return;
  doLayout();
  _curPageIdx = index;
  float distance = _leftBoundary - _pages[static_cast<size_t>(index)]->getPositionX();
  if (time <= 0) {
    _isAutoScrolling = false;
    updateAllPagesPosition();
    pageTurningEvent();
    return;
  }
  _autoScrollDistance = distance;
  // A page at x = 300 and a time of 0.5 give distance -300, speed 600 and direction LEFT. A page
  // already in place gives 0, and the next update finishes and still sends the event.
  _autoScrollSpeed = std::fabs(distance) / time;
  _autoScrollDirection = distance > 0 ? TouchDirection::RIGHT : TouchDirection::LEFT;
  _isAutoScrolling = true;
}

void PageView::update(float dt) {
  _clock += dt;
  doLayout();
  if (!_isAutoScrolling) return;
  RefPtr<PageView> keep(this);
  float step = _autoScrollSpeed * dt;
  float move = 0;
  bool done = false;
  if (_autoScrollDirection == TouchDirection::LEFT) {
    // The remaining distance is negative here and rises towards zero; when a step would pass it,
    // only the rest is moved. With -10 left and a step of 16 the pages move -10 and stop.
    if (_autoScrollDistance + step >= 0) {
      move = _autoScrollDistance;
      done = true;
    } else {
      _autoScrollDistance += step;
      move = -step;
    }
  } else {
    if (_autoScrollDistance - step <= 0) {
      move = _autoScrollDistance;
      done = true;
    } else {
      _autoScrollDistance -= step;
      move = step;
    }
  }
  scrollPages(Vec2(move, 0));
  if (!done) return;
  // Cleared before the event, so a new scroll started by the handler is not cancelled here.
  _isAutoScrolling = false;
  // Rest exactly on the page.
  updateAllPagesPosition();
  pageTurningEvent();
}

void PageView::pageTurningEvent() {
  if (!_eventCallback) return;
  RefPtr<PageView> keep(this);
  EventCallback cb = _eventCallback;
  cb(this, EventType::PAGE_TURNING);
}

void PageView::setCustomScrollThreshold(float points) {
  _customScrollThreshold = std::max(0.0f, points);
  _usingCustomScrollThreshold = true;
}

float PageView::turnThreshold() const {
  return _usingCustomScrollThreshold ? _customScrollThreshold : _contentSize.width / 2;
}

float PageView::releaseSpeed() const {
  // A finger that rested longer than kFlickWindow before lifting has no speed, so only the
  // distance dragged counts.
  if (_moveSamples.empty() || _clock - _lastMoveClock > kFlickWindow) return 0;
  float distance = 0, time = 0;
  for (const MoveSample& s : _moveSamples) {
    distance += s.dx;
    time += s.dt;
  }
  // Moves within one frame share the same _clock value and can add up to no time; a sixtieth of a
  // second stands in to avoid dividing by zero.
  if (time <= 0) time = 1.0f / 60;
  return distance / time;
}

// --- Touches -----------------------------------------------------------------

bool PageView::isScrollingWithTouch() const {
  // An outer PageView asks its sender this in interceptTouchEvent, so a view nested in it keeps a
  // drag it is already following.
  return currentTouch() && !isTouchHandedOver() && _touchMoved && (!isTouchFromChild() || isChildTouchTaken());
}

void PageView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch, Event* event) {
  // Takes a touch from a child once the finger has moved far enough sideways, so taps and vertical
  // drags stay with the child.
  if (type == TouchEventType::MOVED && currentTouch() == touch && isTouchFromChild() && !isChildTouchTaken() &&
      !isTouchHandedOver() && sender && !sender->isScrollingWithTouch() &&
      std::fabs(touch->getLocation().x - getTouchBeganPosition().x) > _childFocusCancelOffset)
    takeChildTouch();
  followChildTouch(type, sender, touch, event);
}

bool PageView::onTouchBegan(Touch* touch, Event* event) {
  if (!Widget::onTouchBegan(touch, event)) return false;
  handlePressLogic(touch);
  return true;
}

void PageView::onTouchMoved(Touch* touch, Event* event) {
  Widget::onTouchMoved(touch, event);
  if (isTouchHandedOver()) return;
  if (std::fabs(touch->getLocation().x - getTouchBeganPosition().x) > _childFocusCancelOffset) _touchMoved = true;
  // The child still holds the touch, so the pages must not move yet.
  if (isTouchFromChild() && !isChildTouchTaken()) return;
  handleMoveLogic(touch);
}

void PageView::onTouchEnded(Touch* touch, Event* event) {
  Widget::onTouchEnded(touch, event);
  if (!isTouchHandedOver()) handleReleaseLogic(touch);
}

void PageView::onTouchCancelled(Touch* touch, Event* event) {
  Widget::onTouchCancelled(touch, event);
  if (!isTouchHandedOver()) handleReleaseLogic(touch);
}

void PageView::onTouchHandedOver() {
  _moveSamples.clear();
  // The drag so far may have left the pages off their resting places, so they glide back.
  scrollToPage(_curPageIdx);
}

void PageView::handlePressLogic(Touch*) {
  doLayout();
  if (_isAutoScrolling) {
    // Caught mid-glide: the page nearest its resting place is the current one.
    _isAutoScrolling = false;
    // At width 300, pages caught at -200 and 100 make the second one current.
    float best = 0;
    for (size_t i = 0; i < _pages.size(); ++i) {
      float d = std::fabs(_pages[i]->getPositionX() - _leftBoundary);
      if (i == 0 || d < best) {
        best = d;
        _curPageIdx = static_cast<ssize_t>(i);
      }
    }
  }
  _touchMoved = false;
  _moveSamples.clear();
  _lastMoveClock = _clock;
}

void PageView::handleMoveLogic(Touch* touch) {
  float dx = touch->getDelta().x;
  // A still finger adds no sample and leaves _lastMoveClock alone, so the pause lowers the speed
  // of the next sample.
  if (dx == 0) return;
  _touchMoveDirection = dx < 0 ? TouchDirection::LEFT : TouchDirection::RIGHT;
  _moveSamples.push_back({dx, _clock - _lastMoveClock});
  if (_moveSamples.size() > kMoveSamples) _moveSamples.pop_front();
  _lastMoveClock = _clock;
  scrollPages(Vec2(dx, 0));
}

void PageView::handleReleaseLogic(Touch*) {
  if (_pages.empty()) return;
  Widget* current = _pages[static_cast<size_t>(_curPageIdx)];
  float offset = current->getPositionX() - _leftBoundary;
  float speed = releaseSpeed();
  float threshold = turnThreshold();
  ssize_t target = _curPageIdx;
  // A negative offset means the row was pulled left. With the default threshold of 150 at width
  // 300, -160 turns by distance alone, while -40 turns only if the release speed also reaches
  // kFlickSpeed to the left. One drag turns at most one page.
  bool towardsNext = offset < 0 && (-offset > threshold || (_touchMoved && speed <= -kFlickSpeed));
  bool towardsPrevious = offset > 0 && (offset > threshold || (_touchMoved && speed >= kFlickSpeed));
  if (towardsNext && target + 1 < static_cast<ssize_t>(_pages.size())) ++target;
  if (towardsPrevious && target > 0) --target;
  scrollToPage(target);
}

}  // namespace engine::ui
