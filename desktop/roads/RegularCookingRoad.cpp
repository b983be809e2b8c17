#include <string>

#include "Roads.h"
#include "scenes/CutBreadScene.h"
#include "scenes/GrillBreadScene.h"
#include "scenes/GrillSausageScene.h"
#include "scenes/PutinSausageScene.h"
#include "ui/DragNode.h"

// The regular line's four cooking steps, played as a child would: drags from
// where the items lie now (read from the running scene) to where they go.

namespace road {
namespace {

// The running step's layer, when it is the step of that class.
template <class T>
T* running() {
  return dynamic_cast<T*>(runningLayer());
}

// Items on a side plate are drawn at half size and overlap; a finger takes
// each at the edge that no neighbour covers (up or down by `edge`).
engine::Vec2 grab(const engine::Node* item, float edge) { return screenPosition(item) + engine::Vec2(0, edge); }

// A drag made when the step comes, from and to the places read then.
template <class T>
Step dragNow(const std::string& what, std::function<engine::Vec2(T*)> from, std::function<engine::Vec2(T*)> to,
             int frames = 20) {
  return then(what, [what, from, to, frames] {
    T* s = running<T>();
    if (!s) return Steps{until(what + " (the step is gone)", [] { return false; }, 0)};
    return Steps{drag(from(s), to(s), frames)};
  });
}

// --- Grilling the sausages --------------------------------------------------------

// The sausage that the road lets burn, to show it falling back raw.
constexpr size_t kBurntSausage = 2;

Step serveSausage(size_t k) {
  return dragNow<GrillSausageScene>(
      "a golden sausage onto the plate", [k](GrillSausageScene* s) { return screenPosition(s->items[k]); },
      [](GrillSausageScene* s) { return screenPosition(s->rightPlate); });
}

// The burnt sausage, raw again, drops from above the screen onto its place on
// the left plate: true while it is in sight above that place.
bool fallsOntoItsPlate() {
  // Just above its place: in sight, below the button bar along the top.
  constexpr float kInSightFrom = 20, kInSightTo = 100;
  auto* s = running<GrillSausageScene>();
  if (!s) return false;
  DragNode* sausage = s->items[kBurntSausage];
  const float above = sausage->getPosition().y - s->restingPlace(static_cast<int>(kBurntSausage)).y;
  return !s->cookingItems.count(sausage->getTag()) && above > kInSightFrom && above < kInSightTo;
}

Steps grillSausages() {
  using S = GrillSausageScene;
  Steps steps{wait(1.0f)};
  for (int k = 0; k < 3; ++k)
    steps.push_back(dragNow<S>(
        "a sausage onto the grill", [k](S* s) { return grab(s->items[static_cast<size_t>(k)], -25); },
        [](S* s) { return screenPosition(s->grill); }));
  steps.insert(steps.end(), {
                                wait(0.8f),
                                screenshot("10-sausages-on-the-grill.png"),
                                back(),
                                wait(0.8f),
                                screenshot("11-leave-page-dialog.png"),
                                back(),
                                until("three golden sausages",
                                      [] {
                                        S* s = running<S>();
                                        if (!s) return false;
                                        for (DragNode* sausage : s->items)
                                          if (sausage->dragState != 1) return false;
                                        return true;
                                      }),
                                wait(0.3f),
                                screenshot("12-sausages-golden.png"),
                            });
  // Two are served; the last one is left on the grill until it burns.
  for (size_t k = 0; k < kBurntSausage; ++k) steps.insert(steps.end(), {serveSausage(k), wait(0.2f)});
  steps.insert(steps.end(), {
                                until("the burnt sausage falling back raw", [] { return fallsOntoItsPlate(); }),
                                screenshot("13-burnt-sausage-falls-back-raw.png"),
                                until("the burnt sausage back on its plate",
                                      [] {
                                        S* s = running<S>();
                                        return s && s->items[kBurntSausage]->getTouchEnabled() &&
                                               s->items[kBurntSausage]->getNumberOfRunningActions() == 0;
                                      }),
                                // Grilled again, and taken off golden this time.
                                dragNow<S>(
                                    "the raw sausage onto the grill again",
                                    [](S* s) { return screenPosition(s->items[kBurntSausage]); },
                                    [](S* s) { return screenPosition(s->grill); }),
                                until("the sausage golden again",
                                      [] {
                                        S* s = running<S>();
                                        return s && s->items[kBurntSausage]->dragState == 1;
                                      }),
                                wait(0.3f),
                                serveSausage(kBurntSausage),
                                untilScene("CutBreadScene"),
                            });
  return steps;
}

// --- Cutting the buns -------------------------------------------------------------

// The finger on the knife, moved so that the knife's working point goes to `to`.
Step knifeTo(const std::string& what, std::function<engine::Vec2(CutBreadScene*)> to, int frames) {
  return dragNow<CutBreadScene>(
      what, [](CutBreadScene* s) { return screenPosition(s->knife) + engine::Vec2(-40, 0); },
      [to](CutBreadScene* s) {
        const engine::Vec2 finger = screenPosition(s->knife) + engine::Vec2(-40, 0);
        return to(s) - (s->knife->getWorldSpaceActionPoint() - finger);
      },
      frames);
}

Steps cutBuns() {
  using S = CutBreadScene;
  Steps steps{wait(1.2f)};
  for (int i = 0; i < 3; ++i) {
    steps.insert(steps.end(),
                 {
                     dragNow<S>(
                         "a bun onto the board", [i](S* s) { return screenPosition(s->breads[static_cast<size_t>(i)]); },
                         [](S* s) { return screenPosition(s->board); }),
                     wait(0.7f),
                     // To the bun's left end, then sawing across it to the right.
                     knifeTo("the knife to the bun",
                             [](S* s) { return screenPosition(s->currentBread) + engine::Vec2(-90, 0); }, 20),
                     knifeTo("the knife across the bun",
                             [](S* s) { return screenPosition(s->currentBread) + engine::Vec2(90, 0); }, 40),
                     wait(1.0f),
                 });
    if (i == 0) steps.push_back(screenshot("14-bun-mid-cut.png"));
    steps.insert(steps.end(), {
                                  wait(1.6f),
                                  dragNow<S>(
                                      "the cut bun onto the plate",
                                      [i](S* s) { return screenPosition(s->breads[static_cast<size_t>(i)]); },
                                      [](S* s) { return screenPosition(s->rightPlate); }),
                                  wait(0.7f),
                              });
  }
  steps.push_back(screenshot("15-cut-buns.png"));
  steps.push_back(untilScene("GrillBreadScene"));
  return steps;
}

// --- Grilling the buns ------------------------------------------------------------

Steps grillBuns() {
  using S = GrillBreadScene;
  Steps steps{wait(1.2f)};
  for (int i = 0; i < 3; ++i) {
    steps.insert(steps.end(),
                 {
                     dragNow<S>(
                         "a bun onto the grill", [i](S* s) { return grab(s->items[static_cast<size_t>(i)], 25); },
                         [](S* s) { return screenPosition(s->grill); }),
                     until("a golden bun",
                           [i] {
                             S* s = running<S>();
                             return s && s->items[static_cast<size_t>(i)]->itemState == 1;
                           }),
                     wait(0.7f),
                 });
    if (i == 0) steps.push_back(screenshot("16-bun-golden-on-the-grill.png"));
    steps.insert(steps.end(), {
                                  dragNow<S>(
                                      "a golden bun onto the plate",
                                      [i](S* s) { return screenPosition(s->items[static_cast<size_t>(i)]); },
                                      [](S* s) { return screenPosition(s->rightPlate); }),
                                  wait(0.3f),
                              });
  }
  steps.push_back(screenshot("17-grilled-buns.png"));
  steps.push_back(untilScene("PutinSausageScene"));
  return steps;
}

// --- Sausages into the buns -------------------------------------------------------

// The side plate's item of that name and tag.
DragNode* sideItem(PutinSausageScene* s, const std::string& name, int tag) {
  for (engine::Node* n : s->contentLayer->getChildren())
    if (auto* item = dynamic_cast<DragNode*>(n); item && item->getName() == name && item->getTag() == tag) return item;
  return nullptr;
}

Steps putSausagesIn() {
  using S = PutinSausageScene;
  Steps steps;
  for (int i = 0; i < 3; ++i) {
    steps.insert(steps.end(),
                 {
                     until("an empty plate", [] {
                       S* s = running<S>();
                       return s && s->targetPlate;
                     }),
                     wait(0.3f),
                     dragNow<S>(
                         "a bun onto the plate", [i](S* s) { return grab(sideItem(s, "bread", i), 25); },
                         [](S* s) { return screenPosition(s->targetPlate); }),
                     wait(0.3f),
                     dragNow<S>(
                         "a sausage into the bun", [i](S* s) { return grab(sideItem(s, "sausage", i), 25); },
                         [](S* s) { return screenPosition(s->targetPlate); }),
                     wait(0.2f),
                 });
    if (i == 0) steps.push_back(screenshot("18-bun-with-its-sausage.png"));
  }
  steps.insert(steps.end(), {
                                wait(2.8f),
                                screenshot("19-three-snacks.png"),
                                untilScene("DecorateScene"),
                            });
  return steps;
}

}  // namespace

Steps regularCooking() { return join({grillSausages(), cutBuns(), grillBuns(), putSausagesIn()}); }

}  // namespace road
