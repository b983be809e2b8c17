#include "scenes/FryPancakeScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"
#include "ui/GameUILayoutLayer.h"

bool FryPancakeScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  if (uiLayout) uiLayout->showNormalLayout(false);
  addSceneTitle(this, "FryPancakeScene");
  return true;
}

void FryPancakeScene::_initData() {
  sceneStep = kStepFryPancake;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepFryPancake;
}
