#pragma once
// The share and eating scene. For now the scene shows its frame (layers and
// button bar) and its name; its own work is built on this class.

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"
#include "bridges/RuntimePermission.h"

class ShareScene : public ExtensionScene, public RuntimePermissionDelegate {
 public:
  SCENE_FACTORIES(ShareScene)
  bool init() override;
  virtual void _initData();
};
