/*
 * Drives menus with simulated touches in a headless app and checks which items activate, what is
 * drawn and where items are placed. The fixture writes small one-colour pictures to a scratch
 * directory on the search path, then starts an empty scene to which the tests add their menus.
 * Item callbacks append a name to a shared list, and an optional listener behind the menu counts
 * the touches that got past it, so a test performs a touch sequence and then reads both. Touch and
 * pixel positions are screen points, with the window centre at (320, 480).
 */
#include <gtest/gtest.h>

#include "PictureHelpers.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "TestApp.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Events.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace engine;
using testing_support::colorsClose;
using testing_support::writePicture;
using testing_support::TestApp;

namespace {

// One pure colour per picture state, so a single sampled pixel tells which picture an item shows:
// red for normal, green for selected, blue for disabled.
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255);

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::scratchDir("menus");
    // Copied before the scratch directory goes in, so that TearDown can put back exactly this
    // list. FileUtils is a shared instance and would carry the directory into later tests.
    savedPaths = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->addSearchPath(dir, true);
    writePicture(dir + "normal.png", 40, 20, kRed);
    writePicture(dir + "selected.png", 40, 20, kGreen);
    writePicture(dir + "disabled.png", 40, 20, kBlue);
    writePicture(dir + "wide.png", 60, 30, kRed);
    scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
  }
  // Undoes what SetUp and the tests left in shared instances. It runs while `app` still exists,
  // because fixture members are destroyed only after TearDown, so the cached textures go before
  // the app does.
  void TearDown() override {
    FileUtils::getInstance()->setSearchPaths(savedPaths);
    TextureCache::getInstance()->removeAllTextures();
  }

  // An item whose activations are counted under its name.
  MenuItemImage* item(const std::string& name, const std::string& normal = "normal.png") {
    // The name is copied into the callback but the fixture is captured by pointer, so an item must
    // not be activated after its test has ended.
    MenuItemImage* i = MenuItemImage::create(normal, "selected.png", "disabled.png",
                                             [this, name](Ref*) { activated.push_back(name); });
    // A fatal ASSERT cannot be used here, since it needs a function returning void. On failure the
    // caller still gets the null pointer.
    EXPECT_NE(i, nullptr);
    return i;
  }

  // A full-screen listener behind everything, counting the touches that reach it.
  void listenBehind() {
    // The order of -10 puts this node behind menus, which the tests add without an order of their
    // own. With scene graph priority the front nodes are asked first, so the listener hears only
    // of touches that no item took.
    Node* back = Node::create();
    scene->addChild(back, -10);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](Touch*, Event*) {
      ++behind;
      return true;
    };
    app.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, back);
  }

  TestApp app;
  // Borrowed: the fixture neither retains nor releases it.
  Scene* scene = nullptr;
  std::string dir;
  std::vector<std::string> savedPaths;
  // Names in order of activation. An item that fired twice would appear twice, which the
  // comparisons with a whole list catch.
  std::vector<std::string> activated;
  // Counts beginnings of touches only; moves and lifts do not change it.
  int behind = 0;
};

}  // namespace

