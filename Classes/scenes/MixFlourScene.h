#pragma once
// The first step of the Japanese line: mixing the batter. For now the scene shows its frame (layers and
// button bar) and its name; its own work is built on this class.

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"

class MixFlourScene : public ExtensionScene {
 public:
  SCENE_FACTORIES(MixFlourScene)
  bool init() override;
  // Reports the line's screen to the host's analytics each time it enters.
  void onEnter() override;
  virtual void _initData();
};
