// The share scene from fixtures: a regular snack in the food holder pushed
// over a decoration stand-in, three saved Japanese snack pictures in the
// writable folder; bites through real touches until the eat-again button
// comes, eat again, next and home with the scene stack checked, the back key.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ColorBox.h"
#include "Depends/Extension/MyRenderTexture.h"
#include "PictureHelpers.h"
#include "TestApp.h"
#include "app/GameDataManager.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "scenes/ChoosePackageScene.h"
#include "scenes/DecorateManager.h"
#include "scenes/HomeScene.h"
#include "scenes/MakeEatLayer.h"
#include "scenes/ShareScene.h"
#include "ui/Dialog.h"
#include "ui/GameUILayoutLayer.h"

using namespace engine;
using testing_support::ColorBox;
using testing_support::TestApp;

namespace {
const Color4B kBun(220, 160, 60, 255);
// Where the regular fixture's snack lies on the screen.
const Rect kSnack(170, 430, 300, 100);

// Finds the first direct child of the running scene that is a T. Null also serves as the answer
// "that scene is not running", which the back test relies on.
template <class T>
T* running(TestApp& app) {
  Scene* s = app.director()->getRunningScene();
  if (!s) return nullptr;
  for (Node* c : s->getChildren())
    if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

Vec2 centreOf(Node* n) {
  return n->convertToWorldSpace(Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2));
}

// Counts effects since the history was last cleared. The name is relative to the sound folder and
// must match whole, as in "basic/eat.mp3".
int plays(const std::string& name) {
  int n = 0;
  for (const auto& e : AudioEngine::getInstance()->history())
    if (e.kind == AudioEvent::PlayEffect && e.path == "sound/" + name) ++n;
  return n;
}

Dialog* openDialog(TestApp& app) {
  return dynamic_cast<Dialog*>(app.director()->getRunningScene()->getChildByTag(Dialog::kDialogTag));
}

// Menu items are told apart by the marker number stored in their user data pointer, not by
// position or label.
Node* dialogButton(Dialog* dialog, intptr_t marker) {
  for (Node* item : dialog->getMenu()->getChildren())
    if (reinterpret_cast<intptr_t>(item->getUserData()) == marker) return item;
  return nullptr;
}

// The rate prompt's second button, "not now".
Node* rateNotNow(TestApp& app) {
  // The prompt is recognised by its top z-order, INT_MAX, and by having exactly two buttons two
  // levels down. The second is picked by child order, so reordering the prompt's buttons would
  // change which one is tapped.
  for (Node* n : app.director()->getRunningScene()->getChildren()) {
    if (n->getLocalZOrder() != INT_MAX) continue;
    std::vector<ui::Button*> buttons;
    for (Node* p : n->getChildren())
      for (Node* c : p->getChildren())
        if (auto* b = dynamic_cast<ui::Button*>(c)) buttons.push_back(b);
    if (buttons.size() == 2) return buttons[1];
  }
  return nullptr;
}

// The audio engine is shared between tests; clearing its history lets each test count its sounds
// from zero.
void setUpScreen(TestApp& app) {
  RWVisibleRect::setupVisibleRect(640, 960);
  visibleSize = app.director()->getVisibleSize();
  AudioEngine::getInstance()->clearHistory();
}

// A decoration stand-in holding the holder with a bun on its edible layer,
// and the share scene pushed above it, slid in.
ShareScene* regularShare(TestApp& app) {
  // The style is set before the share scene is made. The function may be called again in one test,
  // for another meal.
  SingleTon<GameDataManager>::getInstance()->packageStyle = PackageStyle::Regular;
  Scene* decoration = Scene::create();
  Layer* foodLayer = Layer::create();
  decoration->addChild(foodLayer);
  if (app.director()->getRunningScene())
    app.director()->replaceScene(decoration);
  else
    app.director()->runWithScene(decoration);
  // The decoration scene has to be running before the share scene is pushed on top of it.
  app.tick(2);
  auto* holder = DecorateManager::getInstance();
  holder->reset();
  holder->initWithParent(foodLayer, 0);
  ColorBox* bun = ColorBox::make(kSnack.size, kBun);
  holder->addDecoration(bun, DecorationLayerType::FoodEatable, "bun", kSnack.origin, 0);
  SceneManager::pushTheScene<ShareScene>(0);
  // Waits for the scene change and then for the food's slide, after which bites land where kSnack
  // says.
  app.tickSeconds(1.1f + 1.6f);
  return running<ShareScene>(app);
}

// Three snack pictures in the writable folder, one colour each.
void writeSnackPictures(Color4B colour) {
  const std::string folder = FileUtils::getInstance()->getWritablePath();
  for (int i = 1; i <= 3; ++i) testing_support::writePicture(folder + "gorvin" + std::to_string(i) + ".png", 200, 60, colour);
}

// Puts nothing into the holder, since these snacks come from the files; call writeSnackPictures
// first. The scene is replaced and not pushed, so no decoration lies below it.
ShareScene* japaneseShare(TestApp& app) {
  SingleTon<GameDataManager>::getInstance()->packageStyle = PackageStyle::Japanese;
  DecorateManager::getInstance()->reset();
  SceneManager::replaceTheScene<ShareScene>(true, -1);
  app.tickSeconds(1.1f + 1.6f);
  return running<ShareScene>(app);
}

// Bites over the snack until the eat-again button shows; the number of bites.
int eatUp(TestApp& app, ShareScene* share) {
  // One round is 21 taps: x from 170 to 470 in seven steps and y from 430 to 530 in three. Ten
  // rounds cap the loop at 210 bites, so a meal that never finishes fails the caller's check
  // instead of hanging.
  int bites = 0;
  for (int round = 0; round < 10 && !share->uiLayout->eatAgainIsShow(); ++round)
    for (float y = kSnack.getMinY(); y <= kSnack.getMaxY(); y += 50)
      for (float x = kSnack.getMinX(); x <= kSnack.getMaxX(); x += 50) {
        // Asked before every tap, so that no further tap falls on the scene once the button is
        // there.
        if (share->uiLayout->eatAgainIsShow()) return bites;
        app.tap(Vec2(x, y));
        ++bites;
      }
  return bites;
}
}  // namespace

