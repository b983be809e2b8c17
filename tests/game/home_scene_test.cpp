// The home scene's intro, buttons and quit dialog, the framed style choice on
// it, and the choice scene shown after each snack, all driven by touches at
// design points and frames of 1/60 s.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TestApp.h"
#include "app/AudioHelp.h"
#include "app/GameDataManager.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/armature/Armature.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "scenes/ChoosePackageScene.h"
#include "scenes/GrillSausageScene.h"
#include "scenes/HomeCart.h"
#include "scenes/HomeScene.h"
#include "scenes/MixFlourScene.h"
#include "ui/Dialog.h"
#include "ui/GameUILayoutLayer.h"
#include "ui/RateUsManager.h"

using namespace engine;
using testing_support::TestApp;

namespace {
// Searches only the direct children of the running scene and returns the first one that is a T or
// derives from it. Null means that no scene is running or that no such layer is on it, so the
// tests use it both to fetch a layer and to tell which scene has been reached.
template <class T>
T* runningLayer(TestApp& app) {
  Scene* s = app.director()->getRunningScene();
  if (!s) return nullptr;
  for (Node* c : s->getChildren())
    if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

// Takes the middle of the content size in the node's own space and lets the node convert it, so
// the node's place, scale and parents are accounted for in the touch point. The node must not be
// null.
Vec2 centreOf(Node* n) {
  Size s = n->getContentSize();
  return n->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

// Starts of one effect since the history was cleared.
int plays(const std::string& name) {
  // The whole path is compared after the "sound/" prefix, so a sound in a subfolder is asked for
  // as "basic/start.mp3". Events of another kind than PlayEffect are not counted.
  int n = 0;
  for (const auto& e : AudioEngine::getInstance()->history())
    if (e.kind == AudioEvent::PlayEffect && e.path == "sound/" + name) ++n;
  return n;
}

// Prepares the 640 x 960 design rect and the global visibleSize before the scene is built, then
// runs it for one tick and hands back its layer, or null. The audio history is cleared before the
// scene starts, so the sounds of its very first frame can still be checked.
template <class T>
T* startScene(TestApp& app) {
  RWVisibleRect::setupVisibleRect(640, 960);
  visibleSize = app.director()->getVisibleSize();
  AudioEngine::getInstance()->clearHistory();
  app.director()->runWithScene(T::scene());
  app.tick();
  return runningLayer<T>(app);
}

// The framed choice: the interface-layer sprite holding the style buttons.
struct Choice {
  Sprite* mask = nullptr;
  Sprite* frame = nullptr;
  ui::Button* regular = nullptr;
  ui::Button* japanese = nullptr;
  // With tags 0 and 1, button(1 - tag) is the style that was not tapped.
  ui::Button* button(int tag) const { return tag == 0 ? regular : japanese; }
};

// Recognises the two sprites by structure: the one with a button among its children is the frame,
// and a childless one that comes before it is the mask. Whatever is not found stays null, so
// callers assert on the parts they need.
Choice findChoice(ExtensionScene* scene) {
  Choice c;
  for (Node* n : scene->uiLayer->getChildren()) {
    auto* sprite = dynamic_cast<Sprite*>(n);
    if (!sprite) continue;
    // Each childless sprite overwrites the last until the frame is known; later ones, which lie
    // after the frame in the child list, are ignored.
    if (n->getChildrenCount() == 0 && !c.frame) c.mask = sprite;
    for (Node* child : n->getChildren())
      if (auto* b = dynamic_cast<ui::Button*>(child)) {
        c.frame = sprite;
        (b->getTag() == 0 ? c.regular : c.japanese) = b;
      }
  }
  return c;
}

// The home scene after its intro, start enabled (it takes taps 1.5 s after the bar comes up).
HomeScene* homeAfterIntro(TestApp& app) {
  // 11.2 s is the 9.7 s at which IntroTimeline finds the bar buttons plus the 1.5 s until start
  // takes taps.
  HomeScene* home = startScene<HomeScene>(app);
  if (home) app.tickSeconds(11.2f);
  return home;
}

// Null when no dialog is open on the running scene. A scene must be running, since it is used
// without a check.
Dialog* openDialog(TestApp& app) {
  return dynamic_cast<Dialog*>(app.director()->getRunningScene()->getChildByTag(Dialog::kDialogTag));
}
}  // namespace

// Plays the intro once and compares the scene with a table of moments, then checks the state the
// intro leaves behind.
TEST(HomeScene, IntroTimeline) {
  TestApp app({1080, 1920});
  HomeScene* home = startScene<HomeScene>(app);
  ASSERT_NE(home, nullptr);
  const float W = visibleSize.width, H = visibleSize.height;
  const Vec2 girlAt = RWVisibleRect::getPositionAdapted(Vec2(490, 370), kBorderNone, kBorderNone);
  EXPECT_EQ(home->exPath, "content/start/");
  EXPECT_EQ(home->cart->getName(), "cart");
  EXPECT_EQ(home->cart->getParent(), home->contentLayer);
  EXPECT_EQ(home->cart->getLocalZOrder(), 1);
  EXPECT_EQ(home->girl->getLocalZOrder(), 2);
  EXPECT_EQ(home->logo->getParent(), home->uiLayer);
  EXPECT_EQ(home->logo->getPosition(), girlAt) << "the logo starts at the girl";
  EXPECT_EQ(home->girl->getPosition(), girlAt);
  EXPECT_EQ(home->background->getPosition(), Vec2(W / 2, H / 2));
  const auto sounds = AudioEngine::getInstance()->history();
  ASSERT_FALSE(sounds.empty()) << "the music starts with the scene";
  EXPECT_EQ(sounds.front().path, "sound/background.mp3");

  // Rows must be in ascending time. The cart begins one screen width to the right of its stop and
  // 500 above it, and the zoom applies to cart and background alike.
  struct Step {
    float at;  // seconds since the scene started
    Vec2 cart;
    float zoom;
    const char* sound;  // started by now ("" none new)
    const char* movement;
    bool girl, logo, buttons;
  } steps[] = {
      {0.4f, {1.5f * W + 50, H / 2 + 500}, 1, "", "run", false, false, false},
      {3.45f, {0.5f * W + 50, H / 2}, 1, "driving.mp3", "run", false, false, false},
      {5.4f, {0.5f * W + 50, H / 2}, 1, "car_stop.mp3", "pause", false, false, false},
      {6.9f, {0.5f * W + 50, H / 2}, 1.9f, "vo_start_page.mp3", "pause", false, false, false},
      {7.9f, {0.5f * W + 50, H / 2}, 1.9f, "", "pause", true, false, false},
      {9.4f, {0.5f * W + 50, H / 2}, 1.9f, "", "pause", true, true, false},
      {9.7f, {0.5f * W + 50, H / 2}, 1.9f, "", "pause", true, true, true},
  };
  float now = 0;
  for (const auto& s : steps) {
    // Advances only by the difference to the previous row, for example 3.45 - 0.4 = 3.05 s for the
    // second one.
    app.tickSeconds(s.at - now);
    now = s.at;
    EXPECT_NEAR(home->cart->getPositionX(), s.cart.x, 1.0f) << s.at;
    EXPECT_NEAR(home->cart->getPositionY(), s.cart.y, 1.0f) << s.at;
    EXPECT_NEAR(home->cart->getScale(), s.zoom, 0.01f) << s.at;
    EXPECT_NEAR(home->background->getScale(), s.zoom, 0.01f) << s.at;
    // The count runs from the start of the scene, so 1 also rules out an earlier extra start. A
    // row without a sound checks nothing here.
    if (*s.sound) {
      EXPECT_EQ(plays(s.sound), 1) << s.sound;
    }
    EXPECT_EQ(home->cart->getArmature()->getAnimation()->getCurrentMovementID(), s.movement) << s.at;
    EXPECT_EQ(home->girl->isVisible(), s.girl) << s.at;
    EXPECT_EQ(home->logo->isVisible(), s.logo) << s.at;
    // The girl and the logo exist from the start and are merely hidden, but the bar buttons are
    // checked by existence: getButton gives null until they come up.
    for (int tag : {kTagStart, kTagRate, kTagPrivacy})
      EXPECT_EQ(home->uiLayout->getButton(tag) != nullptr, s.buttons) << s.at << " tag " << tag;
  }
  // Counted again after the last row, to show that the engine sound did not start a second time
  // later in the intro.
  EXPECT_EQ(plays("driving.mp3"), 1);
  EXPECT_EQ(SingleTon<AudioHelp>::getInstance()->getLoopEffectId(), 0u) << "the engine loop stopped with the truck";
  EXPECT_FALSE(home->cart->getArmature()->getAnimation()->isPlaying()) << "stopped for the zoom";
  // By now the logo has moved from the girl to its own place and reached its full size.
  EXPECT_EQ(home->logo->getPosition(), RWVisibleRect::getPositionAdapted(Vec2(320, 830), kBorderNone, kBorderNone));
  EXPECT_FLOAT_EQ(home->logo->getScale(), 1.0f);
  app.tickSeconds(2.5f);
  app.saveScreenshot("home-after-intro.png");
}

// Follows one choice per style from the start button to the next scene, with a fresh app for each.
// The waits add up from the last tap, so changing one shifts every later check in that stretch.
TEST(HomeScene, EachStyleIsStoredOnceAndOpensItsFirstStepOnce) {
  struct Case {
    int tag;
    const char* voice;
    // A plain function pointer is enough because the lambdas below capture nothing; each names the
    // scene its style must lead to.
    bool (*arrived)(TestApp&);
  } cases[] = {
      {0, "vo_nice_choice.mp3", [](TestApp& a) { return runningLayer<GrillSausageScene>(a) != nullptr; }},
      {1, "vo_choose_japanese.mp3", [](TestApp& a) { return runningLayer<MixFlourScene>(a) != nullptr; }},
  };
  for (const auto& c : cases) {
    TestApp app;
    HomeScene* home = homeAfterIntro(app);
    ASSERT_NE(home, nullptr);
    ui::Button* start = dynamic_cast<ui::Button*>(home->uiLayout->getButton(kTagStart));
    // Drops the intro's sounds, so the single "driving.mp3" expected at the end is the one of the
    // departure.
    AudioEngine::getInstance()->clearHistory();
    app.tap(centreOf(start));
    EXPECT_EQ(plays("basic/start.mp3"), 1);
    EXPECT_EQ(home->moreGameButton, nullptr) << "the more-games button leaves";
    Choice choice = findChoice(home);
    ASSERT_NE(choice.frame, nullptr);
    ASSERT_NE(choice.mask, nullptr);
    EXPECT_FALSE(home->girl->isVisible());
    EXPECT_FALSE(choice.frame->isVisible());
    app.tickSeconds(1.6f);
    EXPECT_TRUE(choice.frame->isVisible());
    EXPECT_TRUE(choice.mask->isVisible());
    EXPECT_FALSE(choice.regular->isVisible()) << "the buttons wait 1 s";
    // The adapted place of the start button, from which it must have moved exactly 1000 down.
    const float startY = RWVisibleRect::getPositionAdapted(Vec2(320, 400), kBorderNone, kBorderNone).y;
    EXPECT_NEAR(start->getPositionY(), startY - 1000, 0.01f) << "start leaves downwards";
    EXPECT_GT(home->uiLayout->getButton(kTagPrivacy)->getPositionY(), visibleSize.height + 400) << "privacy upwards";
    app.tickSeconds(2.2f);  // 3.8 s: grown, "choose_pop" and the choosing voice heard
    EXPECT_EQ(plays("choose_pop.mp3"), 1);
    EXPECT_EQ(plays("vo_choose_page.mp3"), 1);

    GameDataManager* data = SingleTon<GameDataManager>::getInstance();
    // Preset to the other style, so that storing too early and not storing at all both show up in
    // the checks below.
    data->packageStyle = 1 - c.tag;
    ui::Button* tapped = choice.button(c.tag);
    // Kept from before the tap, because the tapped button slides sideways afterwards.
    Vec2 at = tapped->getPosition();
    app.tap(centreOf(tapped));
    EXPECT_EQ(plays("basic/select.mp3"), 1);
    EXPECT_EQ(plays(c.voice), 1);
    EXPECT_FALSE(choice.button(1 - c.tag)->isVisible()) << "the other style vanishes";
    // The tap adds the mark to the frame as its newest child, hence the last one.
    Sprite* mark = dynamic_cast<Sprite*>(choice.frame->getChildren().back());
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getPosition(), at + Vec2(70, -50));
    app.tickSeconds(1.1f);
    // Style 0 slides right by 100, style 1 left: 100 - 200 = -100. The mark keeps its offset of
    // 70, so it ends at 170 or at 70 - 100 = -30 from the old button place.
    EXPECT_NEAR(tapped->getPositionX(), at.x + 100 - 200 * c.tag, 0.01f);
    EXPECT_NEAR(mark->getPositionX(), at.x + 170 - 200 * c.tag, 0.01f);
    app.tickSeconds(1.3f);  // 2.4 s after the tap
    EXPECT_EQ(data->packageStyle, 1 - c.tag) << "not stored before the frame is gone";
    // 2.6 s after the tap, so the style is stored between 2.4 s and 2.6 s, together with the
    // frame's disappearance and the cart's run.
    app.tickSeconds(0.2f);
    EXPECT_EQ(data->packageStyle, c.tag);
    EXPECT_FALSE(choice.frame->isVisible());
    EXPECT_EQ(home->cart->getArmature()->getAnimation()->getCurrentMovementID(), "run");
    app.tickSeconds(2.8f);  // 5.4 s
    EXPECT_FALSE(app.director()->getRunningScene()->isTransition());
    // 5.6 s after the tap: the scene change begins in this last 0.2 s.
    app.tickSeconds(0.2f);
    EXPECT_TRUE(app.director()->getRunningScene()->isTransition());
    app.tickSeconds(1.2f);
    ASSERT_TRUE(c.arrived(app)) << c.tag;
    Scene* first = app.director()->getRunningScene();
    // Long enough for a second, delayed scene change to show as a different scene pointer. A stack
    // of one shows that the home scene was replaced and not covered.
    app.tickSeconds(6);
    EXPECT_EQ(app.director()->getRunningScene(), first) << "replaced once";
    EXPECT_EQ(app.director()->getSceneStackSize(), 1u);
    EXPECT_EQ(plays("driving.mp3"), 1);
    EXPECT_EQ(SingleTon<AudioHelp>::getInstance()->getLoopEffectId(), 0u);
  }
}

// A tap while the buttons still grow locks them for good: the enable at the
// end of the growth must not open the choice again.
TEST(HomeScene, AChosenStyleKeepsTheButtonsLocked) {
  TestApp app;
  HomeScene* home = homeAfterIntro(app);
  ASSERT_NE(home, nullptr);
  app.tap(centreOf(home->uiLayout->getButton(kTagStart)));
  Choice choice = findChoice(home);
  app.tickSeconds(2.6f);  // buttons visible and growing until 3.5 s
  ASSERT_TRUE(choice.regular->isVisible());
  // From here the counts cover only the touches on the style buttons.
  AudioEngine::getInstance()->clearHistory();
  // Released outside: nothing is chosen.
  app.touchDown(centreOf(choice.regular));
  app.tick();
  app.touchUp(Vec2(20, 20));
  EXPECT_EQ(plays("basic/select.mp3"), 0);
  EXPECT_TRUE(choice.regular->isVisible() && choice.japanese->isVisible());

  app.tap(centreOf(choice.regular));
  EXPECT_EQ(plays("basic/select.mp3"), 1);
  // 2.6 + 1.2 = 3.8 s after the start button, so the enable at the end of the growth has had its
  // chance.
  app.tickSeconds(1.2f);  // past 3.5 s: the growth has ended
  EXPECT_FALSE(choice.regular->isTouchEnabled());
  EXPECT_FALSE(choice.japanese->isTouchEnabled());
  for (ui::Button* b : {choice.regular, choice.japanese}) {
    b->setVisible(true);  // even shown, a locked button does not choose
    app.tap(centreOf(b));
  }
  // Still one after the two extra taps, and the voice of the other style was never heard.
  EXPECT_EQ(plays("basic/select.mp3"), 1);
  EXPECT_EQ(plays("vo_nice_choice.mp3"), 1);
  EXPECT_EQ(plays("vo_choose_japanese.mp3"), 0);
  // Undoes the test's own setVisible, as the style that was not chosen is hidden after a choice.
  choice.japanese->setVisible(false);
  // 1.2 + 5.5 = 6.7 s after the choice, by which time the next scene must be running.
  app.tickSeconds(5.5f);
  EXPECT_EQ(SingleTon<GameDataManager>::getInstance()->packageStyle, PackageStyle::Regular);
  ASSERT_NE(runningLayer<GrillSausageScene>(app), nullptr);
  Scene* first = app.director()->getRunningScene();
  app.tickSeconds(4);
  EXPECT_EQ(app.director()->getRunningScene(), first);
}

// Takes one picture at 4 s, when the buttons have finished growing at 3.5 s, and one 0.2 s after a
// choice, while the frame is still there.
TEST(HomeScene, ChoiceScreenshot) {
  TestApp app;
  HomeScene* home = homeAfterIntro(app);
  ASSERT_NE(home, nullptr);
  app.tap(centreOf(home->uiLayout->getButton(kTagStart)));
  app.tickSeconds(4);
  app.saveScreenshot("home-choice.png");
  Choice choice = findChoice(home);
  app.tap(centreOf(choice.japanese));
  app.tickSeconds(0.2f);
  app.saveScreenshot("home-choice-chosen.png");
}

// Opens the dialog three times and leaves it by the back key, by NO and by YES; only YES may end
// the director.
TEST(HomeScene, BackKeyAsksToQuitAndYesEndsTheGame) {
  TestApp app;
  ASSERT_NE(startScene<HomeScene>(app), nullptr);
  app.tickSeconds(1);  // the back key works during the intro
  app.back();
  Dialog* d = openDialog(app);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->getLocalZOrder(), Dialog::kDialogTag);
  EXPECT_EQ(d->getPosition(), app.director()->getVisibleOrigin());
  EXPECT_EQ(d->getPanel()->getContentSize(), Size(451, 446));
  app.back();
  // Checked without a wait: the back key removes the dialog at once, while the two buttons are
  // given 0.5 s.
  EXPECT_EQ(openDialog(app), nullptr) << "a second press closes it";
  app.back();
  d = openDialog(app);
  ASSERT_NE(d, nullptr);
  app.tap(centreOf(d->getMenu()->getChildren()[1]));  // NO
  app.tickSeconds(0.5f);
  EXPECT_EQ(openDialog(app), nullptr);
  EXPECT_FALSE(app.director()->isEnded());
  app.back();
  // Looked up anew, since d pointed to the dialog that NO has closed.
  app.tap(centreOf(openDialog(app)->getMenu()->getChildren()[0]));  // YES
  app.tickSeconds(0.5f);
  EXPECT_TRUE(app.director()->isEnded());
}

