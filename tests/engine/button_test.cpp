#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "TestApp.h"
#include "engine/ControlButton.h"
#include "engine/Events.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

using namespace engine;
using testing_support::TestApp;

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kNone(0, 0, 0, 255);

bool close(const Color4B& a, const Color4B& b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

void writePicture(const std::string& path, int w, int h, Color4B color) {
  std::vector<Color4B> px(static_cast<size_t>(w * h), color);
  Image image;
  ASSERT_TRUE(image.initWithRawData(&px[0].r, px.size() * 4, w, h, 8));
  ASSERT_TRUE(image.saveToFile(path, false));
}

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::scratchDir("buttons");
    savedPaths = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->addSearchPath(dir, true);
    writePicture(dir + "normal.png", 40, 30, kRed);
    writePicture(dir + "pressed.png", 40, 30, kGreen);
    writePicture(dir + "disabled.png", 40, 30, kBlue);
    writePicture(dir + "close.png", 16, 16, kRed);
    scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
  }
  void TearDown() override {
    FileUtils::getInstance()->setSearchPaths(savedPaths);
    TextureCache::getInstance()->removeAllTextures();
  }

  // A full-screen listener behind everything, counting the touches that reach it.
  void listenBehind() {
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
  Scene* scene = nullptr;
  std::string dir;
  std::vector<std::string> savedPaths;
  int behind = 0;
};

using CE = Control::EventType;
const CE kAllControlEvents = CE::TOUCH_DOWN | CE::DRAG_INSIDE | CE::DRAG_OUTSIDE | CE::DRAG_ENTER | CE::DRAG_EXIT |
                             CE::TOUCH_UP_INSIDE | CE::TOUCH_UP_OUTSIDE | CE::TOUCH_CANCEL;

const char* eventName(CE e) {
  switch (e) {
    case CE::TOUCH_DOWN: return "down";
    case CE::DRAG_INSIDE: return "drag inside";
    case CE::DRAG_OUTSIDE: return "drag outside";
    case CE::DRAG_ENTER: return "enter";
    case CE::DRAG_EXIT: return "exit";
    case CE::TOUCH_UP_INSIDE: return "up inside";
    case CE::TOUCH_UP_OUTSIDE: return "up outside";
    case CE::TOUCH_CANCEL: return "cancel";
    default: return "?";
  }
}

}  // namespace

// --- ControlButton -----------------------------------------------------------

TEST_F(ButtonTest, ControlButtonReportsTheControlEventsOfATouch) {
  // A 64 x 64 close button centred at (300, 300): it covers 268..332.
  const Vec2 in(300, 300), in2(320, 310), out(400, 300);
  struct Case {
    const char* name;
    Vec2 down;
    std::vector<Vec2> moves;
    Vec2 up;
    bool cancel;
    std::vector<std::string> want;
    int behind;
  } cases[] = {
      {"tap", in, {}, in, false, {"down", "up inside"}, 0},
      {"move inside", in, {in2}, in2, false, {"down", "drag inside", "up inside"}, 0},
      {"lifted outside without a move", in, {}, out, false, {"down", "up outside"}, 0},
      {"dragged out", in, {out}, out, false, {"down", "exit", "drag outside", "up outside"}, 0},
      {"dragged out and back",
       in,
       {out, in},
       in,
       false,
       {"down", "exit", "drag outside", "enter", "drag inside", "up inside"},
       0},
      {"cancelled", in, {}, in, true, {"down", "cancel"}, 0},
      {"begun outside", out, {in}, in, false, {}, 1},
  };
  listenBehind();
  ControlButton* button = ControlButton::create(Scale9Sprite::create("close.png"));
  ASSERT_NE(button, nullptr);
  button->setPreferredSize(Size(64, 64));
  button->setPosition(300, 300);
  scene->addChild(button);
  std::vector<std::string> events;
  int upInside = 0;
  button->addTargetWithActionForControlEvents(
      [&](Ref* sender, CE e) {
        EXPECT_EQ(sender, button);
        events.push_back(eventName(e));
      },
      kAllControlEvents);
  button->addTargetWithActionForControlEvents([&](Ref*, CE) { ++upInside; }, CE::TOUCH_UP_INSIDE);
  for (const Case& c : cases) {
    events.clear();
    upInside = 0;
    behind = 0;
    app.touchDown(c.down);
    for (Vec2 m : c.moves) app.touchMove(m);
    if (c.cancel)
      app.touchCancel(c.up);
    else
      app.touchUp(c.up);
    EXPECT_EQ(events, c.want) << c.name;
    EXPECT_EQ(upInside, std::count(c.want.begin(), c.want.end(), "up inside")) << c.name;
    EXPECT_EQ(behind, c.behind) << c.name;
    EXPECT_FALSE(button->isHighlighted()) << c.name;
  }
}

