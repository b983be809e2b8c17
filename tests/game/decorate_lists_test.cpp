// The category strip and the item list of the regular decoration, filled
// from the game's configuration and pictures, tapped and swiped in a running
// scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestApp.h"
#include "app/ConfigManager.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Scale9Sprite.h"
#include "scenes/DecTypeScrollView.h"
#include "scenes/ItemScrollView.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// The running scene and the loaded configuration that the list tests share. strip() and list()
// each add one scroll view to that scene, so a test can tap and swipe it through app as a player
// would.
struct ListsFixture : ::testing::Test {
  TestApp app;
  Scene* scene = nullptr;

  void SetUp() override {
    RWVisibleRect::setupVisibleRect(640, 960);
    // visibleSize is not a member here but a value from outside the fixture, so it is filled from
    // this test's director before a scene or list is made.
    visibleSize = app.director()->getVisibleSize();
    // categories() and list() read their records through this singleton, so the file has to be
    // loaded before a test body runs.
    SingleTon<ConfigManager>::getInstance()->loadFile("config/config.plist");
    scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
  }

  static std::vector<DecorateTypeConfigData> categories() {
    return SingleTon<ConfigManager>::getInstance()->getDecorateType("normal");
  }

  // The strip as the decoration scene sets it up, at (0, 300).
  DecTypeScrollView* strip(const std::vector<DecorateTypeConfigData>& records) {
    DecTypeScrollView* made = DecTypeScrollView::createWithSize(Size(640, 200));
    made->iconPrefix = "content/category/icon/";
    made->setSingleAsset(true);
    made->setMargin(15);
    made->setDirection(DecTypeScrollView::Horizontal);
    made->setPosition(0, 300);
    scene->addChild(made);
    // The records come last: the icon folder, margin and direction that decide the pictures and
    // positions of the buttons are already set by then.
    made->loadType(records);
    return made;
  }

  // A list of the category's items as the decoration scene sets it up.
  ItemScrollView* list(const std::string& category, Size size = Size(660, 150), bool tableMode = false) {
    ItemScrollView* made = ItemScrollView::createWithSize(size, tableMode);
    made->setPosition(0, 100);
    scene->addChild(made);
    made->categoryConfig = SingleTon<ConfigManager>::getInstance()->getDecorateFile(category);
    made->iconPrefix = "content/category/" + category + "_icon/";
    made->backgroundPath = "content/category/icon/dec_frame.png";
    made->setDirection(ItemScrollView::Horizontal);
    made->setMargin(10);
    // The cells are built here from the configuration, paths, direction and margin set above; a
    // test that wants other values sets them before its own reloadData().
    made->reloadData();
    return made;
  }

  // Gives the anchor point in world coordinates, which is the middle for a node anchored at its
  // centre. It is worked out at the moment of the call, so it follows a list that has scrolled
  // since.
  static Vec2 centre(Node* n) { return n->convertToWorldSpaceAR(Vec2::ZERO); }
  // The cache hands out one texture object per path, so the tests can compare pointers to tell
  // which picture a button shows.
  static Texture2D* picture(const std::string& path) { return TextureCache::getInstance()->addImage(path); }
  static Texture2D* shown(ui::Button* button) { return button->getRendererNormal()->getTexture(); }
};

// What the strip's callback reported, kept in order so that a test can check both how often it
// fired and with which category.
struct Pick {
  int index;
  std::string name;
};

}  // namespace

