#include "scenes/DecGorvinScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"

bool DecGorvinScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  addSceneTitle(this, "DecGorvinScene");
  return true;
}

void DecGorvinScene::_initData() {
  sceneStep = kStepDecGorvin;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepDecGorvin;
}
