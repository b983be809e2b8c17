// The more-games button with pictures from the host (local files here): it
// hides until they are there, enters once, turns grey under the finger,
// cycles the large variant's icon every 7 s and keeps only the newest button
// registered for the host's notices.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "TestApp.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "bridges/KVRMoreGameManager.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "framework/KVRMoreGameButton.h"

using engine::Color3B;
using engine::Node;
using engine::Rect;
using engine::Scene;
using engine::Size;
using engine::Vec2;
using testing_support::TestApp;

namespace {

// Plays KVRMoreGameButton in a test app, frame by frame, and checks its visibility, scale, colour,
// icon and touches. The button asks for its pictures through callbacks that read the fixture's
// host, so a test changes what the button finds by assigning host before it ticks or sends a
// notice. The image source and the icon index are shared by the whole process: the fixture empties
// the first after each test, and the cycling test reads the second instead of assuming where it
// starts.
const char* const kSmallImage = "content/common/button/btn_home.png";  // 110 x 110
const char* const kLargeImage = "content/start/btn_rate.png";          // 110 x 110
const std::vector<std::string> kIcons = {"content/start/head1.png", "content/start/head2.png",
                                         "content/start/logo.png"};

struct Host {
  std::string small, large, firstIcon;
  std::vector<std::string> icons;
};

// A full-screen widget under the button counts the taps that get past it, which is how the tests
// tell a swallowed touch from one that was let through.
class MoreGames : public ::testing::Test {
 protected:
  TestApp app;
  Scene* scene = nullptr;
  Node* parent = nullptr;
  engine::ui::Widget* below = nullptr;
  int belowTaps = 0;
  Host host;

  void SetUp() override {
    RWVisibleRect::setupVisibleRect(640, 960);
    visibleSize = app.director()->getVisibleSize();
    // The callbacks look at host when they are called, so assigning host later still reaches a
    // button that already exists.
    KVRMoreGameButton::setImageSource({[this] { return host.small; }, [this] { return host.large; },
                                       [this] { return host.firstIcon; }, [this] { return host.icons; }});
    scene = Scene::create();
    below = engine::ui::Widget::create();
    below->setTouchEnabled(true);
    below->setAnchorPoint(Vec2::ZERO);
    below->setContentSize(Size(640, 960));
    below->addClickEventListener([this](engine::Ref*) { ++belowTaps; });
    scene->addChild(below);
    parent = Node::create();
    parent->setContentSize(Size(640, 960));
    // Above the widget at z-order 0, so that the button is offered a touch first.
    scene->addChild(parent, 10);
    app.director()->runWithScene(scene);
    app.tick();
  }
  // The callbacks hold a pointer to this fixture, which is destroyed after each test, so the
  // shared source must not keep them.
  void TearDown() override { KVRMoreGameButton::setImageSource({}); }

  // The position is set after the button joins the tree. That is early enough, since the button
  // does not show itself before the next frame.
  KVRMoreGameButton* make(bool small, Vec2 at = Vec2(300, 500)) {
    KVRMoreGameButton* button = KVRMoreGameButton::create(small);
    parent->addChild(button, KVRMoreGameButton::kZOrder);
    button->setPosition(at);
    return button;
  }
  // The cache hands back the same texture for the same path, so comparing pointers tells which
  // picture a sprite shows.
  engine::Texture2D* texture(const std::string& path) { return engine::TextureCache::getInstance()->addImage(path); }
};

}  // namespace

TEST_F(MoreGames, SmallButtonEntersOnTheNextFrame) {
  host.small = kSmallImage;
  KVRMoreGameButton* button = make(true);
  EXPECT_FALSE(button->isVisible());
  // The button has no size until the first frame, when it takes that of its picture.
  EXPECT_EQ(button->getContentSize(), Size());
  app.tick();
  // A turn from -180 degrees at scale 0 in 0.3 s, then a growth to 90 x 96 in 0.3 s.
  EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(button->getContentSize(), Size(110, 110));
  EXPECT_NEAR(button->getScaleX(), 0, 1e-4f);
  // The turn covers 180 degrees in 18 frames, 10 a frame on average, so a tolerance of 7 accepts
  // only the very start of it.
  EXPECT_NEAR(button->getRotation(), -180, 7);
  app.tick(18 + 1);  // 0.3 s, and the frame on which the turn started
  EXPECT_NEAR(button->getRotation(), 0, 0.01f);
  EXPECT_NEAR(button->getScaleX(), 0, 0.03f);
  app.tickSeconds(0.35f);
  Rect box = button->getBoundingBox();
  // The picture is 110 x 110, so the axes end at different scales: 90 / 110 is about 0.82 and 96 /
  // 110 about 0.87.
  EXPECT_NEAR(box.size.width, 90, 0.01f);
  EXPECT_NEAR(box.size.height, 96, 0.01f);
  EXPECT_EQ(button->getPosition(), Vec2(300, 500));
}

