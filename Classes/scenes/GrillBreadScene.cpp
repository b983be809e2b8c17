/*
 * Describes the bun grilling to TimedCookingScene, which runs the dragging and the timer, and
 * builds the grill with its pulsing glow. The figures are set before the plate is shown, and the
 * grill becomes the heat source before the opening starts. When the step is over, _startNextStep
 * replaces the scene with the one for putting the sausages in.
 */
#include "scenes/CookingStep.h"
#include "scenes/GrillBreadScene.h"

#include "app/GameDefines.h"
#include "app/GameUIEvent.h"
#include "engine/actions/Actions.h"
#include "scenes/PutinSausageScene.h"
#include "ui/GameUILayoutLayer.h"

using namespace engine;

namespace {
const Vec2 kGrillPlace(320, 390);
constexpr float kOpeningDelay = 1.0f;
constexpr float kGlowInSeconds = 1.0f, kGlowHoldSeconds = 0.5f, kGlowOutSeconds = 1.5f;
constexpr uint8_t kGlowDimOpacity = 150;

TimedCookingFigures bunOnTheGrill() {
  TimedCookingFigures f;
  f.leftPlatePicture = "make2/plate.png";
  f.rawPicture = "make2/bread_2.png";
  f.rawScale = 0.5f;
  f.firstRestingPlace = Vec2(170, 730);
  f.restingStepY = -40;
  // One bun at a time, a little above the grill's middle.
  f.capacity = 1;
  // The slot is an offset from the grill's position here, not a point inside its picture: (320,
  // 390) + (0, 20) gives (320, 410).
  f.slotsFromHeatPosition = true;
  f.firstSlot = Vec2(0, 20);
  f.touchOffWhileReturning = true;
  f.loopEffect = "grill.mp3";
  f.secondLoopEffect = "fry_Bread.mp3";
  f.cookingPicture = "make3/bread1.png";
  f.picturePrefix = "make3/bread";
  // The stage lengths add up: golden at mark 5, burning from 5 + 3 = 8, burnt at 8 + 3 = 11.
  f.firstStageMarks = 5;
  f.secondStageMarks = 3;
  f.thirdStageMarks = 3;
  f.timerDuration = 50;
  f.startDelayPerItem = 0;
  f.goldenWobble = 5;
  f.burningPictureOffset = -1;
  f.cookingSmoke = "particle/smoke1.plist";
  f.rightPlatePicture = "make2/plate.png";
  f.servedPicture = "make4/gorvin_1.png";
  f.servedScale = 0.5f;
  f.firstServedPlace = Vec2(480, 670);
  f.servedStepY = 30;
  return f;
}
}  // namespace

void GrillBreadScene::_initData() {
  setExPath("content/make/normal/");
  sceneStep = kStepGrillBread;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepGrillBread;
  figures = bunOnTheGrill();
}

bool GrillBreadScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  setUpCookingStep(this, "content/make/bg/bg1.jpg");

  _showPlate();
  grill = _addContentSprite("make3/grill.png", kGrillPlace);
  heatSource = grill;
  grillGlow = _addContentSprite("make3/grill_1.png", kGrillPlace);
  // One pulse takes 1 + 0.5 + 1.5 = 3 seconds. It dims to opacity 150 and not to 0, so the glow
  // over the grill does not go out between pulses.
  grillGlow->runAction(RepeatForever::create(Sequence::create(FadeTo::create(kGlowInSeconds, 255),
                                                              DelayTime::create(kGlowHoldSeconds),
                                                              FadeTo::create(kGlowOutSeconds, kGlowDimOpacity))));

  _playOpening(kOpeningDelay, "vo_grill_bread.mp3", grill);
  if (uiLayout) uiLayout->showNormalLayout(true);
  return true;
}

void GrillBreadScene::_startNextStep() { SceneManager::replaceTheScene<PutinSausageScene>(true, -1); }