// One menu serves all the cases in turn, so state left over from one touch would disturb the next.
// That is why each case ends by checking that the menu waits again and no item is selected.
TEST_F(MenuTest, ItemsActivateOnlyWhenTheFingerIsLiftedOnThem) {
  // Two 40 x 20 items side by side with 20 points between them: a centred at
  // (290, 480), b at (350, 480) (the menu sits at the window centre).
  const Vec2 onA(290, 480), onB(350, 480), between(320, 480), away(100, 100);
  // Who gets the touch is settled where it begins. "begun between the items" is lifted on a, yet
  // activates nothing and counts 1 behind, while a touch begun on a stays with the menu even when
  // lifted far away.
  struct Case {
    const char* name;
    Vec2 down;
    std::vector<Vec2> moves;
    Vec2 up;
    bool cancel;
    std::vector<std::string> want;
    int behind;
  } cases[] = {
      {"tap", onA, {}, onA, false, {"a"}, 0},
      {"lifted outside without a move", onA, {}, away, false, {}, 0},
      {"dragged off and lifted outside", onA, {between, away}, away, false, {}, 0},
      {"dragged off and back", onA, {away, onA}, onA, false, {"a"}, 0},
      {"dragged onto the other item", onA, {between, onB}, onB, false, {"b"}, 0},
      {"cancelled", onA, {}, onA, true, {}, 0},
      {"begun between the items", between, {onA}, onA, false, {}, 1},
      {"begun away from the menu", away, {}, onB, false, {}, 1},
  };
  listenBehind();
  // The closing null adds no item; the other tests leave it out.
  Menu* menu = Menu::create(item("a"), item("b"), nullptr);
  ASSERT_NE(menu, nullptr);
  // The row is 40 + 20 + 40 = 100 wide, so the item centres lie 30 left and right of x = 320.
  menu->alignItemsHorizontallyWithPadding(20);
  scene->addChild(menu);
  for (const Case& c : cases) {
    activated.clear();
    behind = 0;
    app.touchDown(c.down);
    // With no moves listed, the lift point alone has to decide: "lifted outside without a move"
    // must not activate a, although a was still selected just before.
    for (Vec2 m : c.moves) app.touchMove(m);
    if (c.cancel)
      app.touchCancel(c.up);
    else
      app.touchUp(c.up);
    app.tick();
    EXPECT_EQ(activated, c.want) << c.name;
    EXPECT_EQ(behind, c.behind) << c.name << ": touches on items are swallowed, others pass";
    EXPECT_EQ(menu->getState(), Menu::State::WAITING) << c.name;
    for (Node* child : menu->getChildren())
      EXPECT_FALSE(static_cast<MenuItem*>(child)->isSelected()) << c.name << ": nothing stays selected";
  }
}

TEST_F(MenuTest, TheItemUnderTheFingerShowsItsSelectedPicture) {
  MenuItemImage* a = item("a");
  MenuItemImage* b = item("b");
  Menu* menu = Menu::create(a, b);
  ASSERT_NE(menu, nullptr);
  menu->alignItemsHorizontallyWithPadding(20);
  scene->addChild(menu);
  EXPECT_TRUE(colorsClose(app.screenPixel(290, 480), kRed));
  app.touchDown(Vec2(290, 480));
  EXPECT_TRUE(a->isSelected());
  EXPECT_EQ(menu->getSelectedItem(), a);
  EXPECT_TRUE(colorsClose(app.screenPixel(290, 480), kGreen)) << "pressed item shows the selected picture";
  EXPECT_TRUE(colorsClose(app.screenPixel(350, 480), kRed));
  // A single move jumps from one item to the other without touching the gap, so this one event has
  // to deselect a and select b.
  app.touchMove(Vec2(350, 480));
  EXPECT_FALSE(a->isSelected());
  EXPECT_TRUE(b->isSelected());
  EXPECT_TRUE(colorsClose(app.screenPixel(290, 480), kRed));
  EXPECT_TRUE(colorsClose(app.screenPixel(350, 480), kGreen));
  app.touchUp(Vec2(350, 480));
  EXPECT_TRUE(colorsClose(app.screenPixel(350, 480), kRed));
  EXPECT_EQ(activated, std::vector<std::string>{"b"});
}

