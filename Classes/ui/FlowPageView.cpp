/*
 * Places the pages around the current one, moves them together under the finger and picks the page
 * to glide to on release. A drag goes through scrollPages, which clamps and rescales;
 * handleReleaseLogic then measures how far the current page has moved and hands a target to
 * scrollToPageAnimation. That method sets the auto-scroll fields of the base class rather than
 * moving the pages itself. _curPageIdx is the anchor for both the layout and the release, so it
 * changes only after pending layout is done.
 */
#include "ui/FlowPageView.h"

#include <cmath>

using namespace engine;

namespace {
constexpr float kGlideTime = 0.2f;
// A drag past the whole neighbour (and this much more) goes on only one page.
constexpr float kFarDragMargin = 20;
// Without snapping, drags shorter than this stay on the page.
constexpr float kDeadZone = 10;
}  // namespace

FlowPageView* FlowPageView::create() { return createObject<FlowPageView>(); }

FlowPageView::~FlowPageView() = default;

bool FlowPageView::init() { return PageView::init(); }

float FlowPageView::centreX() const { return (_contentSize.width - pageSize.width) / 2; }

// --- Layout ------------------------------------------------------------------

void FlowPageView::doLayout() {
  if (!_doLayoutDirty) return;
  // An unset page size takes the view's size once and keeps it from then on.
  if (pageSize.width == 0 && pageSize.height == 0) pageSize = _contentSize;
  updateAllPagesPosition();
  updateAllPagesSize();
  updateBoundaryPages();
  // The scaling reads page positions, so it has to follow updateAllPagesPosition.
  refresh();
  _doLayoutDirty = false;
}

void FlowPageView::updateAllPagesPosition() {
  const ssize_t count = static_cast<ssize_t>(_pages.size());
  if (count == 0) {
    _curPageIdx = 0;
    return;
  }
  // Pages may have been removed since the last layout, so the index is pulled back to the last
  // one.
  if (_curPageIdx >= count) _curPageIdx = count - 1;
  // With a view of 600, pages of 300 and page 1 current, pages 0, 1 and 2 land at x -150, 150 and
  // 450, before pageOffset.
  for (ssize_t i = 0; i < count; ++i)
    _pages[static_cast<size_t>(i)]->setPosition(
        Vec2(static_cast<float>(i - _curPageIdx) * pageSize.width + centreX() + pageOffset.x, pageOffset.y));
}

void FlowPageView::updateAllPagesSize() {
  for (ui::Widget* page : _pages) page->setContentSize(pageSize);
}

void FlowPageView::refresh() {
  const float width = pageSize.width;
  if (width <= 0) return;
  for (ui::Widget* page : _pages) {
    if (page->getChildrenCount() == 0) continue;
    const float distance = std::fabs(page->getPositionX() - centreX());
    // Linear between the two scales: with centerScale 1, farScale 0.8 and width 300, a page 150
    // points off centre gets 0.9.
    const float scale = distance > width ? farScale : centerScale - distance / width * (centerScale - farScale);
    page->getChildren().front()->setScale(scale);
  }
}

// --- Dragging ----------------------------------------------------------------

bool FlowPageView::scrollPages(Vec2 delta) {
  if (_pages.empty() || !_leftBoundaryChild || !_rightBoundaryChild) return false;
  const float c = centreX();
  bool free = true;
  if (delta.x < 0) {
    // The last page may come no further left than the centre.
    const float right = _rightBoundaryChild->getPositionX() + _rightBoundaryChild->getContentSize().width;
    // Adding c makes the limit the centred place: with c 150, a page width of 300 and
    // _rightBoundary 600, a last page at x 200 moved by -100 is cut to -50 and stops at 150.
    if (right + c + delta.x <= _rightBoundary) {
      delta.x = _rightBoundary - c - right;
      free = false;
    }
  } else if (delta.x > 0) {
    const float left = _leftBoundaryChild->getPositionX();
    if (left - c + delta.x >= _leftBoundary) {
      delta.x = _leftBoundary + c - left;
      free = false;
    }
  }
  for (ui::Widget* page : _pages) page->setPositionX(page->getPositionX() + delta.x);
  refresh();
  // False tells the caller that the move was cut at an end, or that there was nothing to move.
  return free;
}

