#include "scenes/ShareScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"
#include "ui/GameUILayoutLayer.h"

bool ShareScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  if (uiLayout) uiLayout->showNormalLayout(false);
  addSceneTitle(this, "ShareScene");
  return true;
}

void ShareScene::_initData() {}
