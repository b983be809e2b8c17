// The rate-us prompt over a running scene: its two answers, the host's
// rating page, and touches that stop at the prompt.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "TestApp.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "ui/RateUsManager.h"

using engine::Color4B;
using engine::Node;
using engine::Scene;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using testing_support::TestApp;

namespace {

// Written by the bridge when it asks the host for the rating page (no host here).
const char* const kRatingPageAsked = "SystemFunctionJNI::rateUs() failed!";

struct Shown {
  TestApp app{{1080, 1920}};
  Scene* scene = nullptr;
  engine::ui::Widget* below = nullptr;
  int belowTaps = 0;
  std::vector<std::string> answers;
  RateUsManager* rate = RateUsManager::getInstance();

  Shown() {
    RWVisibleRect::setupVisibleRect(640, 960);
    visibleSize = app.director()->getVisibleSize();
    scene = Scene::create();
    scene->addChild(engine::LayerColor::create(Color4B(255, 255, 255, 255)));
    below = engine::ui::Widget::create();
    below->setTouchEnabled(true);
    below->setAnchorPoint(Vec2::ZERO);
    below->setContentSize(visibleSize);
    below->addClickEventListener([this](engine::Ref*) { ++belowTaps; });
    scene->addChild(below, 200);
    app.director()->runWithScene(scene);
    app.tick();
  }
  ~Shown() { rate->resultCallback = nullptr; }
  // The callback the share screen sets; it notes whether the prompt is
  // still there and whether the host was asked yet.
  void listen() {
    rate->resultCallback = [this](int answer) {
      answers.push_back(std::to_string(answer) + (prompts().empty() ? " gone" : " shown") +
                        (app.log().contains(kRatingPageAsked) ? " asked" : ""));
    };
  }
  std::vector<Node*> prompts() const {
    std::vector<Node*> out;
    for (Node* n : scene->getChildren())
      if (n->getLocalZOrder() == INT_MAX) out.push_back(n);
    return out;
  }
  Button* button(Node* prompt, int which) const {
    std::vector<Button*> buttons;
    for (Node* n : prompt->getChildren())
      for (Node* c : n->getChildren())
        if (auto* b = dynamic_cast<Button*>(c)) buttons.push_back(b);
    return buttons.at(which);
  }
  Button* sure(Node* prompt) const { return button(prompt, 0); }
  Button* notNow(Node* prompt) const { return button(prompt, 1); }
  Vec2 centreOf(Node* n) const { return n->convertToWorldSpace(Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2)); }
};

}  // namespace

TEST(RatePrompt, AnswersReachTheCurrentCallbackBeforeThePromptGoes) {
  struct Case {
    const char* name;
    bool listen;  // the share screen's way; the home screen sets nothing
    bool tapSure;
    std::vector<std::string> answers;
    bool ratingPage;
  } cases[] = {
      {"home, not now", false, false, {}, false},
      {"home, sure", false, true, {}, true},
      {"share, sure", true, true, {"1 shown"}, true},
      {"share, not now", true, false, {"0 shown"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shown s;
    // A callback left from an earlier prompt is cleared by the next one.
    s.rate->resultCallback = [&s](int) { s.answers.push_back("stale"); };
    s.rate->showRateUs();
    if (c.listen) s.listen();
    ASSERT_EQ(s.prompts().size(), 1u);
    Node* prompt = s.prompts().front();
    s.app.tap(s.centreOf(c.tapSure ? s.sure(prompt) : s.notNow(prompt)));
    EXPECT_EQ(s.answers, c.answers);
    EXPECT_EQ(s.app.log().contains(kRatingPageAsked), c.ratingPage);
    EXPECT_TRUE(s.prompts().empty());
    EXPECT_EQ(s.belowTaps, 0);
    // The scene takes touches again.
    s.app.tap(Vec2(300, 300));
    EXPECT_EQ(s.belowTaps, 1);
  }
}

TEST(RatePrompt, CoversTheScreenAndStopsEveryOtherTouch) {
  Shown s;
  Color4B before = s.app.screenPixel(30, 30);
  s.rate->showRateUs();
  s.listen();
  s.app.tick();
  Node* prompt = s.prompts().front();
  EXPECT_EQ(prompt->getPosition(), Vec2(visibleSize.width / 2, visibleSize.height / 2));
  // The buttons sit on the picture at (310, 80) and (140, 80).
  EXPECT_EQ(s.sure(prompt)->getPosition(), Vec2(310, 80));
  EXPECT_EQ(s.notNow(prompt)->getPosition(), Vec2(140, 80));

  for (Vec2 p : {Vec2(20, 20), Vec2(620, 1100), s.centreOf(prompt->getChildren().back())}) s.app.tap(p);
  s.app.drag(Vec2(100, 100), Vec2(100, 600));
  EXPECT_EQ(s.belowTaps, 0);
  EXPECT_TRUE(s.answers.empty());
  EXPECT_EQ(s.prompts().size(), 1u);

  // Black at opacity 160 over the white scene, in the screen's corner too.
  Color4B dim = s.app.screenPixel(30, 30);
  EXPECT_EQ(before.r, 255);
  EXPECT_NEAR(dim.r, 95, 2);
  EXPECT_NEAR(dim.g, 95, 2);
  EXPECT_NEAR(dim.b, 95, 2);
}

TEST(RatePrompt, TwoPromptsReportToTheSameCallback) {
  Shown s;
  s.rate->showRateUs();
  s.rate->showRateUs();
  s.listen();
  ASSERT_EQ(s.prompts().size(), 2u);
  // The later prompt lies on top and takes the tap.
  Node* top = s.prompts().back();
  s.app.tap(s.centreOf(s.sure(top)));
  ASSERT_EQ(s.prompts().size(), 1u);
  EXPECT_NE(s.prompts().front(), top);
  s.app.log().clear();
  s.app.tap(s.centreOf(s.notNow(s.prompts().front())));
  EXPECT_EQ(s.answers, (std::vector<std::string>{"1 shown", "0 shown"}));
  EXPECT_EQ(s.belowTaps, 0);
}

TEST(RatePrompt, NothingWithoutARunningScene) {
  TestApp app;
  ASSERT_EQ(app.director()->getRunningScene(), nullptr);
  RateUsManager::getInstance()->showRateUs();
  EXPECT_TRUE(app.log().contains("RateUsManager::showRateUs: no running scene"));
}
