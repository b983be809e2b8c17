#include "scenes/RollSausageScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"

bool RollSausageScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  addSceneTitle(this, "RollSausageScene");
  return true;
}

void RollSausageScene::_initData() {
  sceneStep = kStepRollSausage;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepRollSausage;
}
