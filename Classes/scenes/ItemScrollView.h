#pragma once
// The item list of one decoration category: a line of item icons, numbered
// from the category's first item, that reports the item the player taps. A
// tap that scrolled the list (more than 15 points along it) or that lands on
// a cell scrolled out of view selects nothing. Filling the list plays a
// short scroll hint.
//
// Scroll mode (the game's) lays the cells out in an ExpandScrollView; table
// mode fills an engine table view of 640 x 130 rows instead.

#include <functional>
#include <string>
#include <vector>

#include "app/DecorateConfigData.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableView.h"
#include "scenes/ItemCell.h"
#include "ui/ExpandScrollView.h"

class ItemScrollView : public engine::Layer,
                       public engine::ext::TableViewDataSource,
                       public engine::ext::TableViewDelegate {
 public:
  enum Direction { Vertical = 0, Horizontal = 1 };
  using ItemCallback = std::function<void(int number, int kind, DecorateConfigData record)>;

  static constexpr float kRowWidth = 640.0f;
  static constexpr float kRowHeight = 130.0f;

  static ItemScrollView* createWithSize(const engine::Size& size, bool tableMode);

  virtual bool init(const engine::Size& size, bool tableMode);

  // Horizontal (1) left to right, anything else bottom to top. Before reloadData.
  void setDirection(int value);
  void setMargin(float value) { margin = value; }
  // Rebuilds the cells from categoryConfig; nothing selected. The flag changes nothing.
  void reloadData(bool animated = false);
  // Adds the items of a further category (in front when `front`).
  void insertOthers(const DecorateConfigData& record, bool animated, bool front);
  void setSelected(bool selected);
  void scrollToNext();
  void scrollToPre();
  int getPercent();

  // Every cell's selectCallback.
  void _itemSelected(ItemCell* cell);
  // For buttons of the owner's named "up", "down" and "ok".
  void _onButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

  // Table data source and delegate.
  engine::Size tableCellSizeForIndex(engine::ext::TableView* table, ssize_t idx) override;
  engine::Size cellSizeForTable(engine::ext::TableView* table) override;
  engine::ext::TableViewCell* tableCellAtIndex(engine::ext::TableView* table, ssize_t idx) override;
  ssize_t numberOfCellsInTableView(engine::ext::TableView* table) override;
  void tableCellTouched(engine::ext::TableView* table, engine::ext::TableViewCell* cell) override;

  ExpandScrollView* getScrollView() const { return scrollView; }
  engine::ext::TableView* getTableView() const { return tableView; }
  const std::vector<ItemCell*>& getCells() const { return cellList; }
  ItemCell* getSelectedCell() const { return selectedCell; }

  ItemCallback itemCallback;
  std::function<void()> okCallback;
  std::string cellBackgroundPath;
  std::string cellHighlightPath;
  std::string cellFramePath;
  std::string iconPrefix;
  std::string backgroundPath;
  DecorateConfigData categoryConfig;

 private:
  ItemCell* _makeCell(const std::string& iconPath, int number, int recordIndex);
  void _relayout();
  void _playScrollHint();
  void _pageTable(bool forward);
  engine::ui::ScrollView* _view() const;

  engine::ext::TableView* tableView = nullptr;
  ExpandScrollView* scrollView = nullptr;
  bool tableMode = false;
  int percent = 0;
  Direction direction = Vertical;
  engine::Sprite* background = nullptr;
  float margin = 0;
  ItemCell* selectedCell = nullptr;
  std::vector<DecorateConfigData> itemRecords;
  std::vector<ItemCell*> cellList;
};
