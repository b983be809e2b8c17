/*
 * Sends simulated touches to ui::Button and ControlButton and checks the callbacks they make, the
 * pixels they draw and the sizes they report. The fixture gives each test a new scene and small
 * one-colour pictures, so reading one pixel tells which state is on screen. The touch tests run a
 * table of gestures, compare the recorded event names with a wanted list, and count the touches
 * that reach a listener behind the button. Search paths and cached textures are shared by the
 * process, so the fixture restores or clears them afterwards.
 */
#include <gtest/gtest.h>

#include "PictureHelpers.h"

#include <cstdlib>
#include <filesystem>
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
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using testing_support::colorsClose;
using testing_support::writePicture;
using testing_support::TestApp;

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The normal, pressed and disabled pictures are red, green and blue. kNone is opaque black, the
// colour expected where nothing has been drawn.
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kNone(0, 0, 0, 255);

// Gives each test a running scene and four pictures on the search path. A picture is plain in
// colour and known in size, so the expected edge of a button can be worked out from its position:
// 40 x 30 around (300, 300) ends at x 320.
class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file names are appended to dir without a separator, so it has to end in a slash.
    // Otherwise the pictures would be written beside the directory and not into it.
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
    // The next test writes pictures under the same names. Emptying the cache makes it load its own
    // files and not textures kept from this test. app is a member, so it is still alive at this
    // point.
    TextureCache::getInstance()->removeAllTextures();
  }

  // A full-screen listener behind everything, counting the touches that reach it.
  void listenBehind() {
    // The z-order of -10 puts this node below the buttons, so its listener is asked after theirs.
    // It hears of a touch just when no button has swallowed it.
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
  // Counts touches that began and got past the button. Tests that use it set it to 0 before each
  // gesture, because the listener stays for the whole test.
  int behind = 0;
};

using CE = Control::EventType;
// The events form a bit mask, so one handler registered with this value records a whole gesture in
// the order it happens.
const CE kAllControlEvents = CE::TOUCH_DOWN | CE::DRAG_INSIDE | CE::DRAG_OUTSIDE | CE::DRAG_ENTER | CE::DRAG_EXIT |
                             CE::TOUCH_UP_INSIDE | CE::TOUCH_UP_OUTSIDE | CE::TOUCH_CANCEL;

// Expects a single event and not a combination. A mix of bits falls through to "?", which matches
// no wanted list and so shows up as a failure.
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

using TE = ui::Widget::TouchEventType;

const char* phaseName(TE t) {
  switch (t) {
    case TE::BEGAN: return "began";
    case TE::MOVED: return "moved";
    case TE::ENDED: return "ended";
    case TE::CANCELED: return "canceled";
  }
  // Reached just for a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new phase is added and not handled.
  return "?";
}

// Colour of a screen pixel, ignoring alpha.
Color4B at(TestApp& app, float x, float y) {
  // The casts drop the fraction, so a probe at x 321.5 reads pixel column 321. Tests that check an
  // edge have to allow for that.
  Color4B c = app.screenPixel(static_cast<int>(x), static_cast<int>(y));
  c.a = 255;
  return c;
}

}  // namespace

// --- ui::Button ----------------------------------------------------------------

