#pragma once
// The Japanese line's sausage frying. For now the scene shows its frame (layers and
// button bar) and its name; its own work is built on this class.

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"

class FrySausageScene : public ExtensionScene {
 public:
  SCENE_FACTORIES(FrySausageScene)
  bool init() override;
  virtual void _initData();
};