TEST_F(ListsFixture, TheStripLaysOutEveryCategoryWithItsIcon) {
  auto records = categories();
  ASSERT_EQ(records.size(), 7u);
  DecTypeScrollView* s = strip(records);
  for (size_t i = 0; i < records.size(); ++i) {
    ui::Button* button = s->getButton(static_cast<int>(i));
    ASSERT_NE(button, nullptr);
    // The positions below rest on this icon width: 10 lead + 15 margin + 57.5 half width = 82.5
    // for the first centre, and 115 + 15 = 130 to the next.
    ASSERT_EQ(button->getContentSize().width, 115);
    // A 10-point lead for more than four records, then 130 per button.
    EXPECT_FLOAT_EQ(button->getPositionX(), 82.5f + 130 * static_cast<float>(i));
    EXPECT_FLOAT_EQ(button->getPositionY(), 100);
    EXPECT_EQ(shown(button), picture("content/category/icon/" + records[i].decIconName + ".png"));
  }
  // The seventh centre is at 82.5 + 6 * 130 = 862.5 and its right edge at 920, so the container
  // goes 47.5 points past the last button. That is wider than the 640 view, so this strip scrolls.
  EXPECT_FLOAT_EQ(s->getScrollView()->getInnerContainerSize().width, 967.5f);

  // Three records: no lead, and the container keeps the view's size.
  DecTypeScrollView* few = strip({records[0], records[1], records[2]});
  // The three buttons end at 72.5 + 2 * 130 + 57.5 = 390, well inside the 640 view.
  EXPECT_FLOAT_EQ(few->getButton(0)->getPositionX(), 15 + 57.5f);
  EXPECT_FLOAT_EQ(few->getScrollView()->getInnerContainerSize().width, 640);
  EXPECT_EQ(few->getPercent(), 0) << "nothing to scroll";
}

TEST_F(ListsFixture, TheStripSelectsByTapAndReportsEachCategoryOnce) {
  auto records = categories();
  DecTypeScrollView* s = strip(records);
  std::vector<Pick> picks;
  s->typeCallback = [&](int index, DecorateTypeConfigData record, bool load) {
    // The flag is expected to be true for a selection made in code as well as for one made by a
    // tap.
    EXPECT_TRUE(load);
    picks.push_back({index, record.decTypeName});
  };
  app.tickSeconds(2.6f);  // the scroll hint is over

  // Selecting from code goes through the same callback as a finger and also swaps the icon for its
  // _h picture.
  s->selectBtn(0);
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0].name, "cheese");
  EXPECT_EQ(shown(s->getButton(0)), picture("content/category/icon/cheese_h.png"));

  app.tap(centre(s->getButton(2)));
  ASSERT_EQ(picks.size(), 2u);
  EXPECT_EQ(picks[1].index, 2);
  EXPECT_EQ(picks[1].name, "vegetable");
  EXPECT_EQ(shown(s->getButton(2)), picture("content/category/icon/vegetable_h.png"));
  EXPECT_EQ(shown(s->getButton(0)), picture("content/category/icon/cheese.png")) << "the old one lets go";

  app.tap(centre(s->getButton(2)));
  EXPECT_EQ(picks.size(), 2u) << "the selected category is not reported again";

  // A swipe along the strip that ends on a button selects nothing.
  app.drag(centre(s->getButton(3)) + Vec2(60, 0), centre(s->getButton(3)), 6);
  // The swipe starts 60 points right of the button's centre, just past its edge at 57.5 and so in
  // the gap between two buttons. Only its end touches button 3, and that must not count as a tap.
  EXPECT_EQ(picks.size(), 2u);
}

TEST_F(ListsFixture, TheStripRefusesAButtonOutOfView) {
  DecTypeScrollView* s = strip(categories());
  int picks = 0;
  s->typeCallback = [&](int, DecorateTypeConfigData, bool) { ++picks; };
  // The container has 967.5 - 640 = 327.5 points to travel, and 80 % of that is 262. The first
  // button ends at 82.5 + 57.5 = 140, so none of it is in view.
  app.tickSeconds(0.2f);  // the hint has jumped to 80 %: the first button is off to the left
  s->selectBtn(0);
  EXPECT_EQ(picks, 0);
  // A refused selection leaves no trace: neither the callback nor the selected button changes.
  EXPECT_EQ(s->getSelectedButton(), nullptr);
  EXPECT_TRUE(app.log().contains("touch no in scrollview"));
  s->selectBtn(42);  // no such button
  EXPECT_EQ(picks, 0);

  // Reloading keeps the background, drops the old buttons and the selection.
  app.tickSeconds(2.5f);
  // The same call that was refused above now succeeds, because the hint is over and the first
  // button is back in view.
  s->selectBtn(0);
  ASSERT_EQ(picks, 1);
  const size_t children = s->getChildrenCount();
  s->loadType(categories());
  EXPECT_EQ(s->getChildrenCount(), children);
  EXPECT_EQ(s->getSelectedButton(), nullptr);
  // Seven again and not fourteen: the old buttons are gone from the inner scroll view, while the
  // count taken on the strip itself covers what lies around it.
  EXPECT_EQ(s->getScrollView()->getChildrenCount(), 7u);
}