TEST_F(MoreGames, WithoutPicturesItHidesUntilTheHostHasDownloadedThem) {
  KVRMoreGameButton* button = make(true);
  app.tickSeconds(1);
  EXPECT_FALSE(button->isVisible());
  app.tap(Vec2(300, 500));
  EXPECT_EQ(belowTaps, 1) << "a hidden button takes no touches";

  // The host's notice reaches the newest button (on the main thread).
  host.small = kSmallImage;
  KVRMoreGameManager::getInstance()->onDownloadImagesFinished();
  EXPECT_TRUE(app.log().contains("downloadImagesFinished"));
  app.tick();
  EXPECT_TRUE(button->isVisible());
  app.tickSeconds(1);
  EXPECT_NEAR(button->getBoundingBox().size.width, 90, 0.01f);

  // A second notice only loads the pictures again: no second entrance.
  KVRMoreGameManager::getInstance()->onDownloadImagesFinished();
  // A second entrance would still be turning at scale 0 after 0.1 s, so full width and no rotation
  // show that none began.
  app.tickSeconds(0.1f);
  EXPECT_NEAR(button->getBoundingBox().size.width, 90, 0.01f);
  EXPECT_EQ(button->getRotation(), 0);
}

TEST_F(MoreGames, FingerTintsItAndOnlyATapThatEndsOnItClicks) {
  host.small = kSmallImage;
  KVRMoreGameButton* button = make(true);
  int clicks = 0;
  button->setClickCall([&](KVRMoreGameButton* b) {
    EXPECT_EQ(b, button);
    ++clicks;
  });
  // Longer than the 0.6 s entrance, so the touches below meet a button at full size.
  app.tickSeconds(1);
  const Vec2 on(300, 500), off(500, 200);

  app.touchDown(on);
  EXPECT_EQ(button->getColor(), Color3B(166, 166, 166));
  app.touchMove(off);
  app.touchUp(off);
  EXPECT_EQ(button->getColor(), Color3B::WHITE);
  EXPECT_EQ(clicks, 0);

  app.touchDown(on);
  app.touchCancel(on);
  EXPECT_EQ(button->getColor(), Color3B::WHITE) << "a cancelled touch leaves no grey button";
  EXPECT_EQ(clicks, 0);

  app.tap(on);
  EXPECT_EQ(clicks, 1);
  // This also covers the two earlier touches: one released off the button and one cancelled,
  // neither of which reached the widget.
  EXPECT_EQ(belowTaps, 0) << "the button swallows its touches";
  app.tap(off);
  // Shows that the widget does hear taps, so the zero above comes from swallowing.
  EXPECT_EQ(belowTaps, 1);
}

TEST_F(MoreGames, LargeButtonCyclesItsIconEverySevenSeconds) {
  // Several icons, a single one and none at all; the cases run in one process, so each starts from
  // the index the previous one left.
  struct Case {
    std::vector<std::string> icons;
  } cases[] = {{kIcons}, {{kIcons[2]}}, {{}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.icons.size() << " icons");
    host = {"", kLargeImage, kIcons[0], c.icons};
    KVRMoreGameButton* button = make(false);
    app.tick();
    ASSERT_TRUE(button->isVisible());
    engine::Sprite* icon = button->getIconSprite();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getTexture(), texture(kIcons[0]));
    // The button at 103 x 142, the icon growing to 160 points wide.
    EXPECT_NEAR(button->getBoundingBox().size.width, 103, 0.01f);
    EXPECT_NEAR(button->getBoundingBox().size.height, 142, 0.01f);
    app.tickSeconds(0.5f);
    EXPECT_NEAR(icon->getScaleX() * icon->getContentSize().width, 160, 0.01f);

    // The index is shared by every large button of the process.
    // Enough changes to come round to the first entry again.
    for (size_t change = 0; change < std::max<size_t>(2, c.icons.size() + 1); ++change) {
      unsigned index = KVRMoreGameButton::getIconIndex();
      // The index may lie past the end of this list. Starting from 0, the three-icon case leaves
      // 1, 2, 3 and then 1 again; with a single icon 1 is already too far, so entry 0 is shown and
      // the index becomes 1 once more.
      if (index >= c.icons.size()) index = 0;
      // With an empty list every change shows the first icon again.
      std::string expected = c.icons.empty() ? kIcons[0] : c.icons[index];
      // The half second played before the loop puts each check about 0.5 s after a change, not
      // right on it.
      app.tickSeconds(7);
      EXPECT_EQ(icon->getTexture(), texture(expected)) << "change " << change;
      EXPECT_NEAR(icon->getScaleX() * icon->getContentSize().width, 160, 0.01f);
      // The index is stored one past the entry shown, even at the end of the list; it goes back to
      // 0 only at the next change.
      EXPECT_EQ(KVRMoreGameButton::getIconIndex(), index + 1);
    }
    // A button left behind would go on advancing the shared index during the next case.
    button->removeFromParent();
  }
}