TEST_F(ButtonTest, ButtonTouchEventsFollowWhereTheFingerIsLifted) {
  // A 40 x 30 button centred at (300, 300): it covers 280..320 x 285..315.
  const Vec2 in(300, 300), in2(310, 305), out(400, 300);
  // One gesture and its expected result. A click goes with "ended" and not with "canceled". The
  // touch point at release counts by itself: lifting outside cancels even when no move came before
  // it.
  struct Case {
    const char* name;
    Vec2 down;
    std::vector<Vec2> moves;
    Vec2 up;
    bool cancel;
    std::vector<std::string> want;
    int clicks, behind;
  } cases[] = {
      {"tap", in, {}, in, false, {"began", "ended"}, 1, 0},
      {"moved inside", in, {in2}, in2, false, {"began", "moved", "ended"}, 1, 0},
      {"lifted outside without a move", in, {}, out, false, {"began", "canceled"}, 0, 0},
      {"dragged off", in, {out}, out, false, {"began", "moved", "canceled"}, 0, 0},
      {"dragged off and back", in, {out, in}, in, false, {"began", "moved", "moved", "ended"}, 1, 0},
      {"cancelled", in, {}, in, true, {"began", "canceled"}, 0, 0},
      {"begun outside", out, {in}, in, false, {}, 0, 1},
  };
  listenBehind();
  ui::Button* button = ui::Button::create("normal.png", "pressed.png", "disabled.png");
  ASSERT_NE(button, nullptr);
  button->setPosition(300, 300);
  scene->addChild(button);
  std::vector<std::string> phases;
  int clicks = 0;
  button->addTouchEventListener([&](Ref* sender, TE t) {
    EXPECT_EQ(sender, button);
    phases.push_back(phaseName(t));
  });
  button->addClickEventListener([&](Ref*) { ++clicks; });
  // The same button serves all rows, so a press that was not closed properly would show in the
  // next one. In "dragged off and back" the finger goes down at 300, moves to 400 and returns:
  // began, moved, moved, then ended with one click, because leaving the button does not give up
  // the touch.
  for (const Case& c : cases) {
    phases.clear();
    clicks = 0;
    behind = 0;
    app.touchDown(c.down);
    for (Vec2 m : c.moves) app.touchMove(m);
    if (c.cancel)
      app.touchCancel(c.up);
    else
      app.touchUp(c.up);
    EXPECT_EQ(phases, c.want) << c.name;
    EXPECT_EQ(clicks, c.clicks) << c.name;
    // Only the row that begins outside reaches the listener behind. Moving onto the button later
    // does not start a press, so its phase list stays empty.
    EXPECT_EQ(behind, c.behind) << c.name << ": touches on the button are swallowed";
    EXPECT_FALSE(button->isHighlighted()) << c.name;
  }
}

TEST_F(ButtonTest, ButtonShowsThePictureOfItsState) {
  ui::Button* button = ui::Button::create("normal.png", "pressed.png", "disabled.png");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getContentSize(), Size(40, 30));
  EXPECT_EQ(button->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
  button->setPosition(300, 300);
  scene->addChild(button);
  EXPECT_TRUE(colorsClose(at(app, 300, 300), kRed));
  // The right edge lies at 300 + 20 = 320, so pixel 322 must be background.
  EXPECT_TRUE(colorsClose(at(app, 322, 300), kNone)) << "40 wide";
  app.touchDown(Vec2(300, 300));
  EXPECT_TRUE(colorsClose(at(app, 300, 300), kGreen)) << "pressed";
  // The touch is still held here. The picture follows the finger's position, so the normal one
  // returns before the release.
  app.touchMove(Vec2(400, 300));
  EXPECT_TRUE(colorsClose(at(app, 300, 300), kRed)) << "finger off the button";
  app.touchUp(Vec2(400, 300));
  button->setEnabled(false);
  EXPECT_TRUE(colorsClose(at(app, 300, 300), kBlue)) << "disabled";
  button->setEnabled(true);
  EXPECT_TRUE(colorsClose(at(app, 300, 300), kRed));
  // Not bright: the disabled picture on a button that still takes taps.
  int clicks = 0;
  button->addClickEventListener([&](Ref*) { ++clicks; });
  // Brightness changes the picture alone, while setEnabled() also decides whether touches are
  // taken. That is why the tap below still counts as a click.
  button->setBright(false);
  EXPECT_TRUE(colorsClose(at(app, 300, 300), kBlue));
  app.tap(Vec2(300, 300));
  EXPECT_EQ(clicks, 1);
  button->setBright(true);
  EXPECT_TRUE(colorsClose(at(app, 300, 300), kRed));

  // One picture for every state, as the game's buttons load them.
  ui::Button* single = ui::Button::create("pressed.png", "pressed.png", "pressed.png");
  single->setPosition(100, 100);
  scene->addChild(single);
  single->setEnabled(false);
  EXPECT_TRUE(colorsClose(at(app, 100, 100), kGreen));
  // No pressed or disabled picture: the normal one shows in those states.
  ui::Button* plain = ui::Button::create("normal.png");
  plain->setPosition(500, 500);
  scene->addChild(plain);
  app.touchDown(Vec2(500, 500));
  EXPECT_TRUE(colorsClose(at(app, 500, 500), kRed));
  app.touchUp(Vec2(500, 500));
  plain->setEnabled(false);
  EXPECT_TRUE(colorsClose(at(app, 500, 500), kRed));
}

