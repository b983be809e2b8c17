/*
 * Describes the sausage grilling to TimedCookingScene, which runs the dragging and the timers, and
 * builds the grill with its glow. The figures and the free slots are prepared before the plate is
 * shown, and the grill is made the heat source before the opening starts. This step also starts
 * the cooking music, and _startNextStep replaces the scene with the bun cutting.
 */
#include "scenes/CookingStep.h"
#include "scenes/GrillSausageScene.h"

#include "app/AudioHelp.h"
#include "app/GameDefines.h"
#include "app/GameUIEvent.h"
#include "bridges/Analytics.h"
#include "engine/actions/Actions.h"
#include "scenes/CutBreadScene.h"
#include "ui/GameUILayoutLayer.h"

using namespace engine;

namespace {
const Vec2 kGrillPlace(320, 380);
constexpr float kOpeningVoiceDelay = 0.5f;
constexpr float kGlowInSeconds = 1.0f, kGlowOutSeconds = 1.5f;

TimedCookingFigures sausageOnTheGrill() {
  TimedCookingFigures f;
  f.leftPlatePicture = "make1/plate.png";
  f.rawPicture = "make1/sausage1.png";
  f.rawScale = 0.5f;
  f.firstRestingPlace = Vec2(170, 670);
  f.restingStepY = 30;
  f.capacity = 3;
  // In the grill's own coordinates: three bars up its back, each a little
  // further right.
  f.firstSlot = Vec2(270, 80);
  // Each slot is 15 right of and 80 above the last: (270, 80), (285, 160), (300, 240).
  f.slotStep = Vec2(15, 80);
  f.loopEffect = "grill.mp3";
  f.picturePrefix = "make1/sausage";
  // The stage lengths add up: golden at mark 4, burning from 4 + 3 = 7, burnt at 7 + 3 = 10.
  f.firstStageMarks = 4;
  f.secondStageMarks = 3;
  f.thirdStageMarks = 3;
  f.timerDuration = 40;
  f.startDelayPerItem = 1.5f;
  f.startDelayExtra = 0.1f;
  f.goldenWobble = 10;
  f.burningPictureOffset = -1;
  f.rightPlatePicture = "make1/plate.png";
  f.servedScale = 0.5f;
  f.firstServedPlace = Vec2(480, 670);
  f.servedStepY = 30;
  // These are pointers to members: they choose which DragNode fields hold a sausage's state and
  // slot, so other code must not reuse dragState or dragIndex on these sausages.
  f.stateField = &DragNode::dragState;
  f.slotField = &DragNode::dragIndex;
  return f;
}

AudioHelp* audio() { return SingleTon<AudioHelp>::getInstance(); }
}  // namespace

void GrillSausageScene::_initData() {
  setExPath("content/make/normal/");
  sceneStep = kStepGrillSausage;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepGrillSausage;
  figures = sausageOnTheGrill();
  slotUsed.assign(static_cast<size_t>(figures.capacity), false);
}

bool GrillSausageScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  setUpCookingStep(this, "content/make/bg/bg1.jpg");

  _showPlate();
  grill = _addContentSprite("make1/grill_2.png", kGrillPlace);
  heatSource = grill;
  grillGlow = _addContentSprite("make1/grill_1.png", kGrillPlace);
  grillGlow->runAction(
      RepeatForever::create(Sequence::create(FadeIn::create(kGlowInSeconds), FadeOut::create(kGlowOutSeconds))));

  _playOpening(kOpeningVoiceDelay, "vo_grill_sausages.mp3", grill);
  audio()->playBackGroundMusic("bg_make.mp3");
  if (uiLayout) uiLayout->showNormalLayout(true);
  return true;
}

void GrillSausageScene::onEnter() {
  ExtensionScene::onEnter();
  Analytics::getInstance()->sendScreenEvent("yumbo0.0_gorvin_regular");
}

void GrillSausageScene::_startNextStep() { SceneManager::replaceTheScene<CutBreadScene>(true, -1); }
