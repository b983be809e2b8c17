/*
 * Runs TableView in a live scene and checks which cells exist, where they sit and what the
 * delegate hears. Source answers the table's requests for sizes and cells and logs its callbacks;
 * World puts a 200 x 200 table on screen and reads back the cells in use. When a test changes the
 * items, it tells the table afterwards, and the table then fetches from the changed source. Cells
 * are 50 long by default, so four fill the view.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestApp.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "widget_test_nodes.h"

using namespace engine;
using namespace engine::ext;
using testing_support::TestApp;
using widget_test::Box;
using widget_test::Probe;
using Dir = ui::ScrollView::Direction;
using Order = TableView::VerticalFillOrder;

namespace {

// Items are numbers; a cell carries its item as its tag and a box of its size.
struct Source : TableViewDataSource, TableViewDelegate {
  std::vector<int> items;
  std::vector<float> extents;  // per index along the list; empty: 50 each
  int made = 0;                // cells made new rather than reused
  std::vector<std::string> log;
  std::function<void(TableViewCell*, ssize_t)> decorate;

  explicit Source(int count) {
    for (int i = 0; i < count; ++i) items.push_back(i);
  }
  float extent(ssize_t i) const { return extents.empty() ? 50 : extents[static_cast<size_t>(i)]; }
  // The extent lies along the scrolling axis and 200 across it. The direction is read on each
  // call, so a turned table gets fitting sizes.
  Size tableCellSizeForIndex(TableView* t, ssize_t i) override {
    return t->getDirection() == Dir::HORIZONTAL ? Size(extent(i), 200) : Size(200, extent(i));
  }
  // Takes a cell from the table's pool first and makes one only when the pool gives none, so made
  // tells how many cells the table needed in all.
  TableViewCell* tableCellAtIndex(TableView* t, ssize_t i) override {
    TableViewCell* cell = t->dequeueCell();
    if (!cell) {
      cell = TableViewCell::create();
      ++made;
    }
    // A reused cell still has the box and decoration of its former index; without this they would
    // pile up.
    cell->removeAllChildren();
    cell->setTag(items[static_cast<size_t>(i)]);
    Size s = tableCellSizeForIndex(t, i);
    cell->setContentSize(s);
    cell->addChild(Box::make(s, Color4B(40, 40, 40, 255)));
    if (decorate) decorate(cell, i);
    return cell;
  }
  ssize_t numberOfCellsInTableView(TableView*) override { return static_cast<ssize_t>(items.size()); }

  void note(const char* what, TableViewCell* c) { log.push_back(std::string(what) + " " + std::to_string(c->getIdx())); }
  void tableCellTouched(TableView*, TableViewCell* c) override { note("touched", c); }
  void tableCellHighlight(TableView*, TableViewCell* c) override { note("highlight", c); }
  void tableCellUnhighlight(TableView*, TableViewCell* c) override { note("unhighlight", c); }
  void tableCellWillRecycle(TableView*, TableViewCell* c) override { note("recycle", c); }
  // The log without the recycling.
  std::string touches() const {
    std::string out;
    for (const auto& l : log)
      if (l.rfind("recycle", 0) != 0) out += (out.empty() ? "" : ", ") + l;
    return out;
  }
  // Joins the entries that begin with prefix; the empty default takes them all. The match is at
  // the start, so "highlight" does not pick up "unhighlight 0".
  std::string joined(const char* prefix = "") const {
    std::string out;
    for (const auto& l : log)
      if (l.rfind(prefix, 0) == 0) out += (out.empty() ? "" : ", ") + l;
    return out;
  }
};

// A 200 x 200 table at (100, 100): the screen's x 100..300, y 100..300.
struct World {
  TestApp app{{640, 960}};
  Source source;
  Scene* scene = nullptr;
  TableView* table = nullptr;

  explicit World(int count, Dir dir = Dir::VERTICAL, Order order = Order::TOP_DOWN,
                 std::vector<float> extents = {})
      : source(count) {
    source.extents = std::move(extents);
    scene = Scene::create();
    table = TableView::create(&source, Size(200, 200));
    table->setPosition(100, 100);
    table->setDirection(dir);
    table->setVerticalFillOrder(order);
    table->setDelegate(&source);
    // Without inertia the list stops where the finger stops, so tests can expect exact offsets
    // after a drag.
    table->setInertiaScrollEnabled(false);
    scene->addChild(table);
    table->reloadData();
    app.director()->runWithScene(scene);
    app.tick();
  }
  // Indices of the cells that exist, and their items.
  std::vector<ssize_t> indices() const {
    // Keeps the order of getUsedCells. The tests compare with rising lists, so they also require
    // the cells in use to be sorted by index.
    std::vector<ssize_t> out;
    for (TableViewCell* c : table->getUsedCells()) out.push_back(c->getIdx());
    return out;
  }
  std::vector<int> tags() const {
    std::vector<int> out;
    for (TableViewCell* c : table->getUsedCells()) out.push_back(c->getTag());
    return out;
  }
  // Every cell that exists is a child of the container at its index's place.
  void expectCellsInPlace(const std::string& what) const {
    // Equal counts rule out a cell that has left the used list but still hangs in the container.
    EXPECT_EQ(table->getContainer()->getChildrenCount(), table->getUsedCells().size()) << what;
    for (TableViewCell* c : table->getUsedCells()) {
      EXPECT_EQ(c->getParent(), table->getContainer()) << what;
      EXPECT_EQ(c->getPosition(), table->offsetFromIndex(c->getIdx())) << what << " cell " << c->getIdx();
    }
  }
};

using Indices = std::vector<ssize_t>;

}  // namespace

TEST(TableView, OnlyTheCellsInViewExistAndScrolledOutOnesAreReused) {
  World w(100);
  // 100 cells of 50 make 5000, so the offset that shows the top is 200 - 5000 = -4800, and cell 0
  // starts at 5000 - 50 = 4950.
  EXPECT_EQ(w.indices(), (Indices{0, 1, 2, 3}));
  EXPECT_EQ(w.source.made, 4);
  EXPECT_EQ(w.table->getInnerContainerSize(), Size(200, 5000));
  // Top-down: the container shows its top, cell 0 is the top one.
  EXPECT_EQ(w.table->getContentOffset(), Vec2(0, -4800));
  EXPECT_EQ(w.table->cellAtIndex(0)->getPosition(), Vec2(0, 4950));
  EXPECT_EQ(w.table->cellAtIndex(4), nullptr);
  w.expectCellsInPlace("after reload");

  struct Case {
    float offsetY;
    Indices expected;
  };
  // An offset of -y shows the container from y to y + 200. At -4775 that is 4775 to 4975, which
  // cuts cell 0 (4950 to 5000) and cell 4 (4750 to 4800). At -4750 the view ends at 4950, and a
  // cell that merely touches the edge does not count.
  const std::vector<Case> cases = {
      {-4775, {0, 1, 2, 3, 4}},  // half of cell 0 and half of cell 4 show
      {-4750, {1, 2, 3, 4}},     // cell 0 just left at the top
      {-4300, {10, 11, 12, 13}},
      {0, {96, 97, 98, 99}},
      {-4800, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    w.table->setContentOffset(Vec2(0, c.offsetY));
    EXPECT_EQ(w.indices(), c.expected) << c.offsetY;
    w.expectCellsInPlace(std::to_string(c.offsetY));
  }
  // Never more cells than fit in at once, however far the table went.
  EXPECT_EQ(w.source.made, 5);
  EXPECT_NE(w.source.joined("recycle").find("recycle 0"), std::string::npos);
  EXPECT_EQ(w.tags(), (std::vector<int>{0, 1, 2, 3}));
}

TEST(TableView, ContentOffsetStaysInRangeUnlessBouncing) {
  World w(100);
  EXPECT_EQ(w.table->minContainerOffset(), Vec2(0, -4800));
  EXPECT_EQ(w.table->maxContainerOffset(), Vec2(0, 0));
  w.table->setBounceable(false);
  w.table->setContentOffset(Vec2(0, 300));
  EXPECT_EQ(w.table->getContentOffset(), Vec2(0, 0));
  w.table->setContentOffset(Vec2(0, -9000));
  EXPECT_EQ(w.table->getContentOffset(), Vec2(0, -4800));
  w.table->setBounceable(true);
  w.table->setContentOffset(Vec2(0, 40));
  EXPECT_EQ(w.table->getContentOffset(), Vec2(0, 40));
  // Past the end nothing is missing: the last cells show.
  EXPECT_EQ(w.indices(), (Indices{96, 97, 98, 99}));

  // The animated move needs frames to arrive; twenty are enough. The view then covers 2000 to
  // 2200, and its top is 5000 - 2200 = 2800 below the list's start, so cell 2800 / 50 = 56 comes
  // first.
  w.table->setContentOffset(Vec2(0, -2000), true);
  w.app.tick(20);
  EXPECT_EQ(w.table->getContentOffset(), Vec2(0, -2000));
  EXPECT_EQ(w.indices(), (Indices{56, 57, 58, 59}));
}

TEST(TableView, ATapTouchesTheCellUnderTheFingerButADragDoesNot) {
  struct Case {
    const char* name;
    Vec2 from;
    Vec2 fingerDelta;
    const char* log;
  };
  // The table's top edge is at y 300, so 275 is the middle of cell 0 and 125 that of cell 3. Six
  // points along the list still count as a tap and 30 do not, while 30 across it leave the tap
  // intact. A drag also ends with unhighlight, so the cell does not stay lit.
  const std::vector<Case> cases = {
      {"tap on the top cell", {200, 275}, {0, 0}, "highlight 0, unhighlight 0, touched 0"},
      {"tap on the fourth cell", {200, 125}, {0, 0}, "highlight 3, unhighlight 3, touched 3"},
      {"small wobble", {200, 275}, {0, 6}, "highlight 0, unhighlight 0, touched 0"},
      {"drag", {200, 275}, {0, 60}, "highlight 0, unhighlight 0"},
      {"drag back down", {200, 125}, {0, -30}, "highlight 3, unhighlight 3"},
      {"sideways is still a tap", {200, 275}, {30, 0}, "highlight 0, unhighlight 0, touched 0"},
      {"outside", {400, 275}, {0, 0}, ""},
  };
  for (const Case& c : cases) {
    World w(100);
    w.app.drag(c.from, c.from + c.fingerDelta, 6);
    w.app.tick(30);
    EXPECT_EQ(w.source.touches(), c.log) << c.name;
  }
}

TEST(TableView, ReloadAsksTheDataSourceAgain) {
  World w(100);
  w.table->setContentOffset(Vec2(0, -2000));
  struct Case {
    int count;
    Size inner;
    Indices expected;
  };
  // The inner height is at least the view's: 3 cells need 150 but get 200, and cell 0 sits at 200
  // - 50 = 150. Going from 50 to 60 cells, the offset must move from -2300 to -2800 to keep the
  // top shown.
  const std::vector<Case> cases = {
      {3, {200, 200}, {0, 1, 2}},  // shorter than the view: at the top of it
      {0, {200, 200}, {}},
      {50, {200, 2500}, {0, 1, 2, 3}},
      {60, {200, 3000}, {0, 1, 2, 3}},  // the top edge stays shown
  };
  for (const Case& c : cases) {
    w.source.items.clear();
    for (int i = 0; i < c.count; ++i) w.source.items.push_back(100 + i);
    w.table->reloadData();
    EXPECT_EQ(w.table->getInnerContainerSize(), c.inner) << c.count;
    EXPECT_EQ(w.indices(), c.expected) << c.count;
    w.expectCellsInPlace(std::to_string(c.count));
    if (c.count > 0) {
      EXPECT_EQ(w.table->cellAtIndex(0)->getTag(), 100) << c.count;
      EXPECT_EQ(w.table->cellAtIndex(0)->getPositionY(), c.inner.height - 50) << c.count;
    }
  }
  // Every cell was handed back before its index was asked for again.
  EXPECT_EQ(w.source.made, 4);
}

TEST(TableView, CellSizesComeFromTheirIndex) {
  // Edges along the list: 0, 30, 90, 180, 200, 300, 310.
  World w(6, Dir::VERTICAL, Order::TOP_DOWN, {30, 60, 90, 20, 100, 10});
  EXPECT_EQ(w.table->getInnerContainerSize(), Size(200, 310));
  EXPECT_EQ(w.indices(), (Indices{0, 1, 2, 3}));
  struct Case {
    ssize_t idx;
    float y;  // top-down: the container's height less the cell's far edge
  };
  for (const Case& c : std::vector<Case>{{0, 280}, {1, 220}, {2, 130}, {3, 110}, {4, 10}, {5, 0}})
    EXPECT_EQ(w.table->offsetFromIndex(c.idx), Vec2(0, c.y)) << c.idx;
  struct Lookup {
    float y;
    ssize_t idx;
  };
  // The lookup works by distance from the top: 280.5 is 29.5 down, still in cell 0, and 279.5 is
  // 30.5 down, past the edge at 30. Points below 0 or above 310 give -1.
  for (const Lookup& l : std::vector<Lookup>{{309, 0}, {280.5f, 0}, {279.5f, 1}, {150, 2}, {5, 5}, {-1, -1}, {311, -1}})
    EXPECT_EQ(w.table->indexFromOffset(Vec2(50, l.y)), l.idx) << l.y;
  w.table->setContentOffset(w.table->maxContainerOffset());
  EXPECT_EQ(w.indices(), (Indices{2, 3, 4, 5}));
  w.expectCellsInPlace("bottom");
}

TEST(TableView, FillOrderAndDirectionPlaceCellZero) {
  struct Case {
    const char* name;
    Dir dir;
    Order order;
    Vec2 cell0, cell1, offset;
  };
  // Ten cells make 500. Top-down puts cell 0 at 450 with an offset of 200 - 500 = -300; the other
  // cases start at the origin with an offset of 0.
  const std::vector<Case> cases = {
      {"top-down", Dir::VERTICAL, Order::TOP_DOWN, {0, 450}, {0, 400}, {0, -300}},
      {"bottom-up", Dir::VERTICAL, Order::BOTTOM_UP, {0, 0}, {0, 50}, {0, 0}},
      {"horizontal", Dir::HORIZONTAL, Order::TOP_DOWN, {0, 0}, {50, 0}, {0, 0}},
      {"horizontal ignores the fill order", Dir::HORIZONTAL, Order::BOTTOM_UP, {0, 0}, {50, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    World w(10, c.dir, c.order);
    EXPECT_EQ(w.indices(), (Indices{0, 1, 2, 3})) << c.name;
    EXPECT_EQ(w.table->cellAtIndex(0)->getPosition(), c.cell0) << c.name;
    EXPECT_EQ(w.table->cellAtIndex(1)->getPosition(), c.cell1) << c.name;
    EXPECT_EQ(w.table->getContentOffset(), c.offset) << c.name;
  }

  // Turning a loaded table lays it out again.
  World w(10);
  w.table->setDirection(Dir::HORIZONTAL);
  EXPECT_EQ(w.table->getInnerContainerSize(), Size(500, 200));
  EXPECT_EQ(w.table->cellAtIndex(1)->getPosition(), Vec2(50, 0));
  w.expectCellsInPlace("turned");
  // A horizontal drag scrolls it now.
  w.app.drag(Vec2(250, 200), Vec2(150, 200), 10);
  // The finger moves 100 to the left, two cells of 50. The result needs the full distance: after
  // only 90, a strip of cell 1 would still show.
  EXPECT_EQ(w.indices(), (Indices{2, 3, 4, 5}));
}

TEST(TableView, InsertedAndRemovedCellsShiftTheOthers) {
  World w(10);
  EXPECT_EQ(w.tags(), (std::vector<int>{0, 1, 2, 3}));
  // The source changes first and the table is told after, because the table fetches the cell for
  // the new index from it.
  w.source.items.insert(w.source.items.begin() + 1, 99);
  w.table->insertCellAtIndex(1);
  EXPECT_EQ(w.tags(), (std::vector<int>{0, 99, 1, 2}));
  EXPECT_EQ(w.table->getInnerContainerSize(), Size(200, 550));
  w.expectCellsInPlace("insert");

  w.source.items.erase(w.source.items.begin());
  w.table->removeCellAtIndex(0);
  EXPECT_EQ(w.tags(), (std::vector<int>{99, 1, 2, 3}));
  EXPECT_EQ(w.table->getInnerContainerSize(), Size(200, 500));
  w.expectCellsInPlace("remove");

  w.source.items[2] = 42;
  w.table->updateCellAtIndex(2);
  EXPECT_EQ(w.tags(), (std::vector<int>{99, 1, 42, 3}));
  w.expectCellsInPlace("update");

  // Indices the data source does not have are logged and change nothing.
  w.table->insertCellAtIndex(40);
  w.table->removeCellAtIndex(-1);
  EXPECT_TRUE(w.app.log().contains("table view: no cell to insert at index 40 of 10"));
  // A removal is announced after the source has dropped the item, so the message counts one more
  // than the 10 items there are.
  EXPECT_TRUE(w.app.log().contains("table view: no cell to remove at index -1 of 11"));
  EXPECT_EQ(w.tags(), (std::vector<int>{99, 1, 42, 3}));
}

TEST(TableView, AWidgetInACellHandsADragOverToTheTable) {
  World w(20);
  std::vector<Probe*> probes(20, nullptr);
  w.source.decorate = [&](TableViewCell* cell, ssize_t i) {
    Probe* p = Probe::make(Size(100, 50));
    p->setPosition(50, 0);  // the middle of the cell
    cell->addChild(p);
    probes[static_cast<size_t>(i)] = p;
  };
  // The world has already loaded once without decorate, so the cells must be asked for again to
  // get their probes.
  w.table->reloadData();
  w.app.tick();
  Probe* top = probes[0];
  // The scroll below recycles cell 0, and reusing it removes its children; the extra reference
  // keeps the probe readable until the release at the end.
  top->retain();
  w.app.tap(Vec2(200, 275));
  EXPECT_EQ(top->phases(), "B E click");
  EXPECT_EQ(w.source.joined("touched"), "touched 0");

  top->events.clear();
  w.source.log.clear();
  // The finger leaves the table and the touched cell scrolls out of view:
  // the drag goes on to the end (80 points less the 10 before the hand-over).
  w.app.drag(Vec2(200, 275), Vec2(200, 355), 8);
  EXPECT_EQ(top->phases(), "B C");
  EXPECT_EQ(w.source.joined("touched"), "");
  // Twenty cells make 1000, so the list starts at 200 - 1000 = -800. Moved by 70, the view covers
  // 70 to 270 along the list, from the end of cell 1 to part of cell 5.
  EXPECT_FLOAT_EQ(w.table->getContentOffset().y, -800 + 70);
  EXPECT_EQ(w.indices(), (Indices{1, 2, 3, 4, 5}));
  w.expectCellsInPlace("after the drag");
  top->release();
}
