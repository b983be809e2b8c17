#include "scenes/ChoosePackageScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"
#include "ui/GameUILayoutLayer.h"

bool ChoosePackageScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  if (uiLayout) uiLayout->showNormalLayout(false);
  addSceneTitle(this, "ChoosePackageScene");
  return true;
}

void ChoosePackageScene::_initData() {}
