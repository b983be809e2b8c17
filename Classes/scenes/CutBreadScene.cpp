#include "scenes/CutBreadScene.h"

#include "app/GameUIEvent.h"
#include "scenes/SceneTitle.h"
#include "ui/GameUILayoutLayer.h"

bool CutBreadScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  if (uiLayout) uiLayout->showNormalLayout(false);
  addSceneTitle(this, "CutBreadScene");
  return true;
}

void CutBreadScene::_initData() {
  sceneStep = kStepCutBread;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepCutBread;
}
