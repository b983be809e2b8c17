/*
 * Shows a long list by keeping cells only for the indices in view. A layout pass asks the data
 * source for each size and stores running sums in _cellsPositions. Scrolling then looks up the
 * visible range in those sums, recycles cells outside it and asks the data source for the missing
 * ones. _cellsUsed, sorted by index, and _indices describe the same live cells and have to change
 * together, while _cellsFreed queues recycled ones for dequeueCell. Cells first appear with
 * reloadData, which sets _loaded. Touches on top of scrolling add highlighting and taps, and hold
 * a cell in place while something inside it owns the touch.
 */
#include "engine/ui/TableView.h"

#include <algorithm>
#include <new>

#include "engine/base/Log.h"
#include "engine/scene/Events.h"

namespace engine::ext {

TableViewCell* TableViewCell::create() { return createObject<TableViewCell>(); }

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
  auto* table = new (std::nothrow) TableView();
  if (table && table->initWithViewSize(dataSource, viewSize)) {
    table->autorelease();
    return table;
  }
  delete table;
  return nullptr;
}

bool TableView::init() {
  if (!ScrollView::init()) return false;
  setBounceEnabled(true);
  return true;
}

bool TableView::initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize) {
  if (!init()) return false;
  _dataSource = dataSource;
  setContentSize(viewSize);
  return true;
}

// A new direction measures cells along the other axis, so a loaded table recycles its cells and
// starts again instead of moving them.
void TableView::setDirection(Direction direction) {
  if (direction == _direction) return;
  ScrollView::setDirection(direction);
  if (_loaded) reloadData();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
  if (order == _fillOrder) return;
  _fillOrder = order;
  if (_loaded) reloadData();
}

void TableView::setContentSize(const Size& size) {
  ScrollView::setContentSize(size);
  if (_loaded) relayout();
}

// A missing data source or a negative count reads as 0, which keeps the count + 1 entries of
// updateCellPositions a valid size.
ssize_t TableView::cellCount() const {
  if (!_dataSource) return 0;
  return std::max<ssize_t>(0, _dataSource->numberOfCellsInTableView(const_cast<TableView*>(this)));
}

// --- Layout ------------------------------------------------------------------

void TableView::updateCellPositions() {
  ssize_t count = cellCount();
  // Entry i is the near edge of cell i and entry i + 1 its far edge. Sizes 40, 60 and 50 give 0,
  // 40, 100, 150, so the last entry is the length of the list.
  _cellsPositions.assign(static_cast<size_t>(count) + 1, 0.0f);
  for (ssize_t i = 0; i < count; ++i) {
    Size s = _dataSource->tableCellSizeForIndex(this, i);
    // Negative sizes count as 0 so that the edges never decrease, which the binary searches over
    // them depend on.
    float extent = std::max(0.0f, isVertical() ? s.height : s.width);
    _cellsPositions[static_cast<size_t>(i) + 1] = _cellsPositions[static_cast<size_t>(i)] + extent;
  }
}

void TableView::updateContentSize() {
  float total = _cellsPositions.empty() ? 0.0f : _cellsPositions.back();
  Vec2 old = getInnerContainerPosition();
  if (isVertical())
    setInnerContainerSize(Size(_contentSize.width, total));
  else
    setInnerContainerSize(Size(total, _contentSize.height));
  // Bottom-up lists keep their bottom edge where it was.
  if (isVertical() && _fillOrder == VerticalFillOrder::BOTTOM_UP) setInnerContainerPosition(clampToRange(old));
}

// Gives a cell's bottom left corner in the inner container. Since y grows upwards, a top-down list
// is flipped: with edges 0, 40, 100, 150 in a container 150 high, cell 1 sits at 150 - 100 = 50.
// ZERO for an index not laid out is also a real position, so it does not tell the two apart.
Vec2 TableView::offsetFromIndex(ssize_t idx) const {
  if (idx < 0 || static_cast<size_t>(idx) + 1 >= _cellsPositions.size()) return Vec2::ZERO;
  float start = _cellsPositions[static_cast<size_t>(idx)];
  if (!isVertical()) return Vec2(start, 0);
  if (_fillOrder == VerticalFillOrder::BOTTOM_UP) return Vec2(0, start);
  return Vec2(0, getInnerContainerSize().height - _cellsPositions[static_cast<size_t>(idx) + 1]);
}

