#include "scenes/PutinSausageScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"

bool PutinSausageScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  addSceneTitle(this, "PutinSausageScene");
  return true;
}

void PutinSausageScene::_initData() {
  sceneStep = kStepPutinSausage;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepPutinSausage;
}
