#include "scenes/CookGorvinScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"

bool CookGorvinScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  addSceneTitle(this, "CookGorvinScene");
  return true;
}

void CookGorvinScene::_initData() {
  sceneStep = kStepCookGorvin;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepCookGorvin;
}