float TableView::alongList(const Vec2& p) const {
  if (!isVertical()) return p.x;
  if (_fillOrder == VerticalFillOrder::BOTTOM_UP) return p.y;
  return getInnerContainerSize().height - p.y;
}

ssize_t TableView::indexFromOffset(const Vec2& containerPoint) const {
  if (_cellsPositions.size() < 2) return -1;
  float along = alongList(containerPoint);
  if (along < 0 || along >= _cellsPositions.back()) return -1;
  // The first cell whose far edge lies beyond the point.
  auto it = std::upper_bound(_cellsPositions.begin() + 1, _cellsPositions.end(), along);
  // Searching from entry 1 makes the distance the cell index itself. With edges 0, 40, 100, 150, a
  // point at exactly 40 passes the far edge 40 and stops at 100, which is index 1. A cell of size
  // 0 is never hit.
  return static_cast<ssize_t>(it - (_cellsPositions.begin() + 1));
}

void TableView::placeCell(TableViewCell* cell, ssize_t idx) {
  cell->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  cell->setPosition(offsetFromIndex(idx));
  cell->setIdx(idx);
}

void TableView::relayout() {
  // While the edges are new but the cells still stand in their old places, container moves must
  // neither refresh cells nor reach the delegate; this flag holds both back.
  _relayouting = true;
  updateCellPositions();
  updateContentSize();
  _relayouting = false;
  ssize_t count = static_cast<ssize_t>(_cellsPositions.size()) - 1;
  // Loops over a copy because moveCellOutOfSight erases from _cellsUsed.
  for (auto& cell : std::vector<RefPtr<TableViewCell>>(_cellsUsed)) {
    if (cell->getIdx() >= count)
      moveCellOutOfSight(cell.get());
    else
      placeCell(cell.get(), cell->getIdx());
  }
  updateVisibleCells();
}

void TableView::reloadData() {
  // Recycling everything first lets the data source reuse these cells through dequeueCell during
  // the relayout below.
  for (auto& cell : std::vector<RefPtr<TableViewCell>>(_cellsUsed)) moveCellOutOfSight(cell.get());
  _indices.clear();
  _loaded = true;
  relayout();
}

// --- Cells -------------------------------------------------------------------

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
  if (!_indices.count(idx)) return nullptr;
  for (const auto& cell : _cellsUsed)
    if (cell->getIdx() == idx) return cell.get();
  return nullptr;
}

std::vector<TableViewCell*> TableView::getUsedCells() const {
  std::vector<TableViewCell*> out;
  for (const auto& cell : _cellsUsed) out.push_back(cell.get());
  return out;
}

TableViewCell* TableView::dequeueCell() {
  if (_cellsFreed.empty()) return nullptr;
  TableViewCell* cell = _cellsFreed.front().get();
  // The queue may hold the last reference, so the cell is handed to the autorelease pool before it
  // is erased there.
  cell->retain();
  cell->autorelease();
  _cellsFreed.erase(_cellsFreed.begin());
  return cell;
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
  RefPtr<TableViewCell> keep(cell);
  // The delegate call and the erase from _indices both need the index the cell still has, so they
  // come before reset().
  if (_delegate) _delegate->tableCellWillRecycle(this, cell);
  if (cell == _touchedCell.get()) unhighlightTouchedCell();
  auto it = std::find_if(_cellsUsed.begin(), _cellsUsed.end(), [cell](const auto& c) { return c.get() == cell; });
  if (it != _cellsUsed.end()) _cellsUsed.erase(it);
  _indices.erase(cell->getIdx());
  _cellsFreed.push_back(keep);
  cell->reset();
  if (cell->getParent() == getInnerContainer()) getInnerContainer()->removeChild(cell, true);
}

