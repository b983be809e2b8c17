#include "scenes/GrillSausageScene.h"

#include "app/GameUIEvent.h"
#include "bridges/Analytics.h"
#include "scenes/SceneTitle.h"
#include "ui/GameUILayoutLayer.h"

bool GrillSausageScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  if (uiLayout) uiLayout->showNormalLayout(false);
  addSceneTitle(this, "GrillSausageScene");
  return true;
}

void GrillSausageScene::_initData() {
  sceneStep = kStepGrillSausage;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepGrillSausage;
}

void GrillSausageScene::onEnter() {
  ExtensionScene::onEnter();
  Analytics::getInstance()->sendScreenEvent("yumbo0.0_gorvin_regular");
}