TEST_F(MoreGames, LargeButtonNeedsBothPicturesAndAPlace) {
  struct Case {
    Host host;
    Vec2 at;
    bool visible;
  } cases[] = {
      {{"", kLargeImage, kIcons[0], {}}, Vec2(300, 500), true},
      {{"", "", kIcons[0], {}}, Vec2(300, 500), false},
      {{kSmallImage, kLargeImage, "", {}}, Vec2(300, 500), false},
      {{"", kLargeImage, kIcons[0], {}}, Vec2(0, 0), false},  // never placed
  };
  // The icon list is empty in each case, so the result depends only on the large picture, the
  // first icon and the position.
  for (const Case& c : cases) {
    host = c.host;
    KVRMoreGameButton* button = make(false, c.at);
    app.tickSeconds(0.5f);
    EXPECT_EQ(button->isVisible(), c.visible) << c.host.large << " / " << c.host.firstIcon;
    button->removeFromParent();
  }
}

TEST_F(MoreGames, UnreadablePictureKeepsTheButtonHidden) {
  game_testing::allowMissingAssets();
  host.small = "/nonexistent/more_button.png";
  KVRMoreGameButton* button = make(true);
  app.tickSeconds(1);
  EXPECT_FALSE(button->isVisible());
  // The entrance starts at scale 0, so an untouched scale of 1 shows that it never began.
  EXPECT_EQ(button->getScaleX(), 1);
}

TEST_F(MoreGames, OnlyTheNewestButtonHearsTheHost) {
  auto* manager = KVRMoreGameManager::getInstance();
  KVRMoreGameButton* older = make(true);
  KVRMoreGameButton* newer = make(true);
  // The cast gives the address of the delegate part, which is what the manager stores and which
  // may differ from the button's own.
  EXPECT_EQ(manager->moreGameDelegate, static_cast<KVRMoreGameDelegate*>(newer));
  older->removeFromParent();
  app.tick();  // the older one is freed
  // Freeing a button may clear the registration only while it is its own; otherwise the newer
  // button would stop hearing the host.
  EXPECT_EQ(manager->moreGameDelegate, static_cast<KVRMoreGameDelegate*>(newer));
  newer->removeFromParent();
  app.tick();
  // Once the registered button is freed the manager must not keep a pointer to it.
  EXPECT_EQ(manager->moreGameDelegate, nullptr);
}

TEST_F(MoreGames, ShowButtonPutsItNearTheParentsBottomRight) {
  KVRMoreGameButton* button = KVRMoreGameButton::create(true);
  // Without a parent the button stays out of the tree. No frame is played before the next call, as
  // nothing but the autorelease pool holds the button yet.
  button->showButton(nullptr, false);
  EXPECT_EQ(button->getParent(), nullptr);

  // Without a host the density scale is 0, so the vertical margin is too.
  button->showButton(parent, false);
  EXPECT_EQ(button->getParent(), parent);
  EXPECT_EQ(button->getLocalZOrder(), KVRMoreGameButton::kZOrder);
  EXPECT_NEAR(button->getPositionX(), 640 - 69.5f, 0.01f);
  EXPECT_NEAR(button->getPositionY(), 71, 0.01f);
  EXPECT_FALSE(button->isLandscape());

  // A second call places it again and leaves it where it is in the tree.
  Node* other = Node::create();
  other->setContentSize(Size(300, 300));
  scene->addChild(other);
  button->showButton(other, true);
  EXPECT_EQ(button->getParent(), parent);
  // Placed by the width of the node passed in, 300 - 69.5 = 230.5, though the button still hangs
  // under its first parent.
  EXPECT_NEAR(button->getPositionX(), 300 - 69.5f, 0.01f);
}