// Each case taps the centre of a lone item and expects exactly one side to notice: either the item
// activates or the listener behind counts the touch.
TEST_F(MenuTest, DisabledHiddenOrCoveredItemsAndMenusTakeNoTouch) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas can capture nothing and work only through these
    // three arguments.
    void (*apply)(Menu*, MenuItem*, Node* holder);
    bool activates;
  } cases[] = {
      {"enabled", [](Menu*, MenuItem*, Node*) {}, true},
      {"item disabled", [](Menu*, MenuItem* i, Node*) { i->setEnabled(false); }, false},
      {"item hidden", [](Menu*, MenuItem* i, Node*) { i->setVisible(false); }, false},
      {"menu disabled", [](Menu* m, MenuItem*, Node*) { m->setEnabled(false); }, false},
      {"menu hidden", [](Menu* m, MenuItem*, Node*) { m->setVisible(false); }, false},
      {"inside a hidden node", [](Menu*, MenuItem*, Node* h) { h->setVisible(false); }, false},
      {"enabled again", [](Menu*, MenuItem* i, Node*) {
         i->setEnabled(false);
         i->setEnabled(true);
       }, true},
  };
  // Registered once for all cases: its node hangs on the scene, not on the holder that each case
  // throws away.
  listenBehind();
  for (const Case& c : cases) {
    Node* holder = Node::create();
    scene->addChild(holder);
    MenuItemImage* a = item("a");
    Menu* menu = Menu::create(a);
    holder->addChild(menu);
    c.apply(menu, a, holder);
    activated.clear();
    behind = 0;
    app.tap(Vec2(320, 480));
    EXPECT_EQ(activated.size(), c.activates ? 1u : 0u) << c.name;
    EXPECT_EQ(behind, c.activates ? 0 : 1) << c.name;
    // Without this the item of the previous case would still lie under the next tap.
    holder->removeFromParent();
  }
  // A disabled item shows its disabled picture, and the normal one without it.
  MenuItemImage* a = item("a");
  MenuItemImage* plain = item("plain");
  plain->setDisabledImage(nullptr);
  Menu* menu = Menu::create(a, plain);
  menu->alignItemsHorizontallyWithPadding(20);
  scene->addChild(menu);
  a->setEnabled(false);
  plain->setEnabled(false);
  EXPECT_TRUE(colorsClose(app.screenPixel(290, 480), kBlue));
  EXPECT_TRUE(colorsClose(app.screenPixel(350, 480), kRed));
}

// The front item is added first, so insertion order and z order disagree. If only insertion order
// counted, "under" would take the tap.
TEST_F(MenuTest, OverlappingItemsGoToTheOneInFront) {
  MenuItemImage* under = item("under");
  MenuItemImage* over = item("over");
  Menu* menu = Menu::create();
  menu->addChild(over, 2);
  menu->addChild(under, 1);
  scene->addChild(menu);
  app.tap(Vec2(320, 480));
  EXPECT_EQ(activated, std::vector<std::string>{"over"});
}

TEST_F(MenuTest, AlignmentCentresRowsAndColumnsOnTheMenu) {
  // Positions are item centres relative to the menu. For the column, 20 + 10 + 30 = 60 runs from
  // 30 down to -30: the first item spans 30 to 10 with its centre at 20, the second 0 to -30 with
  // its centre at -15. The default padding row fits a padding of 5: 105 wide, starting at -52.5.
  struct Case {
    const char* name;
    bool horizontal;
    float padding;
    float secondScale;
    std::vector<Vec2> positions;
  } cases[] = {
      // Widths 40 and 60: 130 with the padding, from -65 to 65.
      {"row", true, 30, 1, {{-45, 0}, {35, 0}}},
      // Heights 20 and 30: 60 from top to bottom, first on top.
      {"column", false, 10, 1, {{0, 20}, {0, -15}}},
      {"default padding", true, Menu::kDefaultPadding, 1, {{-32.5f, 0}, {22.5f, 0}}},
      // The second scaled by 2 counts as 120 x 60.
      {"scaled item in a row", true, 0, 2, {{-60, 0}, {20, 0}}},
  };
  for (const Case& c : cases) {
    MenuItemImage* a = item("a");
    MenuItemImage* b = item("b", "wide.png");
    // The item takes its size from the normal picture; the selected and disabled ones are only 40
    // x 20.
    EXPECT_EQ(b->getContentSize(), Size(60, 30));
    // Has to come before the alignment, which works with the scale the item has at that moment.
    b->setScale(c.secondScale);
    Menu* menu = Menu::create(a, b);
    if (c.horizontal)
      menu->alignItemsHorizontallyWithPadding(c.padding);
    else
      menu->alignItemsVerticallyWithPadding(c.padding);
    EXPECT_EQ(a->getPosition(), c.positions[0]) << c.name;
    EXPECT_EQ(b->getPosition(), c.positions[1]) << c.name;
  }
  // Placed like a dialog's button row: a menu at (200, 100) of its parent.
  MenuItemImage* a = item("a");
  Menu* menu = Menu::create(a);
  menu->alignItemsHorizontallyWithPadding(30);
  menu->setPosition(200, 100);
  scene->addChild(menu);
  app.tap(Vec2(200, 100));
  // The item spans x 180 to 220, so this tap misses it by 5 and adds no second name.
  app.tap(Vec2(225, 100));
  EXPECT_EQ(activated, std::vector<std::string>{"a"}) << "the item is 40 wide around (200, 100)";
}

