#include "scenes/GrillBreadScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"
#include "ui/GameUILayoutLayer.h"

bool GrillBreadScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  if (uiLayout) uiLayout->showNormalLayout(false);
  addSceneTitle(this, "GrillBreadScene");
  return true;
}

void GrillBreadScene::_initData() {
  sceneStep = kStepGrillBread;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepGrillBread;
}