TEST_F(ListsFixture, TheListLaysOutTheCategoryItemsAcross) {
  ItemScrollView* l = list("cheese");
  // A reference to the list's own cells, good as long as the list is not reloaded.
  const auto& cells = l->getCells();
  ASSERT_EQ(cells.size(), 6u);
  for (size_t i = 0; i < cells.size(); ++i) {
    ASSERT_EQ(cells[i]->getContentSize().width, 100);
    // Tags count from 1 like the picture files, so the cell at index 0 has tag 1 and shows 1.png.
    EXPECT_EQ(cells[i]->getTag(), static_cast<int>(i) + 1);
    // Margin 10 plus half of the 100-point cell gives 60; the next centre is 100 + 10 further on.
    EXPECT_FLOAT_EQ(cells[i]->getPositionX(), 60 + 110 * static_cast<float>(i));
    EXPECT_FLOAT_EQ(cells[i]->getPositionY(), 85);
    EXPECT_EQ(cells[i]->getIconButton()->getRendererNormal()->getTexture(),
              picture("content/category/cheese_icon/" + std::to_string(i + 1) + ".png"));
  }
  // The sixth centre is at 60 + 5 * 110 = 610 and its right edge at 660, so the container ends 50
  // points after the last cell and can scroll by 50 in the 660 view.
  EXPECT_FLOAT_EQ(l->getScrollView()->getInnerContainerSize().width, 710);
}

TEST_F(ListsFixture, TheListSelectsByTapAndNotBySwipe) {
  ItemScrollView* l = list("cheese");
  std::vector<int> picked;
  l->itemCallback = [&](int number, int kind, DecorateConfigData record) {
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(record.name, "cheese");
    picked.push_back(number);
  };
  app.tickSeconds(2.5f);  // after the scroll hint
  const auto& cells = l->getCells();

  app.tap(centre(cells[1]));
  // The callback gets the item's number, not its index: cells[1] reports 2.
  EXPECT_EQ(picked, std::vector<int>{2});
  EXPECT_EQ(l->getSelectedCell(), cells[1]);
  app.tap(centre(cells[1]));
  EXPECT_EQ(picked, (std::vector<int>{2, 2})) << "the selected item can be picked again";

  // More than 15 points along the list: a swipe.
  app.drag(centre(cells[2]), centre(cells[2]) + Vec2(-20, 0), 4);
  // The finger moved 20 points, over the limit of 15, so the count stays at the two taps.
  EXPECT_EQ(picked.size(), 2u);
  // A finger that wobbles less is still a tap.
  const Vec2 fourth = centre(cells[3]);
  app.drag(fourth, fourth + Vec2(-8, 3), 4);
  // Here it moved 8 points along the list, under the limit, so the fourth cell is picked although
  // the finger did not stay still.
  ASSERT_EQ(picked.size(), 3u);
  EXPECT_EQ(picked.back(), 4);
}