TEST(HomeScene, RateAndPrivacyButtons) {
  struct Case {
    const char* setting;  // SNACK_PRIVACY_URL, null for unset
    std::string opened;
  } cases[] = {
      {nullptr, "https://example.com/privacy/"},
      {"https://snacks.example.org/privacy/", "https://snacks.example.org/privacy/"},
      {"", "https://example.com/privacy/"},
  };
  for (const auto& c : cases) {
    // The variable is set or removed before the app starts, so neither the caller's environment
    // nor the previous row reaches this one.
    if (c.setting)
      setenv("SNACK_PRIVACY_URL", c.setting, 1);
    else
      unsetenv("SNACK_PRIVACY_URL");
    TestApp app;
    HomeScene* home = homeAfterIntro(app);
    ASSERT_NE(home, nullptr);
    Device::clearOpenedURLs();
    ui::Button* privacy = dynamic_cast<ui::Button*>(home->uiLayout->getButton(kTagPrivacy));
    app.tap(centreOf(privacy));
    app.tap(centreOf(privacy));  // within 0.5 s: no effect
    // The whole list is compared, so the second tap must have added nothing.
    EXPECT_EQ(Device::getOpenedURLs(), std::vector<std::string>{c.opened});
    app.tickSeconds(0.6f);
    EXPECT_TRUE(privacy->isEnabled());
    app.tap(centreOf(privacy));
    EXPECT_EQ(Device::getOpenedURLs().size(), 2u);
  }
  // The environment belongs to the process and would otherwise carry over into later tests.
  unsetenv("SNACK_PRIVACY_URL");

  TestApp app;
  HomeScene* home = homeAfterIntro(app);
  ASSERT_NE(home, nullptr);
  Device::clearOpenedURLs();
  app.tap(centreOf(home->uiLayout->getButton(kTagRate)));
  bool prompt = false;
  // The prompt is recognised by its z-order among the scene's direct children.
  for (Node* n : app.director()->getRunningScene()->getChildren())
    prompt = prompt || n->getLocalZOrder() == RateUsManager::kPromptZOrder;
  EXPECT_TRUE(prompt) << "rate opens the rate prompt";
  EXPECT_TRUE(Device::getOpenedURLs().empty());
}

