#include "scenes/DecorateScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"
#include "ui/GameUILayoutLayer.h"

bool DecorateScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  if (uiLayout) uiLayout->showNormalLayout(false);
  addSceneTitle(this, "DecorateScene");
  return true;
}

void DecorateScene::_initData() {
  sceneStep = kStepDecorate;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepDecorate;
}
