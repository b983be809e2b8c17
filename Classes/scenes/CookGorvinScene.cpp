#include "scenes/CookGorvinScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"
#include "ui/GameUILayoutLayer.h"

bool CookGorvinScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  if (uiLayout) uiLayout->showNormalLayout(false);
  addSceneTitle(this, "CookGorvinScene");
  return true;
}

void CookGorvinScene::_initData() {
  sceneStep = kStepCookGorvin;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepCookGorvin;
}
