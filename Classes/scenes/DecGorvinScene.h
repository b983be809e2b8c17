#pragma once
// The Japanese line's decoration, one snack each time. For now the scene shows its frame (layers and
// button bar) and its name; its own work is built on this class.

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"

class DecGorvinScene : public ExtensionScene {
 public:
  SCENE_FACTORIES(DecGorvinScene)
  bool init() override;
  virtual void _initData();
};
