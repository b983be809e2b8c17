#pragma once
// The home screen. For now it shows the background, the logo and the food
// cart; its buttons and the style choice come with the home screen's own work.

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"
#include "bridges/RuntimePermission.h"
#include "engine/Node.h"
#include "engine/Scene.h"


// The food truck's skeletal animation.
class HomeCart : public engine::Node {
 public:
  static HomeCart* create() { return engine::createObject<HomeCart>(); }
  bool init() override;
  // Plays "run" looped from its start; a second call restarts it.
  void runCar();

 private:
  engine::Node* armature = nullptr;
};

class HomeScene : public ExtensionScene, public RuntimePermissionDelegate {
 public:
  SCENE_FACTORIES(HomeScene)
  bool init() override;
  // Start (tag 0) opens the regular line; other tags go to the dispatcher.
  void onButtonCallback(engine::ui::Button* button) override;
};