// Follows one meal from the first bite to the eat-again button and then a second in the same
// scene. The sound history is never cleared in between, so the expected counts add up.
TEST(ShareScene, RegularSnackIsEatenBiteByBiteAndAgain) {
  TestApp app;
  setUpScreen(app);
  ShareScene* share = regularShare(app);
  ASSERT_NE(share, nullptr);
  GameUILayoutLayer* bar = share->uiLayout;
  for (int tag : {kTagPhoto, kTagHome, kTagNext, kTagBack}) {
    ASSERT_NE(bar->getButton(tag), nullptr) << tag;
    EXPECT_TRUE(bar->getButton(tag)->isVisible()) << tag;
  }
  EXPECT_EQ(share->eatStage->getPosition(), Vec2(0, 0)) << "the food has slid in";
  EXPECT_NE(share->hint, nullptr);
  app.tickSeconds(2.1f);
  EXPECT_EQ(plays("vo_tap_enjoy.mp3"), 1);

  DecorateManager* holder = DecorateManager::getInstance();
  MakeEatLayer* first = holder->eatableLayer();
  ASSERT_NE(first, nullptr);
  // This counter belongs to the class and runs on over meals and tests, so only its increase can
  // be checked. The layer's own count below starts at zero.
  const int before = ShareScene::biteCount;
  app.tap(kSnack.origin + Vec2(20, 20));
  EXPECT_EQ(share->hint, nullptr) << "the hint leaves on the first bite";
  EXPECT_EQ(ShareScene::biteCount, before + 1);
  EXPECT_EQ(first->getBiteCount(), 1);
  EXPECT_EQ(plays("basic/eat.mp3"), 1);
  // A bite rubs out the picture's alpha at the touched point; the same point is read again after
  // eat again.
  EXPECT_EQ(first->getRenderTexture()->getAlphaWithLocation(kSnack.origin + Vec2(20, 20)), 0) << "bitten away";

  // A tap on a bar button is not a bite.
  app.tap(centreOf(bar->getButton(kTagHome)));
  EXPECT_EQ(first->getBiteCount(), 1);
  ASSERT_NE(openDialog(app), nullptr);
  // This point, (270, 480), is on the bun, so only the dialog can keep the tap from being a bite.
  app.tap(kSnack.origin + Vec2(100, 50));
  EXPECT_EQ(first->getBiteCount(), 1) << "the open dialog swallows the tap";
  app.back();
  EXPECT_EQ(openDialog(app), nullptr);

  // The 1 is the bite taken before the dialog; the two taps in between did not count.
  int bites = 1 + eatUp(app, share);
  EXPECT_TRUE(bar->eatAgainIsShow());
  EXPECT_TRUE(holder->finishedEat());
  // How much is eaten is measured on every fifth bite only: a snack that passes the limit on bite
  // 12 is finished on bite 15.
  EXPECT_EQ(first->getBiteCount() % 5, 0) << "finished only on a measured bite";
  EXPECT_GE(first->getPercent(), DecorateManager::kEatenPercent);
  EXPECT_EQ(plays("cheer_star.mp3"), 1);
  // Forty bites are less than two rounds over the bun, so this guards against a meal that drags
  // on.
  EXPECT_LE(bites, 40);

  // Eat again: the whole snack once more, no hint.
  app.tickSeconds(2.2f);
  app.tap(centreOf(bar->getButton(kTagEatAgain)));
  app.tick();
  EXPECT_FALSE(bar->eatAgainIsShow());
  // Eat again makes a new edible layer, so it is fetched from the holder anew and first is not
  // used any more.
  MakeEatLayer* second = holder->eatableLayer();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getBiteCount(), 0) << "a new edible picture";
  EXPECT_FALSE(holder->finishedEat());
  // The point bitten away in the first meal is opaque again.
  EXPECT_EQ(second->getRenderTexture()->getAlphaWithLocation(kSnack.origin + Vec2(20, 20)), 255);
  EXPECT_EQ(share->hint, nullptr);
  eatUp(app, share);
  EXPECT_TRUE(bar->eatAgainIsShow()) << "the eat-again button comes again";
  EXPECT_EQ(plays("cheer_star.mp3"), 2);
}