bool FlowPageView::onTouchBegan(Touch* touch, Event* event) { return PageView::onTouchBegan(touch, event); }

// --- Release -----------------------------------------------------------------

void FlowPageView::handleReleaseLogic(Touch*) {
  if (_pages.empty()) return;
  // How far the current page is from where it rests, so that a release
  // without a drag stays where it is.
  const float moved = _pages[static_cast<size_t>(_curPageIdx)]->getPositionX() - centreX() - pageOffset.x;
  scrollToPage(snapToNeighbour ? _snapTarget(moved) : _dragTarget(moved));
}

ssize_t FlowPageView::_snapTarget(float moved) const {
  // For a view of 600 and pages of 300, a turn needs 75 points and the far limit is -320. The far
  // test must come first, since the quarter-page test would also match: on the last page -330
  // stays, while -80 gives page 0.
  const float half = pageSize.width / 2;
  const bool last = _curPageIdx == _lastIndex();
  if (moved <= -(centreX() + half + kFarDragMargin)) return last ? _curPageIdx : _curPageIdx + 1;
  if (moved <= -half / 2) return last ? 0 : _curPageIdx + 1;  // forward from the last page wraps
  if (moved >= half / 2) return _curPageIdx == 0 ? 0 : _curPageIdx - 1;
  return _curPageIdx;
}

ssize_t FlowPageView::_dragTarget(float moved) const {
  const float width = pageSize.width;
  const float half = width / 2;
  if (moved > kDeadZone) {
    // Adding half a page rounds to the nearest count, with at least one page past the dead zone:
    // at width 300, a drag of 200 turns one page and 460 turns two. The forward branch mirrors
    // this.
    const ssize_t pages = std::max<ssize_t>(1, static_cast<ssize_t>(std::floor((half + moved) / width)));
    return _curPageIdx - pages <= 0 ? 0 : _curPageIdx - pages;
  }
  if (moved < -kDeadZone) {
    if (_curPageIdx == _lastIndex()) return _curPageIdx;
    const ssize_t pages = std::max<ssize_t>(1, static_cast<ssize_t>(std::floor(std::fabs(moved - half) / width)));
    return std::min(_lastIndex(), _curPageIdx + pages);
  }
  return _curPageIdx;
}

// --- Gliding -----------------------------------------------------------------

void FlowPageView::scrollToPage(ssize_t index) { scrollToPageAnimation(index, kGlideTime); }

void FlowPageView::scrollToPage(ssize_t index, float time) { scrollToPageAnimation(index, time); }

void FlowPageView::scrollToPageAnimation(ssize_t index, float time) {
  // With no pages _lastIndex is -1, so every index is refused here.
  if (index < 0 || index > _lastIndex()) return;
  // Must run before the index changes; a pending layout done afterwards would put the target page
  // in the centre at once and leave nothing to glide.
  doLayout();
  _curPageIdx = index;
  const float distance = centreX() - _pages[static_cast<size_t>(index)]->getPositionX();
  _autoScrollDistance = distance;
  // 300 points in 0.2 s give 1500 points a second. A time of zero or less covers the distance in a
  // sixtieth of a second, avoiding a division by zero.
  _autoScrollSpeed = time > 0 ? std::fabs(distance) / time : std::fabs(distance) * 60;
  _autoScrollDirection = distance > 0 ? TouchDirection::RIGHT : TouchDirection::LEFT;
  _isAutoScrolling = true;
  // Called as the glide starts, and also when a release stays on the same page.
  if (auto callback = pageChangedCallback) callback(static_cast<int>(index));
}