TEST_F(ButtonTest, HiddenDisabledOrTouchlessButtonsTakeNoTouch) {
  struct Case {
    const char* name;
    // Captureless lambdas fit this plain function pointer. Each gets the holder as well as the
    // button, because one row hides the parent to show that visibility is judged along the whole
    // chain of ancestors.
    void (*apply)(ui::Button*, Node* holder);
  } cases[] = {
      {"disabled", [](ui::Button* b, Node*) { b->setEnabled(false); }},
      {"hidden", [](ui::Button* b, Node*) { b->setVisible(false); }},
      {"inside a hidden node", [](ui::Button*, Node* h) { h->setVisible(false); }},
      {"touch off", [](ui::Button* b, Node*) { b->setTouchEnabled(false); }},
  };
  listenBehind();
  for (const Case& c : cases) {
    Node* holder = Node::create();
    scene->addChild(holder);
    ui::Button* button = ui::Button::create("normal.png", "pressed.png", "disabled.png");
    button->setPosition(300, 300);
    holder->addChild(button);
    int events = 0;
    button->addTouchEventListener([&](Ref*, TE) { ++events; });
    c.apply(button, holder);
    behind = 0;
    app.tap(Vec2(300, 300));
    EXPECT_EQ(events, 0) << c.name;
    // A button that takes no touch must also not swallow it. The tap has to go on to what lies
    // below.
    EXPECT_EQ(behind, 1) << c.name;
    // Without this the buttons of earlier rows would pile up at the same point, and a touch could
    // meet one of them instead of the button under test.
    holder->removeFromParent();
  }
}

TEST_F(ButtonTest, PressedZoomGrowsThePicturesAndEasesBack) {
  // The 40 x 30 picture at (300, 300) reaches x 320; grown by the zoom scale
  // it reaches 300 + 20 * (1 + zoom).
  struct Case {
    const char* name;
    bool action;
    float zoom;
    // Lies outside the resting picture and inside the grown one. A zoom of 0.5 moves the edge from
    // 320 to 330, so 328.5 is covered while pressed. In the row without a pressed action the probe
    // has to stay black.
    float probeX;
    bool grown;
  } cases[] = {
      {"default zoom", true, ui::Button::kDefaultZoomScale, 321.5f, true},
      {"larger zoom", true, 0.5f, 328.5f, true},
      {"no pressed action", false, 0.5f, 321.5f, false},
  };
  for (const Case& c : cases) {
    ui::Button* button = ui::Button::create("normal.png");
    button->setPressedActionEnabled(c.action);
    button->setZoomScale(c.zoom);
    button->setPosition(300, 300);
    scene->addChild(button);
    EXPECT_TRUE(colorsClose(at(app, c.probeX, 300), kNone)) << c.name;
    app.touchDown(Vec2(300, 300));
    // Long enough for the zoom to finish, so the exact end scale can be compared.
    app.tickSeconds(0.2f);
    EXPECT_TRUE(colorsClose(at(app, c.probeX, 300), c.grown ? kRed : kNone)) << c.name << ": pressed";
    EXPECT_FLOAT_EQ(button->getPressedZoomNode()->getScale(), c.action ? 1 + c.zoom : 1.0f) << c.name;
    // The zoom is applied to an inner node. The button's own scale stays free for the game to set
    // or animate, and the two multiply.
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f) << c.name << ": the button node keeps its scale";
    app.touchUp(Vec2(300, 300));
    // Two frames fall inside the way back, so the scale must lie strictly between 1 and the
    // pressed value. A jump straight to 1 would fail here, though the later check would not notice
    // it.
    app.tick(2);
    if (c.action) {
      float s = button->getPressedZoomNode()->getScale();
      EXPECT_TRUE(s > 1.0f && s < 1.0f + c.zoom) << c.name << ": on its way back, not there at once (" << s << ")";
    }
    app.tickSeconds(0.2f);
    EXPECT_FLOAT_EQ(button->getPressedZoomNode()->getScale(), 1.0f) << c.name << ": back on release";
    EXPECT_TRUE(colorsClose(at(app, c.probeX, 300), kNone)) << c.name;
    button->removeFromParent();
  }
  // A button scaled by its own action zooms on top of it.
  ui::Button* pulsing = ui::Button::create("normal.png");
  pulsing->setPressedActionEnabled(true);
  pulsing->setPosition(300, 300);
  pulsing->setScale(2.0f);
  scene->addChild(pulsing);
  app.touchDown(Vec2(300, 300));
  app.tickSeconds(0.2f);
  // Half of 88 puts the edge at 344, so pixel 343 is just inside. With the button's own scale
  // alone the edge would be at 340 and the pixel black.
  EXPECT_TRUE(colorsClose(at(app, 343, 300), kRed)) << "40 x 2 x 1.1 = 88 wide";
  app.touchUp(Vec2(300, 300));
}

