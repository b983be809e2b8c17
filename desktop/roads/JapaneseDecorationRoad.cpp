#include "Roads.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "scenes/DecGorvinScene.h"
#include "ui/GameUILayoutLayer.h"

namespace road {

namespace {
using engine::Vec2;

// Where the tools come to rest once they have slid in.
const Vec2 kBottleRest(380, 750);
const Vec2 kSpoonRest(200, 700);
const Vec2 kDishRest(150, 650);
const Vec2 kOverTheSnack(320, 420);
// The first pull lifts the bottle and turns its nozzle down over the snack's
// left end; the strokes then zigzag along the snack, nozzle first.
const Vec2 kFirstPull(-50, -250);
const Vec2 kSauceStrokes[] = {{-150, -15}, {370, -35}, {-320, -30}, {260, -20}};
// A scoop is a short push through the mayonnaise on its plate.
const Vec2 kScoop(12, 8);

bool toolArrived(const char* name, Vec2 rest) {
  engine::Node* tool = findNode(name);
  return tool && tool->getNumberOfRunningActions() == 0 && screenPosition(tool).distance(rest) < 2;
}

Step untilToolArrives(const char* name, Vec2 rest) {
  return until(std::string(name) + " in place", [name, rest] { return toolArrived(name, rest); }, 10);
}

Step tapNext() {
  return then("next", [] {
    auto* scene = dynamic_cast<DecGorvinScene*>(runningLayer());
    auto* next = scene ? dynamic_cast<engine::ui::Button*>(scene->uiLayout->getButton(kTagNext)) : nullptr;
    return Steps{tap(next ? screenPosition(next) : Vec2(580, 900)), wait(0.2f)};
  });
}

// Lift the bottle, then draw a line of sauce along the snack.
Steps sauce(int strokesFrom) {
  return {
      untilToolArrives("drawSauce", kBottleRest),
      drag(kBottleRest, kBottleRest + kFirstPull, 40),
      then("sauce strokes", [strokesFrom] {
        Vec2 at = screenPosition(findNode("drawSauce"));
        Steps strokes;
        for (int i = 0; i < 3; ++i) {
          const Vec2 by = kSauceStrokes[(strokesFrom + i) % 4];
          strokes.push_back(drag(at, at + by, 30));
          at += by;
        }
        return strokes;
      }),
  };
}

// Scoop on the plate, then carry the spoon onto the snack, which starts the zigzag.
Steps mayonnaise(const std::string& shot) {
  Steps steps = {
      untilToolArrives("spoon", kSpoonRest),
      drag(kSpoonRest, kSpoonRest + kScoop, 6),
      wait(1.5f),
      then("carry the spoon", [] {
        const Vec2 from = screenPosition(findNode("spoon"));
        return Steps{drag(from, kOverTheSnack, 24)};
      }),
      wait(2.5f),
  };
  if (!shot.empty()) steps.push_back(screenshot(shot));
  return steps;
}

// Drag the dish onto the plate and watch it pour.
Steps dish(const char* name, const std::string& shot) {
  Steps steps = {untilToolArrives(name, kDishRest), drag(kDishRest, kOverTheSnack, 24), wait(1.2f)};
  if (!shot.empty()) steps.push_back(screenshot(shot));
  return steps;
}

// The finished snack's scene gives way to a fresh one for the next snack.
Step untilNextSnackScene() {
  return then("the next snack", [] {
    // The director's count of scenes shown, not the finished scene: the player
    // keeps its steps, and a scene held by one would live as long as the road.
    const unsigned long shownBefore = engine::Director::getInstance()->getScenesShown();
    return Steps{until("a fresh DecGorvinScene", [shownBefore] {
      return engine::Director::getInstance()->getScenesShown() > shownBefore && runningClassName() == "DecGorvinScene";
    })};
  });
}

// Next pressed as soon as the seaweed dish has arrived: the dish leaves
// unpoured and the ginger comes; the snack goes without seaweed.
Steps skipSeaweed(const std::string& shot) {
  return {
      untilToolArrives("seaweed", kDishRest),
      tapNext(),
      untilToolArrives("ginger", kDishRest),
      until("no seaweed on the snack",
            [] {
              auto* scene = dynamic_cast<DecGorvinScene*>(runningLayer());
              return scene && !scene->seaweedTopping;
            },
            0),
      screenshot(shot),
  };
}

// The first snack takes every topping; the second goes without seaweed.
Steps dressSnack(int number) {
  const bool first = number == 1;
  return join({
      sauce(number - 1),
      {wait(0.3f)},
      first ? Steps{screenshot("70-sauce.png")} : Steps{},
      {tapNext()},
      mayonnaise(first ? "71-mayonnaise-zigzag.png" : ""),
      number == 2 ? skipSeaweed("75-second-snack-seaweed-skipped.png")
                  : dish("seaweed", first ? "72-seaweed-falling.png" : ""),
      dish("ginger", first ? "73-ginger-falling.png" : ""),
  });
}
}  // namespace

Steps japaneseDecoration() {
  return join({
      dressSnack(1),
      {wait(4.0f), screenshot("74-first-snack-dressed.png"), untilNextSnackScene()},
      dressSnack(2),
      {wait(4.9f), screenshot("76-second-snack-beside-the-first.png"), untilNextSnackScene()},
      dressSnack(3),
      {wait(4.9f), screenshot("77-third-snack-with-the-earlier-two.png"), untilScene("ShareScene")},
  });
}

}  // namespace road