// The praise follows the counter of the whole run, not that of the meal, so the count is carried
// over into a second meal to prove it.
TEST(ShareScene, EverySeventhBiteOfTheRunIsPraised) {
  TestApp app;
  setUpScreen(app);
  ShareScene* share = regularShare(app);
  ASSERT_NE(share, nullptr);
  // Either of two sounds may be the praise, so their plays are added up.
  auto praises = [] { return plays("vo_yummy.mp3") + plays("vo_tasty.mp3"); };
  // Bring the run's counter to one before a multiple of seven.
  while ((ShareScene::biteCount + 1) % 7 != 0) app.tap(Vec2(600, 200));
  // From a counter of 9 the loop above takes four bites, up to 13, and passes no multiple of seven
  // on the way.
  EXPECT_EQ(praises(), 0);
  // The next meal's first bite is the seventh.
  share = regularShare(app);
  ASSERT_NE(share, nullptr);
  // (600, 200) is off the bun, yet the bite counts all the same. It brings the counter to a
  // multiple of seven, for example from 13 to 14.
  app.tap(Vec2(600, 200));
  EXPECT_EQ(praises(), 1);
}

TEST(ShareScene, BackReturnsToTheUnchangedDecoration) {
  TestApp app;
  setUpScreen(app);
  ShareScene* share = regularShare(app);
  ASSERT_NE(share, nullptr);
  app.tap(kSnack.origin + Vec2(30, 30));
  app.tap(centreOf(share->uiLayout->getButton(kTagBack)));
  // Time for the share scene to be popped and for the decoration to come back.
  app.tickSeconds(1.2f);
  EXPECT_EQ(running<ShareScene>(app), nullptr);
  EXPECT_EQ(app.director()->getSceneStackSize(), 1u);
  auto* holder = DecorateManager::getInstance();
  EXPECT_EQ(holder->eatableLayer(), nullptr) << "the share scene took its edible pictures along";
  ASSERT_NE(holder->getLayer(DecorationLayerType::FoodEatable), nullptr);
  // Eating works on the share scene's own edible picture, so the bun is still on its layer despite
  // the bite.
  EXPECT_EQ(holder->getLayer(DecorationLayerType::FoodEatable)->getChildrenCount(), 1u) << "the holder is intact";
  // There is no result to check: the call must simply return when there is no edible layer.
  holder->doEat(Vec2(100, 100));  // a stray bite finds nothing to eat
}