void TableView::updateCellAtIndex(ssize_t idx) {
  if (!_dataSource || idx < 0 || idx >= cellCount()) return;
  if (static_cast<size_t>(idx) + 1 >= _cellsPositions.size()) return;  // not laid out yet: reloadData first
  // The old cell is recycled before the data source is asked, so it may come straight back for the
  // same index.
  if (TableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
  RefPtr<TableViewCell> cell(_dataSource->tableCellAtIndex(this, idx));
  if (!cell) {
    logWarning("table view: the data source gave no cell for index %zd", idx);
    return;
  }
  // A cell given twice, or taken from the queue without dequeueCell.
  auto used = std::find_if(_cellsUsed.begin(), _cellsUsed.end(), [&](const auto& c) { return c == cell; });
  if (used != _cellsUsed.end()) {
    // This must happen before placeCell overwrites the index. A stale entry in _indices would make
    // updateVisibleCells take that index for filled and leave a gap.
    _indices.erase((*used)->getIdx());
    _cellsUsed.erase(used);
  }
  auto freed = std::find_if(_cellsFreed.begin(), _cellsFreed.end(), [&](const auto& c) { return c == cell; });
  if (freed != _cellsFreed.end()) _cellsFreed.erase(freed);

  placeCell(cell.get(), idx);
  if (cell->getParent() != getInnerContainer()) {
    if (cell->getParent()) cell->removeFromParentAndCleanup(false);
    getInnerContainer()->addChild(cell.get());
  }
  auto at = std::lower_bound(_cellsUsed.begin(), _cellsUsed.end(), idx,
                             [](const RefPtr<TableViewCell>& c, ssize_t i) { return c->getIdx() < i; });
  _cellsUsed.insert(at, cell);
  _indices.insert(idx);
}

void TableView::reindexCells() {
  std::sort(_cellsUsed.begin(), _cellsUsed.end(), [](const auto& a, const auto& b) { return a->getIdx() < b->getIdx(); });
  _indices.clear();
  for (const auto& cell : _cellsUsed) _indices.insert(cell->getIdx());
}

// The data source must already count the new item. With cells 3, 4, 5 live, inserting at 4
// renumbers them to 3, 5, 6; index 4 is then missing from _indices, and the relayout asks for it
// if it is in view.
void TableView::insertCellAtIndex(ssize_t idx) {
  if (!_loaded) return;
  ssize_t count = cellCount();
  if (idx < 0 || idx >= count) {
    logWarning("table view: no cell to insert at index %zd of %zd", idx, count);
    return;
  }
  for (auto& cell : _cellsUsed)
    if (cell->getIdx() >= idx) cell->setIdx(cell->getIdx() + 1);
  reindexCells();
  relayout();
}

void TableView::removeCellAtIndex(ssize_t idx) {
  if (!_loaded) return;
  ssize_t count = cellCount();
  // The data source has already dropped the item, so idx may equal count: removing the last of 5
  // items arrives as index 4 with a count of 4.
  if (idx < 0 || idx > count) {
    logWarning("table view: no cell to remove at index %zd of %zd", idx, count + 1);
    return;
  }
  if (TableViewCell* cell = cellAtIndex(idx)) moveCellOutOfSight(cell);
  for (auto& cell : _cellsUsed)
    if (cell->getIdx() > idx) cell->setIdx(cell->getIdx() - 1);
  reindexCells();
  relayout();
}

void TableView::updateVisibleCells() {
  // _updatingCells stops re-entry when a data source or delegate call made from here moves the
  // container.
  if (!_loaded || !_dataSource || _updatingCells || _relayouting) return;
  _updatingCells = true;
  RefPtr<TableView> keep(this);
  ssize_t count = static_cast<ssize_t>(_cellsPositions.size()) - 1;
  // The stretch of the list the view shows.
  Vec2 pos = getInnerContainerPosition();
  float start, extent;
  if (!isVertical()) {
    start = -pos.x;
    extent = _contentSize.width;
  } else if (_fillOrder == VerticalFillOrder::BOTTOM_UP) {
    start = -pos.y;
    extent = _contentSize.height;
  } else {
    // A top-down list starts at the container's top edge. For a container 150 high in a view 60
    // high, y = -90 gives start 0, the head of the list, and y = 0 gives 90, its tail.
    start = getInnerContainerSize().height + pos.y - _contentSize.height;
    extent = _contentSize.height;
  }
  float end = start + extent;
  ssize_t first = 0, last = -1;
  if (count > 0) {
    auto begin = _cellsPositions.begin();
    // First is the first cell whose far edge lies beyond start, last the last one whose near edge
    // lies before end. With edges 0, 40, 100, 150 and a window from 40 to 100 both are 1: cells
    // that only touch the border stay out.
    first = std::upper_bound(begin + 1, begin + 1 + count, start) - (begin + 1);
    last = (std::lower_bound(begin, begin + count, end) - begin) - 1;
  }
  // Cells out of range go first, so that the loop below can reuse them.
  for (auto& cell : std::vector<RefPtr<TableViewCell>>(_cellsUsed))
    if ((cell->getIdx() < first || cell->getIdx() > last) && !holdsTouchSource(cell.get()))
      moveCellOutOfSight(cell.get());
  for (ssize_t i = std::max<ssize_t>(0, first); i <= last && i < count; ++i)
    if (!_indices.count(i)) updateCellAtIndex(i);
  _updatingCells = false;
}

// --- Offsets -----------------------------------------------------------------

void TableView::setContentOffset(const Vec2& offset, bool animated) {
  if (animated)
    setContentOffsetInDuration(offset, kAnimatedOffsetTime);
  else {
    // A scroll still running would otherwise move the container away from the new offset.
    stopAutoScroll();
    setInnerContainerPosition(_bounceEnabled ? offset : clampToRange(offset));
  }
}

void TableView::setContentOffsetInDuration(const Vec2& offset, float duration) {
  Vec2 target = _bounceEnabled ? offset : clampToRange(offset);
  if (duration <= 0) {
    setContentOffset(target, false);
    return;
  }
  startAutoScroll(target, duration, true, AutoScrollKind::BY_CODE);
}

void TableView::onInnerContainerMoved() {
  updateVisibleCells();
  if (_delegate && !_relayouting) _delegate->scrollViewDidScroll(this);
}

// --- Touches -----------------------------------------------------------------

bool TableView::holdsTouchSource(TableViewCell* cell) const {
  // Recycling takes a cell out of the scene, and Widget::onExit would then cancel the touch owned
  // by a widget inside it. Such a cell therefore stays, even out of view, until
  // releaseTouchSource.
  if (!_holdTouchSource || !isTouchFromChild()) return false;
  for (Node* n = getTouchSender(); n; n = n->getParent())
    if (n == cell) return true;
  return false;
}

void TableView::unhighlightTouchedCell() {
  RefPtr<TableViewCell> cell = _touchedCell;
  // Cleared before the callback, so a nested call finds nothing and the delegate hears of it once.
  _touchedCell.reset();
  if (cell && _delegate) _delegate->tableCellUnhighlight(this, cell.get());
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
  if (!ScrollView::onTouchBegan(touch, event)) return false;
  _holdTouchSource = isTouchFromChild();
  unhighlightTouchedCell();
  ssize_t idx = indexFromOffset(getInnerContainer()->convertToNodeSpace(touch->getLocation()));
  if (TableViewCell* cell = cellAtIndex(idx)) {
    _touchedCell = cell;
    if (_delegate) _delegate->tableCellHighlight(this, cell);
  }
  return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
  ScrollView::onTouchMoved(touch, event);
  if (_touchedCell && isTouchMoved()) unhighlightTouchedCell();
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
  RefPtr<TableView> keep(this);
  RefPtr<TableViewCell> cell = _touchedCell;
  // Judged before the scroll view ends the touch, so that nothing done there can change the
  // answer.
  bool tap = cell && !isTouchMoved() && !isTouchHandedOver() && hitTest(touch->getLocation());
  ScrollView::onTouchEnded(touch, event);
  unhighlightTouchedCell();
  releaseTouchSource();
  // The cell may have been recycled meanwhile.
  if (tap && _delegate && cell->getIdx() != TableViewCell::kInvalidIndex) _delegate->tableCellTouched(this, cell.get());
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
  ScrollView::onTouchCancelled(touch, event);
  unhighlightTouchedCell();
  releaseTouchSource();
}

void TableView::releaseTouchSource() {
  if (!_holdTouchSource) return;
  _holdTouchSource = false;
  // The held cell may be far out of view by now, so the visible range is worked out again.
  updateVisibleCells();
}

void TableView::onTouchHandedOver() {
  unhighlightTouchedCell();
  releaseTouchSource();
  ScrollView::onTouchHandedOver();
}

}  // namespace engine::ext
