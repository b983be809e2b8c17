#pragma once
// The regular line's bun cutting. For now the scene shows its frame (layers and
// button bar) and its name; its own work is built on this class.

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"

class CutBreadScene : public ExtensionScene {
 public:
  SCENE_FACTORIES(CutBreadScene)
  bool init() override;
  virtual void _initData();
};
