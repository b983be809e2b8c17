#pragma once
// The Japanese line's rolling of sausages in pancakes. For now the scene shows its frame (layers and
// button bar) and its name; its own work is built on this class.

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"

class RollSausageScene : public ExtensionScene {
 public:
  SCENE_FACTORIES(RollSausageScene)
  bool init() override;
  virtual void _initData();
};