// Three meals in one run, because a scene left on the stack by one of them would show in the
// counts of the next.
TEST(ShareScene, NextLeavesOnlyTheStyleChoiceMealAfterMeal) {
  TestApp app;
  setUpScreen(app);
  for (int meal = 0; meal < 3; ++meal) {
    ShareScene* share = regularShare(app);
    ASSERT_NE(share, nullptr) << meal;
    EXPECT_EQ(app.director()->getSceneStackSize(), 2u) << "the share scene above the decoration";
    eatUp(app, share);
    app.tap(centreOf(share->uiLayout->getButton(kTagNext)));
    // Next is disabled from the first tap on, while the rate prompt is still waiting for its
    // answer.
    EXPECT_FALSE(dynamic_cast<ui::Button*>(share->uiLayout->getButton(kTagNext))->isEnabled());
    EXPECT_EQ(DecorateManager::getInstance()->getParent(), nullptr) << "the holder is reset";
    Node* notNow = rateNotNow(app);
    ASSERT_NE(notNow, nullptr);
    app.tap(centreOf(notNow));
    app.tickSeconds(1.3f);
    EXPECT_NE(running<ChoosePackageScene>(app), nullptr) << meal;
    // The stack held two scenes, and leaving must take both away: with only the share scene
    // replaced, the decoration would still be below and the size would be 2.
    EXPECT_EQ(app.director()->getSceneStackSize(), 1u) << "no decoration scene left below, meal " << meal;
  }
}

TEST(ShareScene, HomeAndTheBackKeyStartOver) {
  TestApp app;
  setUpScreen(app);
  // Home button: asks first; NO keeps the meal, YES goes home with an empty holder.
  ShareScene* share = regularShare(app);
  ASSERT_NE(share, nullptr);
  ui::Button* home = dynamic_cast<ui::Button*>(share->uiLayout->getButton(kTagHome));
  app.tap(centreOf(home));
  Dialog* dialog = openDialog(app);
  ASSERT_NE(dialog, nullptr);
  // The size shows that it is the question about going home and not another dialog.
  EXPECT_EQ(dialog->getPanel()->getContentSize(), Size(451, 446));
  app.tap(centreOf(dialogButton(dialog, Dialog::kCancelMarker)));
  app.tickSeconds(0.5f);
  EXPECT_EQ(openDialog(app), nullptr);
  // NO has to enable the button again, or the second tap below would open nothing.
  EXPECT_TRUE(home->isEnabled());
  app.tap(centreOf(home));
  // The first dialog has closed, so the new one is looked up again.
  app.tap(centreOf(dialogButton(openDialog(app), Dialog::kConfirmMarker)));
  app.tickSeconds(1.5f);
  EXPECT_NE(running<HomeScene>(app), nullptr);
  EXPECT_EQ(app.director()->getSceneStackSize(), 1u);
  EXPECT_EQ(DecorateManager::getInstance()->getParent(), nullptr);

  // Back key: opens, closes, opens; YES goes home and later keys do nothing.
  share = regularShare(app);
  ASSERT_NE(share, nullptr);
  // Calls the scene's handler directly. It works as a switch: a press opens the dialog and the
  // next one closes it.
  share->onKeyBackClicked();
  ASSERT_NE(openDialog(app), nullptr);
  share->onKeyBackClicked();
  EXPECT_EQ(openDialog(app), nullptr);
  share->onKeyBackClicked();
  ASSERT_NE(openDialog(app), nullptr);
  app.tap(centreOf(dialogButton(openDialog(app), Dialog::kConfirmMarker)));
  // Short enough for the change to home to be still under way, with the share scene alive and
  // marked as leaving.
  app.tickSeconds(0.4f);
  EXPECT_TRUE(share->leaving);
  // Keeps the scene alive past the end of the change, so that its key handler can still be called
  // below. The release at the end balances it.
  share->retain();
  app.tickSeconds(1.2f);
  EXPECT_NE(running<HomeScene>(app), nullptr);
  EXPECT_EQ(app.director()->getSceneStackSize(), 1u);
  share->onKeyBackClicked();
  // The home scene is running now; a dialog opened by the old scene's handler would turn up here.
  EXPECT_EQ(app.director()->getRunningScene()->getChildByTag(Dialog::kDialogTag), nullptr)
      << "the leaving scene opens no dialog";
  share->release();
}

