#include "scenes/ChoosePackageScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"

bool ChoosePackageScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  addSceneTitle(this, "ChoosePackageScene");
  return true;
}

void ChoosePackageScene::_initData() {}
