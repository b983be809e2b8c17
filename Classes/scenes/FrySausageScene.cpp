#include "scenes/FrySausageScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"
#include "ui/GameUILayoutLayer.h"

bool FrySausageScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  if (uiLayout) uiLayout->showNormalLayout(false);
  addSceneTitle(this, "FrySausageScene");
  return true;
}

void FrySausageScene::_initData() {
  sceneStep = kStepFrySausage;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepFrySausage;
}
