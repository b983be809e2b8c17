#include "scenes/RollSausageScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"
#include "ui/GameUILayoutLayer.h"

bool RollSausageScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  if (uiLayout) uiLayout->showNormalLayout(false);
  addSceneTitle(this, "RollSausageScene");
  return true;
}

void RollSausageScene::_initData() {
  sceneStep = kStepRollSausage;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepRollSausage;
}
