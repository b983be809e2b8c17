#include "scenes/FrySausageScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"

bool FrySausageScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  addSceneTitle(this, "FrySausageScene");
  return true;
}

void FrySausageScene::_initData() {
  sceneStep = kStepFrySausage;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepFrySausage;
}
