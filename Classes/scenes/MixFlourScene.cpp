#include "scenes/MixFlourScene.h"

#include "app/GameUIEvent.h"
#include "bridges/Analytics.h"
#include "scenes/SceneTitle.h"
#include "ui/GameUILayoutLayer.h"

bool MixFlourScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  if (uiLayout) uiLayout->showNormalLayout(false);
  addSceneTitle(this, "MixFlourScene");
  return true;
}

void MixFlourScene::_initData() {
  sceneStep = kStepMixFlour;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepMixFlour;
}

void MixFlourScene::onEnter() {
  ExtensionScene::onEnter();
  Analytics::getInstance()->sendScreenEvent("yumbo0.0_gorvin_japanese");
}
