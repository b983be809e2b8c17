#pragma once
// The regular line's bun grilling. For now the scene shows its frame (layers and
// button bar) and its name; its own work is built on this class.

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"

class GrillBreadScene : public ExtensionScene {
 public:
  SCENE_FACTORIES(GrillBreadScene)
  bool init() override;
  virtual void _initData();
};
