#pragma once
// The food truck of the home screen and the style choice.

#include "engine/scene/Node.h"

namespace engine {
class Armature;
}  // namespace engine

// The food truck's skeletal animation.
class HomeCart : public engine::Node {
 public:
  static HomeCart* create() { return engine::createObject<HomeCart>(); }
  bool init() override;
  // Plays "run" looped from its start; a second call restarts it.
  void runCar();
  // Plays "pause", looped: the truck stands with its engine running.
  void stopRunCar();
  // Stops the truck's animation where it is.
  void stopCartAction();
  engine::Armature* getArmature() const { return armature; }

 private:
  engine::Armature* armature = nullptr;
};
