// What the four regular cooking steps share with every step: the bar with
// the home and more-games buttons, the back key's leave-page question and
// the home button's start-over question.

#include <gtest/gtest.h>

#include <functional>

#include "regular_test_support.h"
#include "app/GameUIEvent.h"
#include "engine/ui/Button.h"
#include "scenes/CutBreadScene.h"
#include "scenes/GrillBreadScene.h"
#include "scenes/GrillSausageScene.h"
#include "scenes/PutinSausageScene.h"
#include "ui/Dialog.h"
#include "ui/GameUILayoutLayer.h"

using namespace engine;
using namespace regular_testing;
using testing_support::TestApp;

namespace {
// The tag is looked up on the running scene itself, not on the step's layer, and both questions
// answer to it. Null means that no dialog is open.
Node* openDialog(TestApp& app) { return app.director()->getRunningScene()->getChildByTag(Dialog::kDialogTag); }
}  // namespace

TEST(RegularSteps, BarBackKeyAndStartOverOnEveryStep) {
  struct Step {
    const char* name;
    std::function<ExtensionScene*(TestApp&)> start;
  } steps[] = {
      {"GrillSausageScene", [](TestApp& a) -> ExtensionScene* { return startScene<GrillSausageScene>(a); }},
      {"CutBreadScene", [](TestApp& a) -> ExtensionScene* { return startScene<CutBreadScene>(a); }},
      {"GrillBreadScene", [](TestApp& a) -> ExtensionScene* { return startScene<GrillBreadScene>(a); }},
      {"PutinSausageScene", [](TestApp& a) -> ExtensionScene* { return startScene<PutinSausageScene>(a); }},
  };
  for (const Step& step : steps) {
    // A new app for each step keeps the start-over dialog, still open when a turn ends, out of the
    // next turn's checks.
    TestApp app;
    ExtensionScene* s = step.start(app);
    ASSERT_NE(s, nullptr) << step.name;
    app.tickSeconds(0.6f);
    ui::Button* home = dynamic_cast<ui::Button*>(s->uiLayout->getButton(kTagHome));
    ASSERT_NE(home, nullptr) << step.name;
    EXPECT_TRUE(home->isVisible()) << step.name;
    EXPECT_NE(s->uiLayout->getMoreGamesButton(), nullptr) << step.name;

    // The first press opens the question and the second closes it. It has to be gone before the
    // home button is tapped: both dialogs carry the same tag, so one left open would satisfy the
    // start-over check by itself.
    app.back();
    app.tick();
    EXPECT_NE(openDialog(app), nullptr) << step.name << ": leave the page?";
    app.back();
    app.tick();
    EXPECT_EQ(openDialog(app), nullptr) << step.name << ": the back key closes it";

    app.tap(onScreen(home));
    app.tickSeconds(0.5f);
    EXPECT_NE(openDialog(app), nullptr) << step.name << ": start over?";
    // The event object is a singleton shared by the steps, so the number must be this step's own,
    // such as 10 for PutinSausageScene.
    EXPECT_EQ(SingleTon<GameUIEvent>::getInstance()->currentStep, s->sceneStep) << step.name;
  }
}
