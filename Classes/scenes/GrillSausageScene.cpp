#include "scenes/GrillSausageScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"

bool GrillSausageScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  addSceneTitle(this, "GrillSausageScene");
  return true;
}

void GrillSausageScene::_initData() {
  sceneStep = kStepGrillSausage;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepGrillSausage;
}