TEST_F(ButtonTest, ControlButtonHighlightsAndZoomsWhilePressed) {
  struct Case {
    const char* name;
    bool zoom;
    float startScale;
  } cases[] = {{"zoom on", true, 1}, {"zoom off", false, 1}, {"zoom from a scaled button", true, 2}};
  for (const Case& c : cases) {
    ControlButton* button = ControlButton::create(Scale9Sprite::create("close.png"));
    button->setZoomOnTouchDown(c.zoom);
    button->setScale(c.startScale);
    button->setPosition(300, 300);
    scene->addChild(button);
    app.touchDown(Vec2(300, 300));
    EXPECT_TRUE(button->isHighlighted()) << c.name;
    EXPECT_EQ(button->getState(), Control::State::HIGH_LIGHTED) << c.name;
    app.tickSeconds(0.2f);
    EXPECT_FLOAT_EQ(button->getScale(), c.startScale * (c.zoom ? ControlButton::kZoomOnTouchDown : 1)) << c.name;
    // Off the button the highlight goes, and with it the zoom.
    app.touchMove(Vec2(500, 500));
    app.tickSeconds(0.2f);
    EXPECT_FALSE(button->isHighlighted()) << c.name;
    EXPECT_FLOAT_EQ(button->getScale(), c.startScale) << c.name;
    app.touchMove(Vec2(300, 300));
    app.tickSeconds(0.2f);
    app.touchUp(Vec2(300, 300));
    app.tickSeconds(0.2f);
    EXPECT_FLOAT_EQ(button->getScale(), c.startScale) << c.name;
    EXPECT_EQ(button->getState(), Control::State::NORMAL) << c.name;
    button->removeFromParent();
  }
}

TEST_F(ButtonTest, DisabledOrHiddenControlButtonsTakeNoTouch) {
  struct Case {
    const char* name;
    void (*apply)(ControlButton*, Node* holder);
  } cases[] = {
      {"disabled", [](ControlButton* b, Node*) { b->setEnabled(false); }},
      {"hidden", [](ControlButton* b, Node*) { b->setVisible(false); }},
      {"inside a hidden node", [](ControlButton*, Node* h) { h->setVisible(false); }},
  };
  listenBehind();
  for (const Case& c : cases) {
    Node* holder = Node::create();
    scene->addChild(holder);
    ControlButton* button = ControlButton::create(Scale9Sprite::create("close.png"));
    button->setPosition(300, 300);
    holder->addChild(button);
    int events = 0;
    button->addTargetWithActionForControlEvents([&](Ref*, CE) { ++events; }, kAllControlEvents);
    c.apply(button, holder);
    behind = 0;
    app.tap(Vec2(300, 300));
    EXPECT_EQ(events, 0) << c.name;
    EXPECT_EQ(behind, 1) << c.name;
    holder->removeFromParent();
  }
  // Disabled while pressed: the touch ends without an up event.
  ControlButton* button = ControlButton::create(Scale9Sprite::create("close.png"));
  button->setPosition(300, 300);
  scene->addChild(button);
  std::vector<std::string> events;
  button->addTargetWithActionForControlEvents([&](Ref*, CE e) { events.push_back(eventName(e)); }, kAllControlEvents);
  app.touchDown(Vec2(300, 300));
  button->setEnabled(false);
  EXPECT_EQ(button->getState(), Control::State::DISABLED);
  app.touchUp(Vec2(300, 300));
  EXPECT_EQ(events, std::vector<std::string>{"down"});
}

