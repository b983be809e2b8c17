#pragma once
// The regular line's sausages put into the buns. For now the scene shows its frame (layers and
// button bar) and its name; its own work is built on this class.

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"

class PutinSausageScene : public ExtensionScene {
 public:
  SCENE_FACTORIES(PutinSausageScene)
  bool init() override;
  virtual void _initData();
};
