#pragma once
// A dipping-sauce cup, and the same cup as a piece of food: the cup stays
// whole while the sauce on it becomes an edible picture that bites erase.
//
//     SauceUtil* cup = SauceUtil::create();
//     cup->initWithIndex(2);
//     Node* food = cup->getDecorateResult();   // its child "eatLayer" takes the bites

#include "engine/scene/Scene.h"

namespace engine {
class Sprite;
}

class SauceUtil : public engine::Layer {
 public:
  static constexpr const char* kEatLayerName = "eatLayer";

  static SauceUtil* create();

  SauceUtil() = default;
  ~SauceUtil() override;
  bool init() override;

  // Once: the cup with sauce picture index on it, centred on the origin.
  void initWithIndex(int index);
  // A new node: a copy of the cup, and the sauce drawn into an edible
  // picture centred over it. Without a sauce picture only the cup comes.
  engine::Node* getDecorateResult();

  engine::Sprite* sauceCup = nullptr;
  engine::Sprite* sauce = nullptr;
};
