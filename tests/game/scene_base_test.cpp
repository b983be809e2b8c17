/*
 * Runs the scene layer of the game in a live TestApp and checks how back keys, bar taps and direct
 * dispatcher calls change the running scene, the scene stack and the sounds. A test starts with
 * runProbe, sends one input, lets frames pass and then looks up the layer or dialog it expects
 * among the running scene's direct children. The dispatcher and the audio helper are singletons,
 * so their state is set or cleared just before the step that is measured. Waits of 1.2 seconds
 * outlast a one-second transition, during which the running scene would be the transition itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestApp.h"
#include "app/AudioHelp.h"
#include "app/ExtensionScene.h"
#include "app/GameDefines.h"
#include "app/GameUIEvent.h"
#include "app/RWVisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/Menu.h"
#include "scenes/Scenes.h"
#include "ui/Dialog.h"
#include "ui/DragNode.h"
#include "ui/GameUILayoutLayer.h"

using namespace engine;
using testing_support::TestApp;

namespace {
// A cooking-like scene that records what reaches its hooks.
struct ProbeScene : ExtensionScene {
  SCENE_FACTORIES(ProbeScene)
  std::vector<int> taps;
  bool init() override {
    if (!ExtensionScene::init()) return false;
    // uiLayout is inherited, so the base init has to succeed before it is touched.
    uiLayout->showNormalLayout(false);
    return true;
  }
  void onButtonCallback(ui::Button* b) override {
    // Recorded before the base class acts, so the tap is on the list even when the base handling
    // opens a dialog.
    taps.push_back(b->getTag());
    ExtensionScene::onButtonCallback(b);
  }
};

// Gives the first direct child whose dynamic type is T or derives from it. Grandchildren are not
// searched, and a null scene gives nullptr, so the result of getRunningScene can be passed
// unchecked.
template <class T>
T* layerOf(Scene* s) {
  if (!s) return nullptr;
  for (Node* c : s->getChildren())
    if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

// Half the content size is a point in the node's own space. Converting it to world space takes in
// the position and scale of the node and its ancestors, which is what app.tap needs.
Vec2 centreOf(Node* n) {
  Size s = n->getContentSize();
  return n->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

// Brings up a probe scene the way the game does and returns it.
ProbeScene* runProbe(TestApp& app) {
  // The visible rectangle and the global visibleSize are set before the scene is built, because
  // ProbeScene::init already shows its bar layout.
  RWVisibleRect::setupVisibleRect(640, 960);
  visibleSize = app.director()->getVisibleSize();
  app.director()->runWithScene(ProbeScene::scene());
  app.tick(2);
  return layerOf<ProbeScene>(app.director()->getRunningScene());
}

// Gives nullptr both when nothing carries the tag 9999 and when the tagged node is not a Dialog.
Dialog* openDialog(TestApp& app) {
  return dynamic_cast<Dialog*>(app.director()->getRunningScene()->getChildByTag(9999));
}

// The index counts the menu's children: 0 is YES and 1 is NO. The dialog may be gone once the half
// second has passed, so callers look it up again instead of using d.
void pressDialogButton(TestApp& app, Dialog* d, size_t index) {
  app.tap(centreOf(d->getMenu()->getChildren()[index]));
  app.tickSeconds(0.5f);
}
}  // namespace

TEST(SceneBase, LayersPathsAndDragItems) {
  TestApp app({1080, 1920});
  ProbeScene* s = runProbe(app);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->bgLayer->getLocalZOrder(), 0);
  EXPECT_EQ(s->contentLayer->getLocalZOrder(), 100);
  EXPECT_EQ(s->uiLayer->getLocalZOrder(), 200);
  EXPECT_EQ(s->uiLayout->getParent(), s->uiLayer);
  EXPECT_EQ(s->uiLayout->getLocalZOrder(), 10);
  EXPECT_EQ(s->localPath("a.png"), "a.png");
  // The path is put in front of the name as it stands, so it has to bring its own trailing slash.
  s->setExPath("content/make/");
  EXPECT_EQ(s->localPath("a.png"), "content/make/a.png");
  DragNode* item = s->_createDrageNode("content/start/logo.png", false);
  ASSERT_NE(item, nullptr);
  // The origin is raised by 90 but the height is not reduced, so the limit reaches 90 points above
  // the visible height.
  EXPECT_EQ(item->getLimitRect(), Rect(0, 90, visibleSize.width, visibleSize.height));
  EXPECT_FALSE(item->getTouchEnabled());
}

TEST(SceneBase, BackKeyOpensClosesAndReopensTheLeavePageDialog) {
  TestApp app;
  ASSERT_NE(runProbe(app), nullptr);
  app.back();
  Dialog* d = openDialog(app);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->getLocalZOrder(), 9999);
  EXPECT_EQ(d->getPosition(), app.director()->getVisibleOrigin());
  bool confirmed = false;
  // Replaces the dialog's own confirm action, so a close that went through YES would set the flag.
  d->onConfirm = [&](void*) { confirmed = true; };
  app.back();  // a second press closes it at once, no callback
  EXPECT_EQ(openDialog(app), nullptr);
  EXPECT_FALSE(confirmed);
  app.back();
  EXPECT_NE(openDialog(app), nullptr) << "a third press opens it again";
  // Any node tagged 9999 counts as an open dialog.
  openDialog(app)->removeFromParent();
  Node* marker = Node::create();
  app.director()->getRunningScene()->addChild(marker, 1, 9999);
  app.back();
  // Looked up by tag and not with openDialog, which would give nullptr for a plain node even if it
  // were still there.
  EXPECT_EQ(app.director()->getRunningScene()->getChildByTag(9999), nullptr);
}

TEST(SceneBase, LeavingThePageStopsTheLoopAndGoesHome) {
  TestApp app;
  ASSERT_NE(runProbe(app), nullptr);
  // A second scene makes the stack two deep, so the final depth of 1 shows that going home drops
  // the scene underneath as well.
  SceneManager::pushTheScene<ProbeScene>(0);
  app.tickSeconds(1.2f);
  ASSERT_EQ(app.director()->getSceneStackSize(), 2u);
  auto* audio = SingleTon<AudioHelp>::getInstance();
  audio->playLoopEffect("fry.mp3");
  ASSERT_NE(audio->getLoopEffectId(), 0u);
  app.back();
  Dialog* d = openDialog(app);
  ASSERT_NE(d, nullptr);
  pressDialogButton(app, d, 0);  // YES
  // Checked half a second after the press, before the wait for the home scene, so the loop has to
  // stop with the button.
  EXPECT_EQ(audio->getLoopEffectId(), 0u);
  app.tickSeconds(1.2f);
  EXPECT_NE(layerOf<HomeScene>(app.director()->getRunningScene()), nullptr);
  EXPECT_EQ(app.director()->getSceneStackSize(), 1u);
}

TEST(SceneBase, BarTapsReachTheSceneWithItsStep) {
  TestApp app;
  ProbeScene* s = runProbe(app);
  ASSERT_NE(s, nullptr);
  // An arbitrary step that the tap has to carry over into the dispatcher's currentStep.
  s->sceneStep = 7;
  ui::Button* home = dynamic_cast<ui::Button*>(s->uiLayout->getButton(kTagHome));
  ASSERT_NE(home, nullptr);
  app.tap(centreOf(home));
  EXPECT_EQ(s->taps, (std::vector<int>{kTagHome}));
  EXPECT_EQ(SingleTon<GameUIEvent>::getInstance()->currentStep, 7);
  ASSERT_NE(openDialog(app), nullptr) << "home opens the start-over dialog";
  // The dialog swallows touches: the home button below cannot open a second one.
  app.tap(centreOf(home));
  EXPECT_EQ(s->taps.size(), 1u);
}

TEST(Dispatcher, StartOverYesResetsStopsTheLoopAndGoesHomeNoOnlyCloses) {
  TestApp app;
  ASSERT_NE(runProbe(app), nullptr);
  auto* dispatcher = SingleTon<GameUIEvent>::getInstance();
  auto* audio = SingleTon<AudioHelp>::getInstance();
  // Called directly, without a bar tap, so this covers the dispatcher apart from the scene's own
  // hook.
  dispatcher->onButtonCallback(kTagHome);
  Dialog* d = openDialog(app);
  ASSERT_NE(d, nullptr);
  pressDialogButton(app, d, 1);  // NO
  EXPECT_EQ(openDialog(app), nullptr);
  EXPECT_NE(layerOf<ProbeScene>(app.director()->getRunningScene()), nullptr);

  audio->playLoopEffect("fry.mp3");
  audio->playEffect("done.mp3");
  dispatcher->onButtonCallback(kTagHome);
  pressDialogButton(app, openDialog(app), 0);  // YES
  EXPECT_EQ(audio->getLoopEffectId(), 0u) << "the cooking loop does not carry into the home scene";
  EXPECT_TRUE(audio->getLastSceneEffectNames().empty()) << "the per-scene sound list is reset";
  app.tickSeconds(1.2f);
  EXPECT_NE(layerOf<HomeScene>(app.director()->getRunningScene()), nullptr);
}

TEST(Dispatcher, BackRateAndTheNextStepTable) {
  TestApp app;
  ASSERT_NE(runProbe(app), nullptr);
  auto* dispatcher = SingleTon<GameUIEvent>::getInstance();
  // Back pops the pushed scene, with the previous-step sound.
  SceneManager::pushTheScene<ProbeScene>(0);
  app.tickSeconds(1.2f);
  // Cleared once the push has settled, so a sound found afterwards belongs to the Back button.
  AudioEngine::getInstance()->clearHistory();
  dispatcher->onButtonCallback(kTagBack);
  app.tickSeconds(1.2f);
  EXPECT_EQ(app.director()->getSceneStackSize(), 1u);
  EXPECT_FALSE(AudioEngine::getInstance()->history().empty());
  // Rate opens the rate prompt on the running scene.
  size_t children = app.director()->getRunningScene()->getChildrenCount();
  dispatcher->onButtonCallback(kTagRate);
  app.tick();
  EXPECT_GT(app.director()->getRunningScene()->getChildrenCount(), children);
  // Tags 9 and 19 do nothing at all, not even a sound.
  AudioEngine::getInstance()->clearHistory();
  dispatcher->onButtonCallback(9);
  dispatcher->onButtonCallback(19);
  EXPECT_TRUE(AudioEngine::getInstance()->history().empty());

  // A depth of 2 means that Next pushed the new scene over the probe, and 1 that it replaced the
  // probe or, for kStepDecGorvin, left it running.
  struct Case {
    int step;
    size_t stack;  // after the move
    bool (*arrived)(Scene*);
  } cases[] = {
      {kStepDecorate, 2, [](Scene* s) { return layerOf<ShareScene>(s) != nullptr; }},
      {kStepDecGorvin, 1, [](Scene* s) { return layerOf<ProbeScene>(s) != nullptr; }},
      {kStepPutinSausage, 1, [](Scene* s) { return layerOf<DecorateScene>(s) != nullptr; }},
      {kStepStartJapanese, 2, [](Scene* s) { return layerOf<MixFlourScene>(s) != nullptr; }},
  };
  for (const auto& c : cases) {
    // Brings the stack back to one probe. After a case that pushed, the new probe takes the top
    // place and popping uncovers the earlier probe; after a case that replaced, the new probe is
    // the sole scene.
    app.director()->getRunningScene()->removeAllChildren();
    app.director()->replaceScene(ProbeScene::scene());
    while (app.director()->getSceneStackSize() > 1) app.director()->popScene();
    app.tick(2);
    dispatcher->currentStep = c.step;
    dispatcher->onButtonCallback(kTagNext);
    app.tickSeconds(1.2f);
    EXPECT_TRUE(c.arrived(app.director()->getRunningScene())) << "step " << c.step;
    EXPECT_EQ(app.director()->getSceneStackSize(), c.stack) << "step " << c.step;
  }
}
