#include "Roads.h"
#include "scenes/DecTypeScrollView.h"
#include "scenes/DecorateScene.h"
#include "scenes/ItemScrollView.h"
#include "ui/GameUILayoutLayer.h"

namespace road {

namespace {

// The strip's order of categories in the configuration.
constexpr int kMeat = 1;
constexpr int kSauce = 3;
constexpr int kSideDish = 4;
constexpr int kBox = 6;

DecorateScene* decorateScene() { return dynamic_cast<DecorateScene*>(runningLayer()); }

// Waits until the item list shows the category's items, after its scroll hint.
Step untilItems(const std::string& category) {
  return until("the " + category + " items", [category] {
    DecorateScene* scene = decorateScene();
    return scene && scene->getDecTypeName() == category && scene->getItemScrollView() &&
           !scene->getItemScrollView()->getCells().empty();
  });
}

// Taps the category button, and waits for its list and the list's scroll hint.
Steps pickCategory(int index, const std::string& category) {
  return {
      then("tap category " + category,
           [index] {
             DecorateScene* scene = decorateScene();
             engine::Node* button = scene ? scene->getTypeScrollView()->getButton(index) : nullptr;
             return button ? Steps{tap(screenPosition(button))} : Steps{};
           }),
      untilItems(category),
      wait(1.4f),
  };
}

// Taps the n-th cell of the item list.
Step pickItem(size_t n) {
  return then("tap item", [n] {
    DecorateScene* scene = decorateScene();
    if (!scene || !scene->getItemScrollView()) return Steps{};
    const auto& cells = scene->getItemScrollView()->getCells();
    return n < cells.size() ? Steps{tap(screenPosition(cells[n])), wait(0.6f)} : Steps{};
  });
}

// Drags the newest topping on the bun by the given offset.
Step moveNewestTopping(engine::Vec2 by) {
  return then("move the topping", [by] {
    DecorateScene* scene = decorateScene();
    if (!scene || scene->getToppingClip()->getChildren().empty()) return Steps{};
    engine::Vec2 at = screenPosition(scene->getToppingClip()->getChildren().back());
    return Steps{drag(at, at + by, 24)};
  });
}

// A wavy line of sauce across the bun top, once the bottle has arrived.
Steps drawSauce() {
  return {
      until("the sauce bottle", [] {
        DecorateScene* scene = decorateScene();
        return scene && scene->getScribbleSauce() && scene->getScribbleSauce()->isDrawing();
      }),
      then("draw sauce",
           [] {
             engine::Vec2 bun = screenPosition(decorateScene()->getBreadTop());
             return Steps{drag(bun + engine::Vec2(-200, 10), bun + engine::Vec2(-60, 40), 20),
                          drag(bun + engine::Vec2(-60, 40), bun + engine::Vec2(80, -10), 20),
                          drag(bun + engine::Vec2(80, -10), bun + engine::Vec2(210, 30), 20)};
           }),
  };
}

// Swipes the strip to its far end, where the box category sits.
Step scrollStripToTheEnd() {
  return then("scroll the strip", [] {
    engine::Vec2 centre = screenPosition(decorateScene()->getTypeScrollView()->getButton(2));
    return Steps{drag(centre + engine::Vec2(250, 0), centre + engine::Vec2(-250, 0), 20), wait(1.5f)};
  });
}

Step tapNext() {
  return then("tap next", [] {
    engine::Node* next = decorateScene()->uiLayout->getButton(kTagNext);
    return Steps{tap(screenPosition(next))};
  });
}

}  // namespace

Steps regularDecoration() {
  return join({
      // The strip slides in and picks the cheese.
      {untilItems("cheese"), wait(1.4f), screenshot("20-decorate-cheese.png")},
      // A cheese slice, moved a little to the left and up on the bun.
      {pickItem(0), moveNewestTopping({-120, 0}), wait(0.3f)},
      // Some bacon on the other side.
      pickCategory(kMeat, "meat"),
      {pickItem(0), moveNewestTopping({130, -6}), screenshot("21-decorate-toppings.png")},
      // Ketchup, drawn with the bottle.
      pickCategory(kSauce, "sauce"),
      {pickItem(0)},
      drawSauce(),
      {screenshot("22-decorate-sauce.png")},
      // Fries beside the snack.
      pickCategory(kSideDish, "sidedish"),
      {pickItem(0), wait(0.6f), screenshot("23-decorate-side-dish.png")},
      // A paper tray instead of the plate.
      {scrollStripToTheEnd()},
      pickCategory(kBox, "box"),
      {pickItem(2), wait(1.0f), screenshot("24-decorate-dressed.png")},
      // The share scene shows the same snack once the fade through white is over.
      {tapNext(), untilScene("ShareScene")},
  });
}

}  // namespace road
