#pragma once
// The Japanese line's simmering in sake. For now the scene shows its frame (layers and
// button bar) and its name; its own work is built on this class.

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"

class CookGorvinScene : public ExtensionScene {
 public:
  SCENE_FACTORIES(CookGorvinScene)
  bool init() override;
  virtual void _initData();
};
