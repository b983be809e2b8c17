/*
 * Fills a scroll view or a table view with numbered item cells and passes the tapped one to
 * itemCallback. The owner sets the paths, margin, direction and categoryConfig first, then calls
 * reloadData, which makes the cells, places them with _relayout and starts the hint. A cell's
 * touch comes back through _itemSelected, which drops swipes and hidden cells before it moves the
 * highlight. Each cell's recordIndex points into itemRecords, where entry 0 is categoryConfig and
 * insertOthers appends further categories. In table mode the rows are built on demand by
 * tableCellAtIndex instead.
 */
#include "scenes/ItemScrollView.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "scenes/ScrollListHelp.h"

using namespace engine;

namespace {
// Cells stand a little above the list's middle.
constexpr float kCellRaise = 10.0f;
constexpr float kVerticalCellShift = 1.0f;
// The scroll hints.
constexpr float kHintDelay = 0.1f;
constexpr float kHintPercent = 20.0f;
constexpr float kHintSeconds = 1.0f;
constexpr float kHintBackSeconds = 0.1f;
constexpr float kVerticalHintPercent = 50.0f;
constexpr float kVerticalHintJump = 0.1f;
constexpr float kVerticalHintDelay = 0.2f;
constexpr float kVerticalHintBack = 0.5f;
// A table row's item stands here.
const Vec2 kRowItemPosition(85, 60);
// Table paging.
constexpr float kTablePageAcross = 500.0f;
constexpr float kTablePageSeconds = 0.5f;

// Prefix "item_" and number 7 give "item_7.png"; the number is not padded.
std::string numbered(const std::string& prefix, int number) { return prefix + std::to_string(number) + ".png"; }
}  // namespace

ItemScrollView* ItemScrollView::createWithSize(const Size& size, bool tableMode) {
  return createObject<ItemScrollView>(size, tableMode);
}

