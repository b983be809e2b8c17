#include "scenes/ShareScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"

bool ShareScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  addSceneTitle(this, "ShareScene");
  return true;
}

void ShareScene::_initData() {}
