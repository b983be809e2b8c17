// What every step of the Japanese line shares with the other scenes: its
// step number in the scene and in the button dispatcher, the home button's
// start-over question, and the back key's leave-page question whose YES
// leads home.

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "japanese_test_support.h"
#include "scenes/CookGorvinScene.h"
#include "scenes/FryPancakeScene.h"
#include "scenes/FrySausageScene.h"
#include "scenes/HomeScene.h"
#include "scenes/MixFlourScene.h"
#include "scenes/RollSausageScene.h"
#include "ui/Dialog.h"
#include "ui/GameUILayoutLayer.h"

using namespace engine;
using namespace japanese_testing;
using testing_support::TestApp;

namespace {
// Looks only among the running scene's direct children. The result is null both when nothing
// carries the tag and when the tagged node is no Dialog, so the test can read null as "no question
// open".
Dialog* openDialog(TestApp& app) {
  return dynamic_cast<Dialog*>(app.director()->getRunningScene()->getChildByTag(Dialog::kDialogTag));
}

// Works from the node's own space, so neither its anchor nor its parents matter: a 100 by 40 node
// gives local (50, 20), then its world point.
Vec2 centreOf(Node* n) {
  Size s = n->getContentSize();
  return n->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

// startScene<T> returns a T*, so its instantiations differ in type; returning the base pointer
// gives them one signature that fits Case::start.
template <class T>
ExtensionScene* start(TestApp& app) {
  return startScene<T>(app);
}
}  // namespace

TEST(JapaneseSteps, StepNumbersStartOverAndLeavePage) {
  struct Case {
    const char* name;
    ExtensionScene* (*start)(TestApp&);
    int step;
  } cases[] = {
      {"MixFlourScene", start<MixFlourScene>, kStepMixFlour},
      {"FryPancakeScene", start<FryPancakeScene>, kStepFryPancake},
      {"FrySausageScene", start<FrySausageScene>, kStepFrySausage},
      {"RollSausageScene", start<RollSausageScene>, kStepRollSausage},
      {"CookGorvinScene", start<CookGorvinScene>, kStepCookGorvin},
  };
  for (const auto& c : cases) {
    // A new app for each row, as the row before ends on the home scene. A failed ASSERT leaves the
    // whole test, so later rows are then not run.
    TestApp app({320, 480});
    ExtensionScene* scene = c.start(app);
    ASSERT_NE(scene, nullptr) << c.name;
    EXPECT_EQ(scene->sceneStep, c.step) << c.name;
    EXPECT_EQ(SingleTon<GameUIEvent>::getInstance()->currentStep, c.step) << c.name;
    EXPECT_EQ(scene->exPath, "content/make/japanese/") << c.name;
    ASSERT_NE(scene->guideLayer, nullptr) << c.name;
    app.tickSeconds(2.2f);

    ui::Button* home = dynamic_cast<ui::Button*>(scene->uiLayout->getButton(kTagHome));
    ASSERT_NE(home, nullptr) << c.name;
    app.tap(centreOf(home));
    Dialog* startOver = openDialog(app);
    ASSERT_NE(startOver, nullptr) << c.name;
    EXPECT_EQ(startOver->getContentLabel()->getString(), "Do you want to start over with a new food?") << c.name;
    app.back();  // the back key closes it
    // Both questions are found by the same tag; this makes sure the one read next is new.
    EXPECT_EQ(openDialog(app), nullptr) << c.name;

    app.back();
    Dialog* leave = openDialog(app);
    ASSERT_NE(leave, nullptr) << c.name;
    EXPECT_EQ(leave->getContentLabel()->getString(), "Are you sure you want to leave this page?") << c.name;
    // Relies on YES being the menu's first child.
    app.tap(centreOf(leave->getMenu()->getChildren()[0]));  // YES
    app.tickSeconds(0.5f);
    EXPECT_FALSE(loopRunning()) << c.name;
    EXPECT_NE(waitForStep<HomeScene>(app, 1.5f), nullptr) << c.name;
  }
}