TEST_F(ButtonTest, ButtonSizesPicturesFromFramesAndMissingFiles) {
  // Nine-slicing on: the size set is kept and the pictures stretch to it.
  ui::Button* wide = ui::Button::create("normal.png", "pressed.png");
  wide->setContentSize(Size(100, 50));
  EXPECT_EQ(wide->getContentSize(), Size(40, 30)) << "without nine-slicing the picture decides";
  // The size given earlier was not lost: turning nine-slicing on brings back the 100 x 50, without
  // a second setContentSize().
  wide->setScale9Enabled(true);
  EXPECT_EQ(wide->getContentSize(), Size(100, 50));
  wide->setPosition(300, 300);
  scene->addChild(wide);
  // The stretched button covers 250..350 x 275..325. This point is outside a 40 x 30 picture, so
  // red here shows that the picture itself was stretched and not just the reported size.
  EXPECT_TRUE(colorsClose(at(app, 345, 320), kRed));
  EXPECT_TRUE(colorsClose(at(app, 352, 300), kNone));
  app.tap(Vec2(345, 320));
  app.touchDown(Vec2(345, 320));
  EXPECT_TRUE(colorsClose(at(app, 345, 320), kGreen)) << "the pressed picture stretches too";
  app.touchUp(Vec2(345, 320));
  wide->removeFromParent();

  // Sprite-frame names.
  Texture2D* texture = TextureCache::getInstance()->addImage("pressed.png");
  ASSERT_NE(texture, nullptr);
  // The reference keeps the frame alive while the lookup below hands out a plain pointer to it.
  RefPtr<SpriteFrame> frame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 20, 10)));
  // The lookup is shared by the program, and the replacement refers to local variables of this
  // test. It is put back right after the button is created, before the ASSERT can leave the test.
  // Other names go to the earlier lookup if there was one, and otherwise give null.
  auto saved = spriteFrameLookup();
  spriteFrameLookup() = [&](const std::string& name) -> SpriteFrame* {
    return name == "btn_frame" ? frame.get() : saved ? saved(name) : nullptr;
  };
  ui::Button* framed = ui::Button::create("btn_frame", "", "", ui::Button::TextureResType::PLIST);
  spriteFrameLookup() = saved;
  ASSERT_NE(framed, nullptr);
  // The size comes from the frame's 20 x 10 rectangle and not from the 40 x 30 texture it is cut
  // from.
  EXPECT_EQ(framed->getContentSize(), Size(20, 10));
  framed->setPosition(100, 100);
  scene->addChild(framed);
  EXPECT_TRUE(colorsClose(at(app, 100, 100), kGreen));

  // A missing picture: one log line and an empty button that still works.
  app.log().clear();
  ui::Button* missing = ui::Button::create("nothere.png", "nothere.png", "nothere.png");
  ASSERT_NE(missing, nullptr);
  // Three lines, one for each of the three pictures asked for, even though the name is the same.
  EXPECT_EQ(app.log().count("missing file: nothere.png"), 3);
  EXPECT_EQ(missing->getContentSize(), Size::ZERO);
  missing->setPosition(500, 500);
  scene->addChild(missing);
  // Switching off and on goes through the states whose pictures are missing, and the tap goes
  // through the pressed one. None of this may rely on a picture being there.
  missing->setEnabled(false);
  missing->setEnabled(true);
  app.tap(Vec2(500, 500));
}

