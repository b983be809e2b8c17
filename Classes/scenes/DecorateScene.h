#pragma once
// The regular line's decoration. For now the scene shows its frame (layers and
// button bar) and its name; its own work is built on this class.

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"

class DecorateScene : public ExtensionScene {
 public:
  SCENE_FACTORIES(DecorateScene)
  bool init() override;
  virtual void _initData();
};