TEST_F(ButtonTest, ControlButtonHandlersCanBeRemovedAndMayDeleteTheButton) {
  ControlButton* button = ControlButton::create(Scale9Sprite::create("close.png"));
  button->setPosition(300, 300);
  scene->addChild(button);
  int owner = 0, kept = 0, removed = 0;
  button->addTargetWithActionForControlEvents(&owner, [&](Ref*, CE) { ++removed; }, CE::TOUCH_UP_INSIDE | CE::TOUCH_DOWN);
  button->addTargetWithActionForControlEvents([&](Ref*, CE) { ++kept; }, CE::TOUCH_UP_INSIDE);
  button->removeTargetWithActionForControlEvents(&owner, CE::TOUCH_UP_INSIDE);
  app.tap(Vec2(300, 300));
  EXPECT_EQ(removed, 1) << "still there for touch down";
  EXPECT_EQ(kept, 1);
  // A close button that deletes its holder on touch-up-inside.
  Node* sticker = Node::create();
  scene->addChild(sticker);
  ControlButton* close = ControlButton::create(Scale9Sprite::create("close.png"));
  close->setPreferredSize(Size(64, 64));
  close->setPosition(100, 100);
  sticker->addChild(close);
  close->addTargetWithActionForControlEvents([sticker](Ref*, CE) { sticker->removeFromParent(); }, CE::TOUCH_UP_INSIDE);
  app.tap(Vec2(80, 80));
  EXPECT_EQ(sticker->getParent(), nullptr) << "64 x 64 around (100, 100) takes (80, 80)";
}

TEST_F(ButtonTest, ControlButtonSizesItsBackgroundAndTitle) {
  ControlButton* plain = ControlButton::create(Scale9Sprite::create("close.png"));
  EXPECT_EQ(plain->getContentSize(), Size(16, 16)) << "the background picture's size without a title";
  plain->setPreferredSize(Size(64, 48));
  EXPECT_EQ(plain->getContentSize(), Size(64, 48));
  EXPECT_EQ(plain->getBackgroundSprite()->getPreferredSize(), Size(64, 48));
  EXPECT_EQ(plain->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
  plain->setPosition(300, 300);
  scene->addChild(plain);
  // The background fills the 64 x 48 box around (300, 300).
  for (Vec2 p : {Vec2(270, 277), Vec2(329, 322), Vec2(300, 300)})
    EXPECT_TRUE(close(app.screenPixel(static_cast<int>(p.x), static_cast<int>(p.y)), kRed)) << p.x << "," << p.y;
  for (Vec2 p : {Vec2(266, 300), Vec2(300, 326)})
    EXPECT_TRUE(close(app.screenPixel(static_cast<int>(p.x), static_cast<int>(p.y)), kNone)) << p.x << "," << p.y;

  if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "needs fonts-dejavu-core (scripts/setup.sh)";
  Label* title = Label::createWithTTF("Go on", kFont, 24);
  ControlButton* titled = ControlButton::create(title, Scale9Sprite::create("close.png"));
  Size t = title->getContentSize();
  ASSERT_GT(t.width, 16);
  EXPECT_EQ(titled->getContentSize(), Size(t.width + 24, t.height + 4)) << "title plus the margins";
  EXPECT_EQ(title->getPosition(), Vec2(titled->getContentSize().width / 2, titled->getContentSize().height / 2));
  titled->setTitleColorForState(Color3B(255, 255, 0), Control::State::HIGH_LIGHTED);
  titled->setTitleForState("Pressed", Control::State::HIGH_LIGHTED);
  titled->setHighlighted(true);
  EXPECT_EQ(title->getString(), "Pressed");
  EXPECT_EQ(title->getTextColor(), Color4B(255, 255, 0, 255));
  titled->setHighlighted(false);
  EXPECT_EQ(title->getString(), "Go on");
  EXPECT_EQ(title->getTextColor(), Color4B::WHITE);
}
