/*
 * Sets up one frying step: the figures that describe it and the pictures it is played on, while
 * the dragging and timing are left to TimedCookingScene. The figures are filled in first, then
 * plate, stove, pan and oil are built, and the opening starts last. The base class hands control
 * back through _startNextStep, which replaces the scene with the rolling.
 */
#include "scenes/FrySausageScene.h"

#include "app/GameDefines.h"
#include "app/GameUIEvent.h"
#include "engine/particles/ParticleSystem.h"
#include "scenes/CookingStep.h"
#include "scenes/KitchenStep.h"
#include "scenes/RollSausageScene.h"
#include "ui/GameUILayoutLayer.h"

using namespace engine;

namespace {
constexpr float kOpeningDelay = 1.0f;

TimedCookingFigures sausageInThePan() {
  TimedCookingFigures f;
  f.leftPlatePicture = "make1/plate.png";
  f.rawPicture = "make3/1.png";
  f.rawScale = 1.0f;
  f.firstRestingPlace = Vec2(170, 720);
  f.restingStepY = -40;
  f.capacity = 3;
  // In the pan's own coordinates: three rows across its middle.
  f.firstSlot = Vec2(440, 180);
  // Counted up from the first slot, the three places are (440, 180), (440, 260) and (440, 340).
  f.slotStep = Vec2(0, 80);
  f.touchOffWhileReturning = false;
  f.loopEffect = "fry.mp3";
  f.picturePrefix = "make3/";
  // The stage lengths add up: golden at mark 4, burning from 4 + 2 = 6, burnt at 6 + 3 = 9.
  f.firstStageMarks = 4;
  f.secondStageMarks = 2;
  f.thirdStageMarks = 3;
  f.timerDuration = 40;
  f.startDelayPerItem = 1.5f;
  f.startDelayExtra = 0.1f;
  f.goldenWobble = 10;
  f.burningPictureOffset = 0;
  f.rightPlatePicture = "make2/plate.png";
  f.rightPlatePlace = Vec2(480, 680);
  f.servedScale = 1.0f;
  f.firstServedPlace = Vec2(480, 650);
  f.servedStepY = 40;
  return f;
}
}  // namespace

void FrySausageScene::_initData() {
  setExPath("content/make/japanese/");
  sceneStep = kStepFrySausage;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepFrySausage;
  // The figures must be set before slotUsed, which takes its size from their capacity, and before
  // init shows the plate.
  figures = sausageInThePan();
  slotUsed.assign(static_cast<size_t>(figures.capacity), false);
}

bool FrySausageScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  setUpCookingStep(this, localPath("bg/bg2.jpg"));
  _showPlate();
  stove = _addContentSprite("make2/stove.png", kitchen::kStoveAt);
  pan = _addContentSprite("make2/pan.png", kitchen::kPanAt);
  heatSource = pan;
  panOil = _addContentSprite("make3/pan_oil.png", kitchen::kPanLiquidAt);
  if (ParticleSystem* sizzle = ParticleSystem::create("particle/fry_oil.plist")) {
    sizzle->setPosition(contentLayer->convertToNodeSpace(panOil->getPosition()));
    contentLayer->addChild(sizzle);
  }
  _playOpening(kOpeningDelay, "vo_fry_sausage.mp3", panOil);
  uiLayout->showNormalLayout(true);
  return true;
}

void FrySausageScene::onEnter() { ExtensionScene::onEnter(); }
void FrySausageScene::onExit() { TimedCookingScene::onExit(); }

void FrySausageScene::_startNextStep() { SceneManager::replaceTheScene<RollSausageScene>(true, -1); }