TEST_F(ButtonTest, ButtonTitleDrawsOnThePicture) {
  ui::Button* button = ui::Button::create("disabled.png");
  button->setScale9Enabled(true);
  button->setContentSize(Size(160, 60));
  button->setPosition(300, 300);
  button->setTitleText("OK");
  EXPECT_EQ(button->getTitleText(), "OK");
  EXPECT_EQ(button->getTitleRenderer()->getString(), "OK");
  button->setTitleColor(Color3B(255, 255, 0));
  EXPECT_EQ(button->getTitleColor(), Color3B(255, 255, 0));
  scene->addChild(button);
  // The checks above concern stored text and colour and need no font file, so they count even on a
  // machine where the rest is skipped.
  if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "needs fonts-dejavu-core (scripts/setup.sh)";
  button->setTitleFontName(kFont);
  button->setTitleFontSize(40);
  EXPECT_EQ(button->getTitleRenderer()->getFontSize(), 40);
  EXPECT_TRUE(button->getTitleRenderer()->hasFont());
  // Yellow letters on the blue picture, around the centre.
  Image* img = app.screenPixels();
  ASSERT_NE(img, nullptr);
  // The loops scan the button's own box, 160 x 60 around (300, 300). Title pixels are expected in
  // the middle, x 261 to 339, and a yellow one in the side parts would mean the title is off
  // centre.
  int yellow = 0, outside = 0;
  for (int y = 270; y < 330; ++y)
    for (int x = 220; x < 380; ++x) {
      // The image stores its top row first, while screen y grows upwards, so the row is turned
      // over: y 0 is the last row. A pixel takes 4 bytes.
      const unsigned char* p = img->getData() + ((img->getHeight() - 1 - y) * img->getWidth() + x) * 4;
      // Limits instead of an exact colour, because smoothed letter edges blend yellow with the
      // blue behind them. Pixels with too much blue are left out of both counts.
      bool isYellow = p[0] > 200 && p[1] > 200 && p[2] < 80;
      if (!isYellow) continue;
      if (x > 260 && x < 340) ++yellow;
      else ++outside;
    }
  EXPECT_GT(yellow, 100);
  EXPECT_EQ(outside, 0) << "the title is centred";
  app.saveScreenshot("button_title.png");
}

TEST_F(ButtonTest, AScrollViewThatTakesTheTouchCancelsTheButton) {
  auto* view = ui::ScrollView::create();
  view->setContentSize(Size(200, 300));
  view->setPosition(100, 100);
  view->setDirection(ui::ScrollView::Direction::VERTICAL);
  view->setInnerContainerSize(Size(200, 900));
  view->setInertiaScrollEnabled(false);
  scene->addChild(view);
  ui::Button* button = ui::Button::create("normal.png", "pressed.png");
  button->setPosition(100, 750);
  view->addChild(button);
  std::vector<std::string> phases;
  button->addTouchEventListener([&](Ref*, TE t) { phases.push_back(phaseName(t)); });
  app.tick();
  // The button's place on screen depends on how the inner container is scrolled, so it is asked
  // for and not calculated. (20, 15) is the centre of the 40 x 30 button in its own coordinates.
  Vec2 centre = button->convertToWorldSpace(Vec2(20, 15));
  // A tap still works inside the list.
  app.tap(centre);
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "ended"}));
  phases.clear();
  app.drag(centre, centre + Vec2(0, 60), 10);
  ASSERT_FALSE(phases.empty());
  // Just the two ends of the list are fixed. How many moves the button hears before the view takes
  // over depends on the view's drag threshold, so the middle is left open.
  EXPECT_EQ(phases.front(), "began");
  EXPECT_EQ(phases.back(), "canceled");
  EXPECT_EQ(std::count(phases.begin(), phases.end(), "ended"), 0);
  EXPECT_FALSE(button->isHighlighted());
}

// --- ControlButton -----------------------------------------------------------

