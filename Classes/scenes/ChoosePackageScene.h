#pragma once
// The style choice shown after each finished snack: the home background with
// the truck standing in the middle, the framed choice popping up, and the
// truck driving off to the first step of the chosen line.

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"

class ChoosePackageScene : public ExtensionScene {
 public:
  SCENE_FACTORIES(ChoosePackageScene)
  ~ChoosePackageScene() override = default;
  void onExit() override;
  bool init() override;
  virtual void _initData();
};
