#include "scenes/PutinSausageScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"
#include "ui/GameUILayoutLayer.h"

bool PutinSausageScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  if (uiLayout) uiLayout->showNormalLayout(false);
  addSceneTitle(this, "PutinSausageScene");
  return true;
}

void PutinSausageScene::_initData() {
  sceneStep = kStepPutinSausage;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepPutinSausage;
}
