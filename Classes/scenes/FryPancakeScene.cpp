#include "scenes/FryPancakeScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"

bool FryPancakeScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  addSceneTitle(this, "FryPancakeScene");
  return true;
}

void FryPancakeScene::_initData() {
  sceneStep = kStepFryPancake;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepFryPancake;
}