// The callback removes the menu in the middle of the touch that triggered it, so menu and item
// have to survive until the touch handling returns.
TEST_F(MenuTest, CallbacksGetTheItemWithItsUserDataAndMayRemoveTheMenu) {
  int marker = 99;
  Ref* sender = nullptr;
  MenuItemSprite* confirm = MenuItemSprite::create(Sprite::create("normal.png"), Sprite::create("normal.png"),
                                                   [&](Ref* s) {
                                                     sender = s;
                                                     auto* node = static_cast<Node*>(s);
                                                     EXPECT_EQ(*static_cast<int*>(node->getUserData()), 99);
                                                     node->getParent()->removeFromParent();
                                                   });
  ASSERT_NE(confirm, nullptr);
  // Only the address is handed over; `marker` must outlive the tap, in which the callback reads
  // it.
  confirm->setUserData(&marker);
  Menu* menu = Menu::create(confirm);
  scene->addChild(menu);
  app.tap(Vec2(320, 480));
  EXPECT_EQ(sender, confirm);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  app.tap(Vec2(320, 480));  // nothing left to take it
}

TEST_F(MenuTest, MissingPicturesLeaveAnEmptyItem) {
  // Cleared so that the count below covers only the messages of this one creation.
  app.log().clear();
  MenuItemImage* i = MenuItemImage::create("nothere.png", "", [](Ref*) {});
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(app.log().count("missing file: nothere.png"), 1);
  EXPECT_EQ(i->getContentSize(), Size::ZERO);
  EXPECT_EQ(i->getSelectedImage(), nullptr) << "an empty name means no picture";
  Menu* menu = Menu::create(i);
  scene->addChild(menu);
  // Nothing is expected of the tap except that an item without pictures or size gets through it.
  app.tap(Vec2(320, 480));
}

TEST_F(MenuTest, LabelItemsZoomWhileSelectedAndGreyWhenDisabled) {
  Label* text = Label::create();
  // The label has no text, so the size is set by hand to give the item an area that can be
  // touched.
  text->setContentSize(Size(80, 30));
  MenuItemLabel* i = MenuItemLabel::create(text, [this](Ref*) { activated.push_back("label"); });
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->getContentSize(), Size(80, 30));
  Menu* menu = Menu::create(i);
  scene->addChild(menu);
  app.touchDown(Vec2(320, 480));
  // The zoom gets 0.2 seconds in each direction, and the checks ask for the final scale, not one
  // on the way.
  app.tickSeconds(0.2f);
  EXPECT_FLOAT_EQ(i->getScale(), MenuItemLabel::kSelectedZoom);
  app.touchUp(Vec2(320, 480));
  app.tickSeconds(0.2f);
  EXPECT_FLOAT_EQ(i->getScale(), 1.0f);
  EXPECT_EQ(activated, std::vector<std::string>{"label"});
  // Disabling shows on the label's own displayed colour, and enabling has to bring back the white
  // it had before.
  i->setEnabled(false);
  EXPECT_EQ(text->getDisplayedColor(), i->getDisabledColor());
  i->setEnabled(true);
  EXPECT_EQ(text->getDisplayedColor(), Color3B::WHITE);
}