TEST(ShareScene, JapaneseSnacksComeFromTheSavedPictures) {
  TestApp app;
  setUpScreen(app);
  const Color4B firstBatch(230, 40, 40, 255), secondBatch(40, 40, 230, 255);
  writeSnackPictures(firstBatch);
  ShareScene* share = japaneseShare(app);
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->uiLayout->getButton(kTagBack), nullptr) << "no back in the Japanese style";
  MakeEatLayer* snacks = DecorateManager::getInstance()->eatableLayer();
  ASSERT_NE(snacks, nullptr);
  // Snack 1 stands highest: its picture's centre 0.8 x 110 above the screen's centre.
  const Vec2 top(visibleSize.width / 2, visibleSize.height / 2 + 0.8f * 110);
  // On a 640 x 960 screen the point above is (320, 568).
  MyRenderTexture* outer = snacks->getRenderTexture();
  Image* image = outer->newImage(false);
  // The picture is taken unflipped, so row 0 is the bottom one and a screen point's y is the row
  // as it stands. Each pixel has four bytes.
  auto pixel = [&](Vec2 p) {
    const unsigned char* px = image->getData() + (static_cast<size_t>(p.y) * image->getWidth() + static_cast<size_t>(p.x)) * 4;
    return Color4B(px[0], px[1], px[2], px[3]);
  };
  EXPECT_TRUE(testing_support::colorsClose(pixel(top), firstBatch, 4));
  // pixel reads from this image, so it must not be called after the release.
  image->release();

  // Eaten like the regular snack: bites at the snacks until the button comes.
  for (int i = 0; i < 200 && !share->uiLayout->eatAgainIsShow(); ++i)
    app.tap(Vec2(visibleSize.width / 2 - 200 + 40 * (i % 11), visibleSize.height / 2 - 180 + 40 * ((i / 11) % 10)));
  // The taps above walk a grid of 11 by 10 points, 40 apart, around the screen's centre. Two
  // hundred of them go over the 110 points almost twice.
  EXPECT_TRUE(share->uiLayout->eatAgainIsShow());

  // A second batch in the same run shows its own snacks.
  writeSnackPictures(secondBatch);
  // The new pictures have the same file names as the old, so anything kept from the first batch
  // under its name would show the wrong colour below.
  share = japaneseShare(app);
  ASSERT_NE(share, nullptr);
  // The first scene's layer and texture belong to the earlier meal, so the edible layer is asked
  // for again.
  Image* again = DecorateManager::getInstance()->eatableLayer()->getRenderTexture()->newImage(false);
  const unsigned char* px =
      again->getData() + (static_cast<size_t>(top.y) * again->getWidth() + static_cast<size_t>(top.x)) * 4;
  EXPECT_TRUE(testing_support::colorsClose(Color4B(px[0], px[1], px[2], px[3]), secondBatch, 4));
  again->release();
  // The style lives in a shared instance and would otherwise stay Japanese for the tests that
  // follow.
  SingleTon<GameDataManager>::getInstance()->packageStyle = PackageStyle::Regular;
}
