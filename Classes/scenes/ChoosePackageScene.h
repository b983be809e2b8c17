#pragma once
// The style choice shown after each finished snack. For now the scene shows its frame (layers and
// button bar) and its name; its own work is built on this class.

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"

class ChoosePackageScene : public ExtensionScene {
 public:
  SCENE_FACTORIES(ChoosePackageScene)
  bool init() override;
  virtual void _initData();
};