TEST_F(ListsFixture, TheListIgnoresACellWhoseEdgeIsOutOfView) {
  ItemScrollView* l = list("cheese", Size(500, 150));
  int picked = 0;
  l->itemCallback = [&](int, int, DecorateConfigData) { ++picked; };
  app.tickSeconds(2.5f);
  // Cell 5 (centre 500) shows its left half only.
  app.tap(Vec2(470, 100 + 85));
  // The tap at x = 470 does hit the visible part of the cell, which spans 450 to 550 in a view
  // that ends at 500. The cell is refused because it is cut off, not because the finger missed it.
  EXPECT_EQ(picked, 0);
  EXPECT_TRUE(app.log().contains("touch no in scrollview"));
  // Cell 4 has its centre at 60 + 3 * 110 = 390 and ends at 440, so it is wholly in view.
  app.tap(Vec2(390, 100 + 85));
  EXPECT_EQ(picked, 1);
}

TEST_F(ListsFixture, AnEmptyListHasNothingToPickOrScroll) {
  ItemScrollView* l = ItemScrollView::createWithSize(Size(660, 150), false);
  scene->addChild(l);
  l->setDirection(ItemScrollView::Horizontal);
  l->categoryConfig = DecorateConfigData();
  // With no items the container falls back to the view's width, and the percentage must still come
  // out as 0 although there is no distance to divide by.
  l->categoryConfig.totalCount = 0;
  int picked = 0;
  l->itemCallback = [&](int, int, DecorateConfigData) { ++picked; };
  l->reloadData();
  EXPECT_TRUE(l->getCells().empty());
  EXPECT_FLOAT_EQ(l->getScrollView()->getInnerContainerSize().width, 660);
  EXPECT_EQ(l->getPercent(), 0);
  app.tickSeconds(2.5f);
  // The list stands at the origin here, so this is where the first item would be with the margin
  // used by list().
  app.tap(Vec2(60, 85));
  EXPECT_EQ(picked, 0);
}

TEST_F(ListsFixture, SelectionSwapsBackgroundForHighlight) {
  ItemScrollView* l = ItemScrollView::createWithSize(Size(660, 150), false);
  scene->addChild(l);
  l->categoryConfig = SingleTon<ConfigManager>::getInstance()->getDecorateFile("meat");
  l->iconPrefix = "content/category/meat_icon/";
  // This is the picture behind each single cell, not the backgroundPath that list() sets, which is
  // why the test builds its own list.
  l->cellBackgroundPath = "content/category/icon/box.png";
  l->setDirection(ItemScrollView::Horizontal);
  l->reloadData();
  ItemCell* cell = l->getCells().front();
  ASSERT_NE(cell->getBackground(), nullptr);
  EXPECT_EQ(cell->getContentSize().width, 110) << "a background wider than the icon sizes the cell";
  // Called on the cell directly, so only the cell's own look is tested; no tap or callback of the
  // list takes part.
  cell->setSelected(true);
  EXPECT_FALSE(cell->getBackground()->isVisible());
  cell->setSelected(false);
  EXPECT_TRUE(cell->getBackground()->isVisible());
}

TEST_F(ListsFixture, TableModeHasAnEmptyRowAfterTheItems) {
  ItemScrollView* l = list("vegetable", Size(640, 400), true);
  ext::TableView* table = l->getTableView();
  ASSERT_NE(table, nullptr);
  const int total = SingleTon<ConfigManager>::getInstance()->getDecorateFile("vegetable").totalCount;
  // The rows run from 0 to total, so the extra one has the index total. It is asked for below and
  // must exist but hold nothing.
  EXPECT_EQ(l->numberOfCellsInTableView(table), total + 1);
  EXPECT_EQ(l->cellSizeForTable(table), Size(640, 130));
  // The rows are requested straight from the list as the table's data source, so the test does not
  // depend on which rows the table has scrolled into view.
  ext::TableViewCell* first = l->tableCellAtIndex(table, 0);
  ASSERT_EQ(first->getChildrenCount(), 1u);
  EXPECT_EQ(first->getChildren().front()->getTag(), 1);
  EXPECT_EQ(first->getChildren().front()->getPosition(), Vec2(85, 60));
  EXPECT_EQ(l->tableCellAtIndex(table, total)->getChildrenCount(), 0u);
}
