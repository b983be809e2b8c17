#pragma once
// The Japanese line's pancake frying. For now the scene shows its frame (layers and
// button bar) and its name; its own work is built on this class.

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"

class FryPancakeScene : public ExtensionScene {
 public:
  SCENE_FACTORIES(FryPancakeScene)
  bool init() override;
  virtual void _initData();
};
