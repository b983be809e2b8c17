#include "scenes/DecGorvinScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"
#include "ui/GameUILayoutLayer.h"

bool DecGorvinScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  if (uiLayout) uiLayout->showNormalLayout(false);
  addSceneTitle(this, "DecGorvinScene");
  return true;
}

void DecGorvinScene::_initData() {
  sceneStep = kStepDecGorvin;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepDecGorvin;
}