// Builds just one of the two views, so the pointer to the other stays null and tableMode must be
// checked before either is used. The mode is fixed from here on.
bool ItemScrollView::init(const Size& size, bool table) {
  if (!Layer::init()) return false;
  categoryConfig = DecorateConfigData();
  itemCallback = nullptr;
  tableMode = table;
  if (!tableMode) {
    scrollView = ExpandScrollView::create();
    if (!scrollView) return false;
    scrollView->setContentSize(size);
    scrollView->setPosition(Vec2::ZERO);
    scrollView->setDirection(ui::ScrollView::Direction::VERTICAL);
    scrollView->setScrollBarEnabled(false);
    addChild(scrollView);
    percent = 0;
  } else {
    tableView = ext::TableView::create(this, size);
    if (!tableView) return false;
    addChild(tableView);
    tableView->setVerticalFillOrder(ext::TableView::VerticalFillOrder::TOP_DOWN);
    tableView->setDirection(ui::ScrollView::Direction::VERTICAL);
    tableView->setDelegate(this);
    tableView->setSwallowTouches(true);
  }
  setContentSize(size);
  // Claims every touch without swallowing it, so its phases reach the list.
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

// The view of the current mode as their common base, for calls that both kinds understand.
ui::ScrollView* ItemScrollView::_view() const {
  return tableMode ? static_cast<ui::ScrollView*>(tableView) : static_cast<ui::ScrollView*>(scrollView);
}

// Keeps the list's own direction and the view's in step: cell order and placing read the first,
// the inner size and the hint read the second.
void ItemScrollView::setDirection(int value) {
  direction = value == Horizontal ? Horizontal : Vertical;
  _view()->setDirection(direction == Horizontal ? ui::ScrollView::Direction::HORIZONTAL
                                                : ui::ScrollView::Direction::VERTICAL);
}

// --- Filling ----------------------------------------------------------

ItemCell* ItemScrollView::_makeCell(const std::string& iconPath, int number, int recordIndex) {
  // The tag carries the item number, which _itemSelected later reports. A null cell is left for
  // the callers to skip.
  ItemCell* cell = ItemCell::create(cellBackgroundPath, cellHighlightPath, cellFramePath, iconPath, "", 0);
  if (!cell) return nullptr;
  cell->kind = 0;
  cell->setTag(number);
  cell->recordIndex = recordIndex;
  // The cell calls back through a plain pointer to this list, so a cell must not be touched after
  // the list is gone.
  cell->selectCallback = [this](ItemCell* c) { _itemSelected(c); };
  return cell;
}

void ItemScrollView::reloadData(bool) {
  // Dropped before the cells go, since selectedCell is a plain pointer and would otherwise outlive
  // its cell.
  selectedCell = nullptr;
  itemRecords.clear();
  // Record 0 must be this category, because the cells made below carry recordIndex 0.
  itemRecords.push_back(categoryConfig);
  if (tableMode) {
    tableView->reloadData();
    return;
  }
  scrollView->removeAllChildren();
  cellList.clear();
  // Made on the first fill only and added to the list itself, so removing the scroll view's
  // children leaves it in place. An empty sprite stands in when there is no picture, because the
  // hint positions it without a null check.
  if (!background) {
    background = backgroundPath.empty() ? Sprite::create() : Sprite::create(backgroundPath);
    if (!background) background = Sprite::create();
    addChild(background, -1);
  }
  const int count = std::max(0, categoryConfig.totalCount);
  for (int i = 0; i < count; ++i) {
    // Vertical cells are placed from the bottom up, so they are made in reverse to put the first
    // item on top. With beginIndex 1 and totalCount 5 the numbers run 5, 4, 3, 2, 1 upwards; a
    // horizontal list runs 1 to 5 from the left.
    const int n = direction == Horizontal ? i : count - 1 - i;
    const int number = n + categoryConfig.beginIndex;
    if (ItemCell* cell = _makeCell(numbered(iconPrefix, number), number, 0)) {
      cellList.push_back(cell);
      scrollView->addChild(cell);
    }
  }
  _relayout();
  _playScrollHint();
}

void ItemScrollView::insertOthers(const DecorateConfigData& record, bool, bool front) {
  if (tableMode) {
    tableView->reloadData();
    return;
  }
  itemRecords.push_back(record);
  // The index of the record just added, so that a tap on these cells reports their own category.
  const int recordIndex = static_cast<int>(itemRecords.size()) - 1;
  const int count = std::max(0, record.totalCount);
  for (int i = 0; i < count; ++i) {
    const int n = direction == Horizontal ? i : count - 1 - i;
    const int number = n + record.beginIndex;
    // Further categories take their icons from a folder under iconPrefix named after the record.
    ItemCell* cell = _makeCell(numbered(iconPrefix + record.name + "/", number), number, recordIndex);
    if (!cell) continue;
    scrollView->addChild(cell);
    if (front) {
      cellList.insert(cellList.begin(), cell);
    } else {
      cellList.push_back(cell);
    }
  }
  _relayout();
}

// Places the cells in cellList order, each centre one margin and two half sizes after the last.
// With margin 10 and cells 100 wide the centres lie at 10 + 50 = 60, then 60 + 10 + 50 + 50 = 170.
// It starts from zero each time, so it can be run again after an insertion.
void ItemScrollView::_relayout() {
  const Size list = getContentSize();
  const Size view = scrollView->getContentSize();
  Vec2 previous;
  Size previousSize;
  for (ItemCell* cell : cellList) {
    const Size size = cell->getContentSize();
    if (direction == Horizontal) {
      previous = Vec2(previous.x + margin + previousSize.width / 2 + size.width / 2, list.height / 2 + kCellRaise);
    } else {
      previous = Vec2(list.width / 2 + kVerticalCellShift,
                      previous.y + margin + previousSize.height / 2 + size.height / 2);
    }
    cell->setPosition(previous);
    previousSize = size;
  }
  // No cells: nothing to scroll.
  if (cellList.empty()) {
    scrollView->setInnerContainerSize(view);
    return;
  }
  const bool across = scrollView->getDirection() == ui::ScrollView::Direction::HORIZONTAL;
  // For the two cells above, a horizontal list becomes 170 + 100 = 270 wide, half a cell beyond
  // the last edge; a vertical one becomes 170 + 50 + 10 = 230 high, one margin beyond it.
  scrollView->setInnerContainerSize(across ? Size(previous.x + previousSize.width, view.height)
                                           : Size(view.width, previous.y + previousSize.height / 2 + margin));
}

void ItemScrollView::_playScrollHint() {
  const Size list = getContentSize();
  if (scrollView->getDirection() == ui::ScrollView::Direction::HORIZONTAL) {
    background->setPosition(list.width / 2, list.height / 2);
    // The second wait lasts as long as the first scroll, so the way back starts when the list has
    // reached 20 percent, 1.1 s after the call.
    runAction(Sequence::create(
        DelayTime::create(kHintDelay),
        CallFunc::create([this] { scrollView->scrollToPercentHorizontal(kHintPercent, kHintSeconds, true); }),
        DelayTime::create(kHintSeconds),
        CallFunc::create([this] { scrollView->scrollToLeft(kHintBackSeconds, false); })));
    return;
  }
  background->setPosition(background->getContentSize().width / 2, list.height / 2);
  scrollView->scrollToPercentVertical(kVerticalHintPercent, kVerticalHintJump, false);
  // The wait of 0.2 s outlasts the 0.1 s jump to the middle, so the list then glides back to the
  // top, where the first item is.
  runAction(Sequence::create(DelayTime::create(kVerticalHintDelay),
                             CallFunc::create([this] { scrollView->scrollToTop(kVerticalHintBack, true); })));
}

// --- Selection --------------------------------------------------------

void ItemScrollView::_itemSelected(ItemCell* cell) {
  if (!cell) return;
  // The view still knows here whether the finger dragged it, so a drag that began on an icon does
  // not select.
  const bool swiped = tableMode ? tableView->isTouchMoved() : scrollView->isScrolled();
  if (swiped) return;
  const Size size = cell->getContentSize();
  // The cell needs one of its two probe points in view. In scroll mode a 100 x 100 cell is probed
  // at (50, 30) and (50, -30); in table mode the row holding the cell is tested, and a cell
  // without a row fails.
  const bool inView =
      tableMode ? cell->getParent() &&
                      scroll_list::anyProbeInView(tableView, cell->getParent(),
                                                  {Vec2(0.5f * size.width, 0.5f * size.height),
                                                   Vec2(0.5f * size.width, 0.5f * size.height)})
                : scroll_list::anyProbeInView(scrollView, cell,
                                              {Vec2(0.5f * size.width, 0.3f * size.height),
                                               Vec2(0.5f * size.width, -0.3f * size.height)});
  if (!inView) return;
  // The old cell is cleared before the new one is marked, so tapping the selected cell again
  // leaves it selected.
  if (selectedCell) selectedCell->setSelected(false);
  cell->setSelected(true);
  selectedCell = cell;
  const size_t index = static_cast<size_t>(std::max(0, cell->recordIndex));
  // A copy, so the callback may refill the list without changing the record it was given. An index
  // beyond the records falls back to categoryConfig.
  const DecorateConfigData record = index < itemRecords.size() ? itemRecords[index] : categoryConfig;
  if (auto callback = itemCallback) callback(cell->getTag(), cell->kind, record);
}

// Switches the look only: the cell stays the selected one, and nothing happens when there is none.
void ItemScrollView::setSelected(bool selected) {
  if (selectedCell) selectedCell->setSelected(selected);
}

// --- Paging -----------------------------------------------------------

int ItemScrollView::getPercent() {
  // Read afresh from the view, since dragging does not update the stored value.
  percent = scroll_list::percentOf(_view());
  return percent;
}

void ItemScrollView::scrollToNext() {
  if (tableMode) {
    _pageTable(true);
  } else {
    percent = scroll_list::page(scrollView, true);
  }
}

void ItemScrollView::scrollToPre() {
  if (tableMode) {
    _pageTable(false);
  } else {
    percent = scroll_list::page(scrollView, false);
  }
}

void ItemScrollView::_pageTable(bool forward) {
  // Forward shows what lies further right, or further down the rows.
  const bool across = tableView->getDirection() == ui::ScrollView::Direction::HORIZONTAL;
  const float sign = forward ? 1.0f : -1.0f;
  // Forward moves the content left by 500 points across, or up by one list height. In a list 400
  // high an offset of -900 becomes -500.
  Vec2 offset = tableView->getContentOffset() +
                (across ? Vec2(-sign * kTablePageAcross, 0) : Vec2(0, sign * getContentSize().height));
  const Vec2 low = tableView->minContainerOffset();
  const Vec2 high = tableView->maxContainerOffset();
  // Held within the container's limits, so a page near the end stops there: with a high.y of 0,
  // -300 + 400 = 100 is cut to 0.
  offset.x = std::min(high.x, std::max(low.x, offset.x));
  offset.y = std::min(high.y, std::max(low.y, offset.y));
  tableView->setContentOffsetInDuration(offset, kTablePageSeconds);
}

void ItemScrollView::_onButtonCallback(Ref* sender, ui::Widget::TouchEventType type) {
  // Null means that the event is not one to act on.
  ui::Widget* widget = scroll_list::releasedPagingButton(sender, type);
  if (!widget) return;
  const std::string& name = widget->getName();
  if (name == "up") scrollToPre();
  if (name == "down") scrollToNext();
  if (name == "ok" && okCallback) okCallback();
}

// --- Table mode ---------------------------------------------------------

Size ItemScrollView::tableCellSizeForIndex(ext::TableView* table, ssize_t) { return cellSizeForTable(table); }

Size ItemScrollView::cellSizeForTable(ext::TableView*) { return Size(kRowWidth, kRowHeight); }

ssize_t ItemScrollView::numberOfCellsInTableView(ext::TableView*) {
  // One empty row after the items.
  return std::max(0, categoryConfig.totalCount) + 1;
}

// Fills a row when the table asks for it. With beginIndex 1 and totalCount 5, rows 0 to 4 show
// items 1 to 5 and row 5 stays empty.
ext::TableViewCell* ItemScrollView::tableCellAtIndex(ext::TableView* table, ssize_t row) {
  ext::TableViewCell* rowCell = table->dequeueCell();
  if (!rowCell) rowCell = ext::TableViewCell::create();
  // A reused row still holds the cell of its former item, which would show beneath the new one.
  rowCell->removeAllChildren();
  if (row < categoryConfig.totalCount) {
    const int number = static_cast<int>(row) + categoryConfig.beginIndex;
    if (ItemCell* cell = _makeCell(numbered(iconPrefix, number), number, 0)) {
      cell->setPosition(kRowItemPosition);
      rowCell->addChild(cell);
    }
  }
  return rowCell;
}

// Selecting is left to the item cell's own listener; a touch on the row is just logged.
void ItemScrollView::tableCellTouched(ext::TableView*, ext::TableViewCell*) { log("====="); }
