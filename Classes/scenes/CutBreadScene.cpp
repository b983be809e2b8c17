#include "scenes/CutBreadScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"

bool CutBreadScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  addSceneTitle(this, "CutBreadScene");
  return true;
}

void CutBreadScene::_initData() {
  sceneStep = kStepCutBread;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepCutBread;
}