// Request code 1 is logged as granted or not according to the flag. Other codes get the "not
// granted" line whatever the flag, with the flag printed as 1 or 0. The text is matched as it
// stands, spelling and spacing included.
TEST(HomeScene, PermissionResultsAreLogged) {
  TestApp app;
  ASSERT_NE(startScene<HomeScene>(app), nullptr);
  struct Case {
    int code;
    bool granted;
    const char* line;
  } cases[] = {
      {1, true, "-------->anroid runtime permisson was granted,requestcode = 1"},
      {1, false, "-------->anroid runtime permisson was not  granted,requestcode = 1"},
      {7, true, "-------->anroid runtime permisson was not granted ,1,requestcode = 7"},
      {3, false, "-------->anroid runtime permisson was not granted ,0,requestcode = 3"},
  };
  HomeScene* home = runningLayer<HomeScene>(app);
  for (const auto& c : cases) {
    // Emptied for each row, so that a size of 1 means this call wrote a single line.
    app.log().clear();
    home->onPermissionGrantedResult(c.code, c.granted);
    EXPECT_EQ(app.log().count(c.line), 1) << c.line;
    EXPECT_EQ(app.log().lines().size(), 1u);
  }
}

// Here the choice opens by itself, so its times count from the start of the scene. After the tap
// the steps match the home scene's: the style is stored before 2.6 s and the next scene is there
// after 6.8 s.
TEST(ChoosePackageScene, ButtonsAppearAfterTheIntroAndChooseOnce) {
  struct Case {
    int tag;
    bool (*arrived)(TestApp&);
  } cases[] = {
      {0, [](TestApp& a) { return runningLayer<GrillSausageScene>(a) != nullptr; }},
      {1, [](TestApp& a) { return runningLayer<MixFlourScene>(a) != nullptr; }},
  };
  for (const auto& c : cases) {
    TestApp app({1080, 1920});
    ChoosePackageScene* scene = startScene<ChoosePackageScene>(app);
    ASSERT_NE(scene, nullptr);
    const float W = visibleSize.width, H = visibleSize.height;
    Node* truck = scene->contentLayer->getChildByName("cart");
    ASSERT_NE(truck, nullptr);
    // The same spot at which the home scene's intro parks its cart.
    EXPECT_EQ(truck->getPosition(), Vec2(W / 2 + 50, H / 2));
    EXPECT_EQ(scene->uiLayout->getButton(kTagHome), nullptr) << "no bar buttons";
    Choice choice = findChoice(scene);
    ASSERT_NE(choice.frame, nullptr);
    EXPECT_EQ(choice.frame->getAnchorPoint(), Vec2(0, 0.2f));
    EXPECT_EQ(choice.frame->getPosition(), RWVisibleRect::getPosition(80, 600, kBorderNone, kBorderNone));
    ui::Button* tapped = choice.button(c.tag);
    app.tickSeconds(2.3f);
    EXPECT_TRUE(choice.frame->isVisible());
    app.tap(centreOf(tapped));
    EXPECT_EQ(plays("basic/select.mp3"), 0) << "nothing can be chosen before 2.5 s";
    // 2.6 s after the start, just past the 2.5 s at which the buttons begin to take taps.
    app.tickSeconds(0.3f);
    EXPECT_TRUE(tapped->isVisible());
    GameDataManager* data = SingleTon<GameDataManager>::getInstance();
    // Set to the other style, so the later change proves that this tap stored it.
    data->packageStyle = 1 - c.tag;
    app.tap(centreOf(tapped));  // during the growth
    EXPECT_EQ(plays("basic/select.mp3"), 1);
    EXPECT_FALSE(choice.button(1 - c.tag)->isVisible());
    app.tickSeconds(1.2f);
    EXPECT_FALSE(tapped->isTouchEnabled()) << "deaf after the growth";
    app.tickSeconds(1.1f);  // 2.3 s after the tap
    EXPECT_EQ(data->packageStyle, 1 - c.tag);
    app.tickSeconds(0.3f);
    EXPECT_EQ(data->packageStyle, c.tag);
    // 2.3 + 0.3 + 4.2 = 6.8 s after the tap.
    app.tickSeconds(4.2f);
    ASSERT_TRUE(c.arrived(app)) << c.tag;
    EXPECT_EQ(plays("basic/select.mp3"), 1);
    EXPECT_EQ(app.director()->getSceneStackSize(), 1u);
  }
}
