// The Japanese cooking line as a child plays it: the four ingredients into
// the bowl and the whisk round and round, the oil and three spoons of batter
// fried and lifted onto the plate, three sausages fried golden and served,
// three rolls rolled, the sake poured and boiled.

#include "Roads.h"
#include "scenes/CookGorvinScene.h"
#include "scenes/FryPancakeScene.h"
#include "scenes/FrySausageScene.h"
#include "scenes/MixFlourScene.h"
#include "scenes/RollSausageScene.h"
#include "ui/DragNode.h"

using namespace engine;

namespace road {

namespace {

// The running layer as a T, or null while another scene is on. Conditions given to until test for
// null, since they may be asked before the scene has changed; a step that uses the result untested
// relies on the wait placed ahead of it.
template <class T>
T* step() {
  return dynamic_cast<T*>(runningLayer());
}

// A null item counts as not ready, so a condition may ask about an item that the scene has not
// made yet.
bool takesTouches(const DragNode* item) { return item && item->getTouchEnabled(); }

// A drag of the item that brings its working point (the tip of the spoon, the
// blade of the spatula) onto `target`.
Step bringTo(DragNode* item, Vec2 target, int frames = 30) {
  const Vec2 at = screenPosition(item);
  // The finger holds the item at its own position, so the drag is lengthened by the gap between
  // working point and target. With the item at (100, 100), its point at (80, 60) and the target at
  // (300, 300), the finger ends at (320, 340). Both places are read when this is called, so call
  // it from inside a then step.
  return drag(at, at + (target - item->getWorldSpaceActionPoint()), frames);
}

// --- Mixing the batter ------------------------------------------------------

Steps pourIngredient(const std::string& what, DragNode* MixFlourScene::*item) {
  // The ingredient is named by a pointer to member because no MixFlourScene need exist while the
  // road is being put together; the scene is looked up when each step runs. Waiting for bowlReady
  // as well as for the item keeps one pour from starting before the bowl can take it.
  return {
      until(what + " ready",
            [item] {
              MixFlourScene* mix = step<MixFlourScene>();
              return mix && takesTouches(mix->*item) && mix->bowlReady;
            }),
      then("pour the " + what,
           [item] {
             MixFlourScene* mix = step<MixFlourScene>();
             return Steps{drag(screenPosition(mix->*item), screenPosition(mix->bowl) + Vec2(60, 80), 25)};
           }),
  };
}

// One stroke across the bowl, and the next one while the whisk is still there.
Steps stirStroke(int strokes) {
  MixFlourScene* mix = step<MixFlourScene>();
  // This ends the chain of strokes: once the whisk or the scene is gone, or the whisk is out of
  // the bowl, no further stroke is added. The number of strokes is therefore left to the scene and
  // not counted here.
  if (!mix || !mix->whisk || !mix->whiskInBowl) return {};
  const Vec2 at = screenPosition(mix->whisk);
  // Strokes alternate around x = 410. A whisk at 340 is pulled right to 500, and from 500 the next
  // stroke pulls it back left to 340; exactly 410 goes left.
  const Vec2 to(at.x < 410 ? at.x + 160 : at.x - 160, at.y);
  Steps steps{drag(at, to, 61), wait(0.1f)};
  if (strokes == 3) steps.push_back(screenshot("46-stirring.png"));
  steps.push_back(then("stir", [strokes] { return stirStroke(strokes + 1); }));
  return steps;
}

// The order of the pours is fixed here, and each pourIngredient does its own waiting, so the short
// waits between them only time the screenshots.
Steps mixBatter() {
  return join({
      {until("flour and cabbage",
             [] {
               MixFlourScene* mix = step<MixFlourScene>();
               return mix && takesTouches(mix->flourBag) && takesTouches(mix->cabbagePlate);
             }),
       wait(1.0f), screenshot("40-mix-ingredients.png")},
      pourIngredient("flour", &MixFlourScene::flourBag),
      {wait(0.9f), screenshot("41-flour-pour.png")},
      pourIngredient("cabbage", &MixFlourScene::cabbagePlate),
      // The plate tips and the cabbage tumbles into the bowl piece by piece.
      {wait(1.1f), screenshot("42-cabbage-pour.png")},
      pourIngredient("egg", &MixFlourScene::egg),
      {wait(0.5f), screenshot("43-egg-crack.png")},
      pourIngredient("water", &MixFlourScene::waterJug),
      {wait(1.0f), screenshot("44-water-pour.png"),
       until("whisk",
             [] {
               MixFlourScene* mix = step<MixFlourScene>();
               return mix && takesTouches(mix->whisk);
             }),
       screenshot("45-whisk.png"),
       then("whisk into the bowl",
            [] {
              MixFlourScene* mix = step<MixFlourScene>();
              const Vec2 at = screenPosition(mix->whisk);
              // The pause matters: stirStroke(1) looks at whiskInBowl once and gives up if it is
              // not set, which would leave the batter unstirred.
              return Steps{drag(at, screenPosition(mix->bowl) + Vec2(60, 60), 30), wait(0.8f)};
            }),
       then("stir", [] { return stirStroke(1); }), untilScene("FryPancakeScene")},
  });
}

// --- Frying the pancakes --------------------------------------------------

Steps onePancake(int n) {
  // Pancakes are numbered from 1 to kPancakes. Each round queues the next one as its last step, so
  // the positions for a later pancake are read only after the earlier one has been dealt with.
  if (n > FryPancakeScene::kPancakes) return {};
  Steps steps{
      until("spoon",
            [] {
              FryPancakeScene* fry = step<FryPancakeScene>();
              return fry && takesTouches(fry->spoon);
            }),
      then("scoop",
           [] {
             FryPancakeScene* fry = step<FryPancakeScene>();
             return Steps{bringTo(fry->spoon, screenPosition(fry->bowl))};
           }),
      then("pour the batter",
           [] {
             FryPancakeScene* fry = step<FryPancakeScene>();
             // The spoon's position is read again here, so this drag begins where the scoop left
             // it.
             return Steps{bringTo(fry->spoon, screenPosition(fry->panOil))};
           }),
  };
  if (n == 1) steps.insert(steps.end(), {wait(1.2f), screenshot("49-batter-pour.png")});
  steps.insert(steps.end(), {until("spatula",
                                   [] {
                                     FryPancakeScene* fry = step<FryPancakeScene>();
                                     // The spatula alone is not enough: the lift aims at
                                     // fryingPancake and would dereference null without one.
                                     return fry && fry->fryingPancake && takesTouches(fry->spatula);
                                   }),
                             then("lift", [] {
                               FryPancakeScene* fry = step<FryPancakeScene>();
                               return Steps{bringTo(fry->spatula, screenPosition(fry->fryingPancake))};
                             })});
  if (n == 1) steps.push_back(screenshot("50-pancake-lifted.png"));
  steps.push_back(then("onto the plate", [] {
    FryPancakeScene* fry = step<FryPancakeScene>();
    return Steps{bringTo(fry->spatula, screenPosition(fry->plate))};
  }));
  steps.push_back(wait(1.0f));
  steps.push_back(then("next pancake", [n] { return onePancake(n + 1); }));
  return steps;
}

Steps fryPancakes() {
  return join({
      {until("oil bottle",
             [] {
               FryPancakeScene* fry = step<FryPancakeScene>();
               return fry && takesTouches(fry->oilBottle);
             }),
       screenshot("47-pan-and-oil.png"),
       then("pour the oil",
            [] {
              FryPancakeScene* fry = step<FryPancakeScene>();
              const Vec2 at = screenPosition(fry->oilBottle);
              return Steps{drag(at, at + Vec2(80, -120), 20)};
            }),
       wait(1.0f), screenshot("48-oil-pour.png")},
      onePancake(1),
      {screenshot("51-pancakes-on-the-plate.png"), untilScene("FrySausageScene")},
  });
}

// --- Frying the sausages ----------------------------------------------------

// The sausages overlap on the plate; the upper edge of each is its own or on top.
Vec2 grab(const DragNode* sausage) { return screenPosition(sausage) + Vec2(0, 20); }

// Serves whichever sausage is golden first, not a fixed index, and counts how many have gone.
// Starting from 0, the rounds stop when served reaches kItemCount.
Steps serveGolden(int served) {
  if (served == TimedCookingScene::kItemCount) return {};
  return {
      until("a golden sausage",
            [] {
              FrySausageScene* fry = step<FrySausageScene>();
              if (!fry) return false;
              for (DragNode* s : fry->items)
                if (s->itemState == 1 && s->getTouchEnabled()) return true;
              return false;
            }),
      // The serving plate slides in with the first golden sausage.
      wait(0.6f),
      then("serve it",
           [served] {
             FrySausageScene* fry = step<FrySausageScene>();
             for (DragNode* s : fry->items)
               if (s->itemState == 1 && s->getTouchEnabled()) {
                 // The sausage is searched for again because time has passed since the condition
                 // held; the first match in the order of items is taken.
                 Steps steps{drag(screenPosition(s), screenPosition(fry->rightPlate), 20), wait(0.3f)};
                 if (served == 0) steps.push_back(screenshot("53-sausage-served.png"));
                 steps.push_back(then("next", [served] { return serveGolden(served + 1); }));
                 return steps;
               }
             return Steps{};
           }),
  };
}

Steps frySausages() {
  Steps steps{until("sausages", [] {
    FrySausageScene* fry = step<FrySausageScene>();
    // The size is checked before items[2] is read, and it also covers the indexes 0 to 2 used by
    // the drags below.
    return fry && fry->items.size() == 3 && takesTouches(fry->items[2]);
  })};
  // k is captured by value, since these steps run after the loop has ended.
  for (int k = 0; k < 3; ++k)
    steps.push_back(then("into the pan", [k] {
      FrySausageScene* fry = step<FrySausageScene>();
      return Steps{drag(grab(fry->items[k]), screenPosition(fry->pan) + Vec2(70, 0), 20), wait(0.3f)};
    }));
  steps.insert(steps.end(), {wait(8.0f), screenshot("52-sausages-frying.png")});
  return join({steps, serveGolden(0), {untilScene("RollSausageScene")}});
}

// --- Rolling --------------------------------------------------------------

Steps oneRoll(int n) {
  // Rolls count from 1 to kRolls, each queuing the next. Only the first is photographed, so the
  // screenshot names stay unique.
  if (n > RollSausageScene::kRolls) return {};
  Steps steps{
      until("plates and pan",
            [] {
              RollSausageScene* roll = step<RollSausageScene>();
              // The emptiness test must come before back(), which is undefined on an empty vector.
              return roll && roll->pan && !roll->pancakes.empty() && takesTouches(roll->pancakes.back());
            }),
      then("pancake onto the pan",
           [] {
             RollSausageScene* roll = step<RollSausageScene>();
             return Steps{drag(screenPosition(roll->pancakes.back()), screenPosition(roll->pan), 20)};
           }),
      then("sausage onto the pancake",
           [] {
             RollSausageScene* roll = step<RollSausageScene>();
             return Steps{drag(screenPosition(roll->sausages.back()), screenPosition(roll->pan), 20)};
           }),
  };
  if (n == 1) steps.insert(steps.end(), {wait(0.3f), screenshot("54-sausage-on-pancake.png")});
  // One upward stroke for each stage, 80 units long and centred on the roll: with the roll at y =
  // 400 the finger goes from 360 to 440. The roll's place is read anew for each stroke, in case it
  // has moved.
  for (int stage = 1; stage <= RollSausageScene::kStages; ++stage) {
    steps.push_back(then("stroke", [] {
      RollSausageScene* roll = step<RollSausageScene>();
      const Vec2 at = screenPosition(roll->roll);
      return Steps{drag(at - Vec2(0, 40), at + Vec2(0, 40), 12)};
    }));
    if (n == 1 && stage == 2) steps.push_back(screenshot("55-rolling.png"));
  }
  steps.insert(steps.end(), {wait(2.0f), then("next roll", [n] { return oneRoll(n + 1); })});
  return steps;
}

Steps rollSausages() {
  return join({oneRoll(1), {wait(1.2f), screenshot("56-three-rolls.png"), untilScene("CookGorvinScene")}});
}

// --- Simmering in sake ------------------------------------------------------

Steps cookInSake() {
  // The screenshots are timed from the end of the pouring drag: the pour at 1 s, the boiling at 6
  // s and the finished dish at 12.5 s, leaving aside the time the screenshots take.
  return {
      until("sake bottle",
            [] {
              CookGorvinScene* cook = step<CookGorvinScene>();
              return cook && takesTouches(cook->sakeBottle);
            }),
      screenshot("57-sake-bottle.png"),
      then("pour the sake",
           [] {
             CookGorvinScene* cook = step<CookGorvinScene>();
             const Vec2 at = screenPosition(cook->sakeBottle);
             return Steps{drag(at, at + Vec2(-120, -100), 20)};
           }),
      wait(1.0f),
      screenshot("58-sake-pour.png"),
      wait(5.0f),
      screenshot("59-boiling.png"),
      wait(6.5f),
      screenshot("60-sake-done.png"),
      untilScene("DecGorvinScene"),
  };
}

}  // namespace

// The order is binding. Each part ends by waiting for the scene in which the next one works, from
// FryPancakeScene through to CookGorvinScene, and the last waits for DecGorvinScene, where the
// decoration begins. Calling these functions only builds the steps; the scenes are read later,
// inside the lambdas.
Steps japaneseCooking() { return join({mixBatter(), fryPancakes(), frySausages(), rollSausages(), cookInSake()}); }

}  // namespace road
