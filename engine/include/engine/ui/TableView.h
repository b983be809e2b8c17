#pragma once
// A list of cells in a scroll view, asked for from a data source one index at
// a time. Only the cells that show exist: a cell that scrolls out of the view
// goes to a reuse queue (the delegate hears tableCellWillRecycle first) and the
// data source takes cells back from it with dequeueCell().
//
//     Size cellSizeForTable(TableView*) override { return {640, 130}; }
//     ssize_t numberOfCellsInTableView(TableView*) override { return count; }
//     TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
//       TableViewCell* cell = table->dequeueCell();
//       if (!cell) cell = TableViewCell::create();
//       cell->removeAllChildren();
//       ...  // fill it for idx
//       return cell;
//     }
//
// A vertical table (any direction but HORIZONTAL) puts index 0 at the top
// (TOP_DOWN, the default) or at the bottom (BOTTOM_UP); a horizontal one at
// the left. Cells stand by their bottom-left corner (their anchor is set
// there). The content offset is the inner container's position: (0, 0) shows
// its bottom-left corner, minContainerOffset() its top-right one. The node's
// content size is the view size. Nothing is asked of the data source before
// the first reloadData().
//
// A tap on a cell (the finger did not travel past the child-focus cancel
// offset and lifted inside the view) calls tableCellTouched; the touched cell
// is highlighted while the finger rests on it.

#include <sys/types.h>

#include <set>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ext {

class TableView;

class TableViewCell : public Node {
 public:
  static constexpr ssize_t kInvalidIndex = -1;
  static TableViewCell* create();
  ssize_t getIdx() const { return _idx; }
  void setIdx(ssize_t idx) { _idx = idx; }
  // Called when the cell goes to the reuse queue.
  virtual void reset() { _idx = kInvalidIndex; }

 private:
  ssize_t _idx = kInvalidIndex;
};

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  // The size of one cell; the same for all unless overridden.
  virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) { return cellSizeForTable(table); }
  virtual Size cellSizeForTable(TableView* table) { return Size::ZERO; }
  virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
  virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate {
 public:
  virtual ~TableViewDelegate() = default;
  virtual void tableCellTouched(TableView* table, TableViewCell* cell) {}
  virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {}
  virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {}
  virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {}
  // After every move of the content.
  virtual void scrollViewDidScroll(TableView* table) {}
};

class TableView : public ui::ScrollView {
 public:
  enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };
  static constexpr float kAnimatedOffsetTime = 0.15f;

  // The data source is not retained (it usually owns the table).
  static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
  bool initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize);
  bool init() override;

  void setDataSource(TableViewDataSource* source) { _dataSource = source; }
  TableViewDataSource* getDataSource() const { return _dataSource; }
  // Not retained.
  void setDelegate(TableViewDelegate* delegate) { _delegate = delegate; }
  TableViewDelegate* getDelegate() const { return _delegate; }

  void setDirection(Direction direction) override;
  void setVerticalFillOrder(VerticalFillOrder order);
  VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }
  void setContentSize(const Size& size) override;
  void setViewSize(const Size& size) { setContentSize(size); }
  const Size& getViewSize() const { return getContentSize(); }
  Node* getContainer() const { return getInnerContainer(); }

  // Asks the data source again for the count, the sizes and the cells that show.
  void reloadData();
  // The cell that shows for the index; null when it does not exist.
  TableViewCell* cellAtIndex(ssize_t idx) const;
  // A cell from the reuse queue (autoreleased), or null when it is empty.
  TableViewCell* dequeueCell();
  // Asks the data source for the cell of the index again.
  void updateCellAtIndex(ssize_t idx);
  // The data source already counts the new cell / no longer counts the removed one.
  void insertCellAtIndex(ssize_t idx);
  void removeCellAtIndex(ssize_t idx);
  // The cells that exist, by index.
  std::vector<TableViewCell*> getUsedCells() const;

  // Past the edges only when bouncing. animated: a short eased scroll.
  void setContentOffset(const Vec2& offset, bool animated = false);
  void setContentOffsetInDuration(const Vec2& offset, float duration);
  Vec2 getContentOffset() const { return getInnerContainerPosition(); }
  Vec2 minContainerOffset() const { return getMinInnerContainerPosition(); }
  Vec2 maxContainerOffset() const { return getMaxInnerContainerPosition(); }
  void setBounceable(bool bounceable) { setBounceEnabled(bounceable); }
  bool isBounceable() const { return isBounceEnabled(); }
  // Where a cell of the index stands in the container.
  Vec2 offsetFromIndex(ssize_t idx) const;
  // The index of the cell under a point of the container; -1 outside the cells.
  ssize_t indexFromOffset(const Vec2& containerPoint) const;
  // The cell the finger is resting on; null once the touch moved.
  TableViewCell* getTouchedCell() const { return _touchedCell.get(); }

  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;

 protected:
  void onInnerContainerMoved() override;
  void onTouchHandedOver() override;

 private:
  bool isVertical() const { return _direction != Direction::HORIZONTAL; }
  ssize_t cellCount() const;
  // Distance along the list (from index 0's edge) of a container point.
  float alongList(const Vec2& containerPoint) const;
  void updateCellPositions();
  void updateContentSize();
  void relayout();
  void updateVisibleCells();
  void placeCell(TableViewCell* cell, ssize_t idx);
  void moveCellOutOfSight(TableViewCell* cell);
  void reindexCells();
  void unhighlightTouchedCell();
  // Whether the cell holds the widget a touch the table follows came from.
  bool holdsTouchSource(TableViewCell* cell) const;
  void releaseTouchSource();

  TableViewDataSource* _dataSource = nullptr;
  TableViewDelegate* _delegate = nullptr;
  VerticalFillOrder _fillOrder = VerticalFillOrder::TOP_DOWN;
  std::vector<float> _cellsPositions;  // count + 1 edges along the list
  std::vector<RefPtr<TableViewCell>> _cellsUsed;  // sorted by index
  std::vector<RefPtr<TableViewCell>> _cellsFreed;
  std::set<ssize_t> _indices;
  RefPtr<TableViewCell> _touchedCell;
  bool _loaded = false;
  bool _updatingCells = false;
  bool _relayouting = false;
  // A cell holding the widget the current touch came from stays until the
  // touch ends, even out of view: removing it would end the touch.
  bool _holdTouchSource = false;
};

}  // namespace engine::ext
