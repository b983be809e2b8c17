#include "scenes/DecorateScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"

bool DecorateScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  addSceneTitle(this, "DecorateScene");
  return true;
}

void DecorateScene::_initData() {
  sceneStep = kStepDecorate;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepDecorate;
}