TEST_F(ButtonTest, ControlButtonReportsTheControlEventsOfATouch) {
  // A 64 x 64 close button centred at (300, 300): it covers 268..332.
  const Vec2 in(300, 300), in2(320, 310), out(400, 300);
  // One gesture and its control events. Here a lift outside is reported as "up outside" and not as
  // a cancel, unlike ui::Button. One move can give two events: crossing the edge sends "exit" and
  // then "drag outside", and coming back sends "enter" and then "drag inside".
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
  // The picture is 16 x 16, so the touch area has to follow the preferred size. The point (320,
  // 310) is 20 to the right of the centre, inside the 64-wide box but well outside the bare
  // picture.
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
  // A second handler with a narrow mask runs beside the first. It must be called for this one
  // event and not for the others the same gesture sends.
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
    // The expected number is counted from the wanted list, which keeps the two from drifting apart
    // when a row is changed.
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
    // The zoom is relative to the scale the button had before the touch. With a start of 2 the
    // goal is 2 * kZoomOnTouchDown; an absolute goal would shrink the button.
    EXPECT_FLOAT_EQ(button->getScale(), c.startScale * (c.zoom ? ControlButton::kZoomOnTouchDown : 1)) << c.name;
    // Off the button the highlight goes, and with it the zoom.
    app.touchMove(Vec2(500, 500));
    app.tickSeconds(0.2f);
    EXPECT_FALSE(button->isHighlighted()) << c.name;
    EXPECT_FLOAT_EQ(button->getScale(), c.startScale) << c.name;
    // Coming back on zooms a second time before the release. If the button took its current scale
    // as the new base, repeated crossings would make it grow, and the check for the start scale
    // would catch that.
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
    // As with ui::Button, a touch the control refuses must pass on to the listener behind it.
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
  // The button has already accepted the touch here, so switching it off has to end that touch. The
  // later release then finds nothing to report, and the list shows that no cancel event is sent
  // either.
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
  // The address of owner is a key that names this handler for removal; its value does not matter.
  // The handler is registered for two events and then removed for one, so it still answers touch
  // down.
  button->addTargetWithActionForControlEvents(&owner, [&](Ref*, CE) { ++removed; }, CE::TOUCH_UP_INSIDE | CE::TOUCH_DOWN);
  button->addTargetWithActionForControlEvents([&](Ref*, CE) { ++kept; }, CE::TOUCH_UP_INSIDE);
  button->removeTargetWithActionForControlEvents(&owner, CE::TOUCH_UP_INSIDE);
  app.tap(Vec2(300, 300));
  // One tap sends a touch down and a touch up inside. The keyed handler now counts just the first,
  // and the handler without a key just the second.
  EXPECT_EQ(removed, 1) << "still there for touch down";
  EXPECT_EQ(kept, 1);
  // A close button that deletes its holder on touch-up-inside.
  RefPtr<Node> sticker = Node::create();  // held, so it can be looked at after it leaves
  scene->addChild(sticker);
  ControlButton* close = ControlButton::create(Scale9Sprite::create("close.png"));
  close->setPreferredSize(Size(64, 64));
  close->setPosition(100, 100);
  sticker->addChild(close);
  Node* holder = sticker.get();
  // Captures a plain pointer on purpose: a RefPtr stored in the handler would make the node own
  // itself through its child button, and it would never be freed. The handler takes the button out
  // of the scene while its own event is being delivered, so the control must cope with that.
  close->addTargetWithActionForControlEvents([holder](Ref*, CE) { holder->removeFromParent(); }, CE::TOUCH_UP_INSIDE);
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
  // The box spans x 268..332 and y 276..324. The first points lie just inside two opposite corners
  // and at the centre, and the other two lie 2 pixels beyond the left and top edges.
  plain->setPosition(300, 300);
  scene->addChild(plain);
  // The background fills the 64 x 48 box around (300, 300).
  for (Vec2 p : {Vec2(270, 277), Vec2(329, 322), Vec2(300, 300)})
    EXPECT_TRUE(colorsClose(app.screenPixel(static_cast<int>(p.x), static_cast<int>(p.y)), kRed)) << p.x << "," << p.y;
  for (Vec2 p : {Vec2(266, 300), Vec2(300, 326)})
    EXPECT_TRUE(colorsClose(app.screenPixel(static_cast<int>(p.x), static_cast<int>(p.y)), kNone)) << p.x << "," << p.y;

  if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "needs fonts-dejavu-core (scripts/setup.sh)";
  Label* title = Label::createWithTTF("Go on", kFont, 24);
  ControlButton* titled = ControlButton::create(title, Scale9Sprite::create("close.png"));
  Size t = title->getContentSize();
  // The title must be wider than the 16-pixel picture, so that the size checked next comes from
  // the title and not from the background.
  ASSERT_GT(t.width, 16);
  // The 24 and 4 are totals over both sides, and the next check makes sure the title sits in the
  // middle of the enlarged box.
  EXPECT_EQ(titled->getContentSize(), Size(t.width + 24, t.height + 4)) << "title plus the margins";
  EXPECT_EQ(title->getPosition(), Vec2(titled->getContentSize().width / 2, titled->getContentSize().height / 2));
  // Text and colour are stored for a state and appear when the button enters it. setHighlighted()
  // switches the state without a touch.
  titled->setTitleColorForState(Color3B(255, 255, 0), Control::State::HIGH_LIGHTED);
  titled->setTitleForState("Pressed", Control::State::HIGH_LIGHTED);
  titled->setHighlighted(true);
  EXPECT_EQ(title->getString(), "Pressed");
  EXPECT_EQ(title->getTextColor(), Color4B(255, 255, 0, 255));
  titled->setHighlighted(false);
  // Leaving the highlight brings back the text the label was created with. No text or colour was
  // set for the normal state, so the original ones must have been kept.
  EXPECT_EQ(title->getString(), "Go on");
  EXPECT_EQ(title->getTextColor(), Color4B::WHITE);
}
