/*
 * Dresses one snack in four steps, driven by the counter `step`. _next sends the present tool
 * away, brings the following one and counts up; the steps after the sauce call it through
 * _automaticNext when their animation ends, and the bar's button calls it too. buttonsActive
 * blocks the bar while an animation runs. Sauce, mayonnaise and toppings all hang under snackClip,
 * so _saveGorvin can store them as one picture. The static count outlives the scene, which
 * replaces itself until three snacks are done. _reset returns to step 0 within the same scene.
 */
#include "scenes/DecGorvinScene.h"

#include <GLES2/gl2ext.h>

#include "app/AnimationHelp.h"
#include "app/AudioHelp.h"
#include "app/GameDefines.h"
#include "app/GameUIEvent.h"
#include "app/RWVisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "scenes/ShareScene.h"
#include "ui/ContainerNode.h"
#include "ui/DragNode.h"
#include "ui/GameUILayoutLayer.h"
#include "ui/GuideLayer.h"
#include "ui/TouchLayer.h"
#include "v2.0/Scribble.h"
#include "v2.0/ScribbleNode.h"
#include "v2.0/ScribbleSauce.h"
#include "v2.0/ScribbleUtil.h"

using namespace engine;

// Finished snacks of the present batch, 0 to 2 between scenes. It is static because each snack
// gets a new scene object.
int DecGorvinScene::ms_nSausageCount = 0;

namespace {
AudioHelp* audio() { return SingleTon<AudioHelp>::getInstance(); }

// --- Figures of the scene (design points unless said otherwise) ---------------
constexpr const char* kFolder = "content/make/japanese/";
constexpr const char* kSnackPicture = "decoration/gorvin.png";
constexpr const char* kSnackFullPath = "content/make/japanese/decoration/gorvin.png";
const Vec2 kPlateAt(320, 400);
constexpr float kSnackClipThreshold = 0.5f;
constexpr int kSnacksPerBatch = 3;
constexpr float kSlideTime = 1.0f;
constexpr float kNextSceneDelay = 2.0f;
// Earlier snacks jump in from the right and stand 100 apart.
constexpr float kEarlierJumpHeight = 200;
constexpr float kEarlierSpacing = 100;
constexpr float kFinishedLowering = 100;
constexpr float kFinishedLoweringTime = 0.5f;
constexpr int kFinishedZ = 5;

// Step 0: the sauce bottle, its nozzle the action point.
constexpr const char* kBottleName = "drawSauce";
const Vec2 kBottleRest(380, 750);
const Vec2 kBottleNozzle(63, 305);
constexpr float kBottleLift = 100;
constexpr float kBottleTilt = -160;
constexpr float kBottleTiltTime = 0.5f;
constexpr float kSauceStep = 3;

// Step 1: the mayonnaise plate, the spoon and the zigzag.
constexpr const char* kSpoonName = "spoon";
constexpr const char* kSpoonEmpty = "decoration/mayonnaise_spoon.png";
constexpr const char* kSpoonFull = "decoration/mayonnaise_spoon1.png";
constexpr const char* kMayonnaiseTarget = "decoration/mayonnaise.png";
constexpr const char* kMayonnaiseBrush = "content/brush.png";
const Vec2 kMayonnaiseRest(200, 700);
const Vec2 kScoopSpot(60, 50);
constexpr float kScoopShrink = 0.8f;
constexpr float kScoopTurn = 60;
constexpr float kSpoonDip = -30;
constexpr float kSpoonDipTime = 0.3f;
constexpr float kSpoonFullWait = 0.5f;
const Vec2 kZigzagApproach(-100, 200);
constexpr float kZigzagApproachTime = 0.5f;
const Vec2 kZigzagStart(44, 130);  // from the snack picture's lower-left corner
constexpr int kZigzagStrokes = 6;
const Vec2 kDownStroke(48, -94);
const Vec2 kAfterDown(48, -95);
const Vec2 kUpStroke(18, 94);
const Vec2 kAfterUp(8, 96);
constexpr float kZigzagStep = 4;
constexpr float kStampInterval = 0.015f;
constexpr float kUpStrokeLag = 0.05f;
const Vec2 kSpoonBehindPen(80, 200);
const Vec2 kMayonnaiseLeavesSpoon(0, -90);
constexpr float kMayonnaiseLeavesTime = 5.0f;
// This must outlast the stamps: a down and an up stroke are about 105 and 96 long, some 50 stamps
// at 4 apart. Six pairs give about 300 stamps, and 300 * 0.015 s is 4.5 s.
constexpr float kZigzagDuration = 4.8f;
constexpr float kSqueezeFrame = 0.2f;

// Steps 2 and 3: the dishes.
const Vec2 kDishRest(150, 650);
const Vec2 kPourSpot(50, 200);  // from the plate
constexpr float kDishTilt = -30;
constexpr float kDishTiltTime = 0.5f;
constexpr float kDishTiltBackTime = 0.3f;
// The dish stays tilted until the flakes are down: the last of 18 ginger flakes starts at 17 *
// 0.08 + 0.01 = 1.37 s and falls for 0.5 s.
constexpr float kPourTime = 3.0f;
constexpr int kFlakeZ = 10;
constexpr float kFlakeTurn = 20;
const Vec2 kFlakeFall(-50, -100);
constexpr float kFlakeFallTime = 0.5f;
constexpr float kToppingFadeIn = 1.5f;
const Vec2 kSeaweedParticleOffset(-20, -50);

// Reset.
constexpr float kResetBottleTurnTime = 0.3f;
constexpr float kResetBottleLeaveTime = 0.7f;
// The bottle turns for 0.3 s and leaves for 0.7 s, so it is gone after exactly this second. With a
// shorter wait _showSauseBottle would place it anew while the old move still pushed it.
constexpr float kResetBottleReturn = 1.0f;

// Voices of the steps: a tool brought in silences the previous one.
const char* const kStepVoices[] = {"vo_japanese_add_syrup.mp3", "vo_seaweed.mp3", "vo_ginger.mp3"};

Sprite* picture(const std::string& path) {
  Sprite* sprite = Sprite::create(path);
  return sprite ? sprite : Sprite::create();
}

Vec2 adapted(float x, float y) { return RWVisibleRect::getPositionAdapted(Vec2(x, y), kBorderNone, kBorderNone); }

// dragNodeTouchMoved tests the finger's point against this box, hence world coordinates for the
// origin.
Rect worldBox(Node* node) {
  Rect box = node->getBoundingBox();
  if (Node* parent = node->getParent()) box.origin = parent->convertToWorldSpace(box.origin);
  return box;
}
}  // namespace

// Data of one dish, so that seaweed and ginger run through the same _showDish and _pourDish.
// Callbacks keep references to these objects and _pourDish tells them apart by address, so pass
// the static constants themselves, not a copy or a temporary.
struct DecGorvinScene::DishStep {
  const char* name;
  const char* dish;
  const char* food;
  const char* voice;
  const char* particle;  // empty: none
  int flakes;
  // Number and ".png" are added to this; six pictures are used in turn, so flake 6 shows picture 1
  // again.
  const char* flakePrefix;
  // Seconds between the starts of two flakes.
  float flakeWait;
  const char* topping;
  // Order inside snackClip: sauce 0, mayonnaise 1, seaweed 3, ginger 4, so later steps lie on top.
  int toppingZ;
};

const DecGorvinScene::DishStep DecGorvinScene::kSeaweed{
    "seaweed", "decoration/aonori_1_plate.png", "decoration/aonori_1.png", "vo_seaweed.mp3",
    "particle/seaweed.plist", 12, "decoration/aonori_2_", 0.1f, "decoration/aonori.png", 3};
const DecGorvinScene::DishStep DecGorvinScene::kGinger{
    "ginger", "decoration/beni_shoga_plate.png", "decoration/beni_shoga_1.png", "vo_ginger.mp3",
    "", 18, "decoration/beni_shoga_2_", 0.08f, "decoration/beni_shoga.png", 4};

// --- Batch and saved pictures -------------------------------------------------

std::string DecGorvinScene::savedSnackPath(int n) {
  // n runs from 1 to 3 within a batch, and the next batch writes over the same files.
  return FileUtils::getInstance()->getWritablePath() + "gorvin" + std::to_string(n) + ".png";
}

Sprite* DecGorvinScene::loadSavedSnack(int n) {
  const std::string path = savedSnackPath(n);
  // Without a file there is no sprite, and _showEarlierSnacks then shows the plain snack alone.
  if (!FileUtils::getInstance()->isFileExist(path)) return nullptr;
  // The file is written anew for every batch; a texture of an earlier batch
  // would otherwise be shown in its place.
  TextureCache::getInstance()->removeTextureForKey(path);
  return Sprite::create(path);
}

std::vector<Vec2> DecGorvinScene::interpolate(const Vec2& from, const Vec2& to, float step) const {
  return ScribbleUtil::getInstance()->interpolate(from, to, step);
}

// --- Set-up -------------------------------------------------------------------

void DecGorvinScene::onEnter() { ExtensionScene::onEnter(); }
void DecGorvinScene::onExit() { ExtensionScene::onExit(); }

bool DecGorvinScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  const float W = visibleSize.width, H = visibleSize.height;

  Sprite* background = picture(localPath("bg/bg1.jpg"));
  background->setPosition(W / 2, H / 2);
  addChildToBGLayer(background);

  guideLayer = GuideLayer::create();
  guideLayer->setLocalZOrder(10);
  addChildToUILayer(guideLayer);

  touchLayer = TouchLayer::create();
  addChildToUILayer(touchLayer);
  touchLayer->setTouchLayerEnable(false);
  touchLayer->touchBeganCallback = [this](Touch* t, Event* e) { TouchBegan(t, e); };
  touchLayer->touchMovedCallback = [this](Touch* t, Event* e) { TouchMove(t, e); };
  touchLayer->touchEndedCallback = [this](Touch* t, Event* e) { TouchEnded(t, e); };

  // The snack comes first: _showSauseBottle takes the canvas size from it and hangs the canvas
  // into snackClip.
  _showGorvin();
  _showSauseBottle();
  uiLayout->showNormalLayout(true);
  return true;
}

void DecGorvinScene::_initData() {
  setExPath(kFolder);
  sceneStep = kStepDecGorvin;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepDecGorvin;
}

void DecGorvinScene::_showGorvin() {
  plate = picture(localPath("decoration/plate.png"));
  plate->setPosition(adapted(kPlateAt.x, kPlateAt.y));
  addChildToContentLayer(plate);

  snack = picture(localPath(kSnackPicture));
  snack->setPosition(plate->getPosition());
  addChildToContentLayer(snack);

  // Every topping is a child of the clip: nothing shows beside the snack.
  snackClip = ClippingNode::create(picture(localPath(kSnackPicture)));
  // The stencil lets content through where the snack picture's alpha is above one half, so its
  // clear surroundings cut the toppings off.
  snackClip->setAlphaThreshold(kSnackClipThreshold);
  snackClip->setPosition(snack->getPosition());
  addChildToContentLayer(snackClip);
}

void DecGorvinScene::_stopStepVoices() {
  for (const char* voice : kStepVoices) audio()->stopEffect(voice);
}

void DecGorvinScene::_showNextOnLaterSnacks() {
  // For the first snack of a batch Next waits until something has been done; from the second on it
  // comes with each tool.
  if (ms_nSausageCount > 0) uiLayout->showNextLayout(true, true);
}

// --- Step 0: the sauce bottle ---------------------------------------------------

void DecGorvinScene::_showSauseBottle() {
  const float W = visibleSize.width;
  _stopStepVoices();
  // Runs at the start and again after a reset. Canvas and bottle are made once and kept, so what a
  // reset must restore is set below on every call.
  if (!saucePainter) {
    // A snack picture that cannot be read gives no canvas: no sauce is drawn.
    const Size size = snack->getContentSize();
    saucePainter = ScribbleSauce::create(size);
    if (saucePainter) {
      snackClip->addChild(saucePainter, 0);
      // The clip's origin is the snack's middle, so the canvas is moved by half its size: 400 by
      // 200 would give (-200, -100).
      saucePainter->setPosition(-size.width / 2, -size.height / 2);
    }
  }
  if (!sauceBottle) {
    sauceBottle = _createDrageNode(localPath("decoration/sauce.png"), true);
    if (!sauceBottle) return;  // no bottle picture: the step has no tool
    addChildToUILayer(sauceBottle);
    sauceBottle->setName(kBottleName);
  }
  // State 0 makes the next touch pick the bottle up before it can draw.
  sauceBottle->dragState = 0;
  sauceBottle->setActionPoint(kBottleNozzle);
  sauceBottle->setRotation(0);
  sauceBottle->setPosition(adapted(W + kBottleRest.x, kBottleRest.y));

  DragNode* bottle = sauceBottle;
  bottle->setTouchEnabled(false);
  bottle->runAction(Sequence::create(MoveBy::create(kSlideTime, Vec2(-W, 0)), CallFunc::create([this, bottle] {
    // Home is recorded on arrival; taken earlier, it would be a point off screen or on the way.
    bottle->setOrgPositionDefault();
    bottle->setTouchEnabled(true);
    guideLayer->showGuideMove(bottle->getPosition(), snack->getPosition(), 0);
    _showNextOnLaterSnacks();
    if (saucePainter) saucePainter->setBrush(picture(localPath("decoration/sauce_1.png")));
  })));
}

// --- Step 1: mayonnaise -----------------------------------------------------------

void DecGorvinScene::_showMayonnaise() {
  const float W = visibleSize.width;
  uiLayout->showResetLayout(true, true);
  _stopStepVoices();
  if (!mayonnaisePlate) {
    mayonnaisePlate = picture(localPath("decoration/mayonnaise_plate.png"));
    addChildToContentLayer(mayonnaisePlate);
    plateMayonnaise = picture(localPath("decoration/mayonnaise_1.png"));
    addChildToContentLayer(plateMayonnaise);
  }
  // Each call places the plate afresh, so it does not matter how far the relative moves of _next
  // and _reset have carried it off.
  mayonnaisePlate->setPosition(adapted(kMayonnaiseRest.x - W, kMayonnaiseRest.y));
  // _scoop turns and shrinks this picture, so both are undone before it is shown again.
  plateMayonnaise->setRotation(0);
  plateMayonnaise->setScale(1.0f);
  plateMayonnaise->setPosition(mayonnaisePlate->getPosition());

  if (!mayonnaisePainter) {
    mayonnaisePainter = ScribbleNode::create(snack->getContentSize());
    // The painter may be missing; the spoon then still goes through its moves, but no mayonnaise
    // is painted.
    if (mayonnaisePainter) {
      mayonnaisePainter->useTarget(localPath(kMayonnaiseTarget));
      mayonnaisePainter->useBrush(kMayonnaiseBrush, Scribble::BrushType::Replace, 1.0f);
      snackClip->addChild(mayonnaisePainter, 1);
    }
  }
  mayonnaisePlate->runAction(MoveBy::create(kSlideTime, Vec2(W, 0)));
  plateMayonnaise->runAction(MoveBy::create(kSlideTime, Vec2(W, 0)));

  if (!spoon) {
    spoon = _createDrageNode(localPath(kSpoonEmpty), true);
    if (!spoon) return;  // no spoon picture: the step has no tool
    addChildToContentLayer(spoon);
    spoon->setName(kSpoonName);
  }
  // The spoon may scoop again, as in dragNodeTouchMoved only state 0 leads to _scoop.
  spoon->dragState = 0;
  spoon->setPosition(adapted(W + kMayonnaiseRest.x, kMayonnaiseRest.y));
  DragNode* tool = spoon;
  tool->setTouchEnabled(false);
  tool->runAction(Sequence::create(MoveBy::create(kSlideTime, Vec2(-W, 0)), CallFunc::create([this, tool] {
    tool->setOrgPositionDefault();
    tool->setTouchEnabled(true);
    _showNextOnLaterSnacks();
    audio()->playEffect("vo_japanese_add_syrup.mp3");
  })));
}

// The spoon's first move: the mayonnaise on the plate gives way, and over
// the plate the spoon dips in and comes up loaded.
void DecGorvinScene::_scoop() {
  // Set at the first move, over the plate or not, so the scoop happens once for each time the
  // spoon is brought in.
  spoon->dragState = 1;
  // Two separate actions run side by side: in half a second the portion shrinks to 0.8 and turns
  // by 60 degrees.
  plateMayonnaise->runAction(ScaleBy::create(0.5f, kScoopShrink));
  plateMayonnaise->runAction(RotateBy::create(0.5f, kScoopTurn));
}

void DecGorvinScene::_deliverMayonnaise() {
  // The spoon moves by itself from here. Its touch comes back with the next _showMayonnaise, the
  // bar already in _finishMayonnaise.
  spoon->setTouchEnabled(false);
  buttonsActive = false;
  spoonSqueeze = picture(localPath("decoration/mayonnaise1.png"));
  spoon->addChild(spoonSqueeze);
  spoonSqueeze->runAction(
      AnimationHelp::createAnimate(localPath("decoration/mayonnaise"), 2, 7, false, true, kSqueezeFrame, 1));
  // Approach 0.5 s, zigzag 4.8 s, then the end: _finishMayonnaise runs 5.3 s after the spoon
  // reached the snack.
  spoon->runAction(Sequence::create(MoveTo::create(kZigzagApproachTime, snack->getPosition() + kZigzagApproach),
                                    CallFunc::create([this] { _layZigzag(); }), DelayTime::create(kZigzagDuration),
                                    CallFunc::create([this] { _finishMayonnaise(); })));
}

// Six strokes down and up, one stamp every 15 ms, the spoon following the pen.
void DecGorvinScene::_layZigzag() {
  if (spoonMayonnaise) spoonMayonnaise->runAction(MoveBy::create(kMayonnaiseLeavesTime, kMayonnaiseLeavesSpoon));
  if (!mayonnaisePainter) return;
  const Size size = snack->getContentSize();
  // kZigzagStart counts from the snack's corner and the painter from its middle, so half the size
  // comes off. The pen is kept in world coordinates, which are handed to paint().
  Vec2 pen = mayonnaisePainter->convertToWorldSpace(
      Vec2(kZigzagStart.x - size.width / 2, kZigzagStart.y - size.height / 2));
  // Runs on over all strokes, which puts their stamps one after the other in time. The lambda may
  // hold it by reference because it is used only inside this method.
  int k = 0;
  auto stampAll = [this, &k](const Vec2& from, const Vec2& to, float lag) {
    for (const Vec2& p : interpolate(from, to, kZigzagStep)) {
      ScribbleNode* painter = mayonnaisePainter;
      DragNode* tool = spoon;
      Node* layer = contentLayer;
      // All stamps are queued at once and differ by their wait: stamp 100 of a down stroke is set
      // 1.5 s after the start. The inner callback runs later and so copies its pointers and the
      // point.
      painter->runAction(Sequence::create(DelayTime::create(static_cast<float>(k) * kStampInterval + lag),
                                          CallFunc::create([painter, tool, layer, p] {
                                            painter->paint(p);
                                            // The spoon is a child of contentLayer, so the world
                                            // point is converted before the offset is added.
                                            tool->setPosition(layer->convertToNodeSpace(p) + kSpoonBehindPen);
                                          })));
      ++k;
    }
  };
  for (int stroke = 0; stroke < kZigzagStrokes; ++stroke) {
    stampAll(pen, pen + kDownStroke, 0);
    // A pair of strokes takes the pen 48 + 8 = 56 to the right and -95 + 96 = 1 up; six pairs
    // cover 336 in width.
    pen += kAfterDown;
    stampAll(pen, pen + kUpStroke, kUpStrokeLag);
    pen += kAfterUp;
  }
}

// The painted strokes give way to the whole mayonnaise picture.
void DecGorvinScene::_finishMayonnaise() {
  if (mayonnaisePainter) {
    // Clearing comes first, or the stamped zigzag would still show around the full picture.
    mayonnaisePainter->getCanvas()->clear(0, 0, 0, 0);
    mayonnaisePainter->paint(localPath(kMayonnaiseTarget));
  }
  // This has to come before _automaticNext, which goes through onButtonCallback and would be
  // turned away there.
  buttonsActive = true;
  if (spoonMayonnaise) spoonMayonnaise->removeFromParent();
  if (spoonSqueeze) spoonSqueeze->removeFromParent();
  // Both pointers are dropped with their nodes; _reset and the next delivery must not find the old
  // ones.
  spoonMayonnaise = spoonSqueeze = nullptr;
  _automaticNext();
}

// --- Steps 2 and 3: seaweed and ginger ------------------------------------------

void DecGorvinScene::_showSeaweed() { seaweedDish = _showDish(kSeaweed, seaweedDish); }
void DecGorvinScene::_showGinger() { gingerDish = _showDish(kGinger, gingerDish); }
void DecGorvinScene::_pourSeaweed() { _pourDish(seaweedDish, kSeaweed); }
void DecGorvinScene::_pourGinger() { _pourDish(gingerDish, kGinger); }

DragNode* DecGorvinScene::_showDish(const DishStep& kind, DragNode* old) {
  const float W = visibleSize.width;
  _stopStepVoices();
  // A dish is built anew on each visit, unlike bottle and spoon, so after a reset it comes back
  // full and not poured out.
  if (old) old->removeFromParent();
  DragNode* dish = _createDrageNode(localPath(kind.dish), true);
  if (!dish) return nullptr;  // no dish picture: the step has no tool
  addChildToContentLayer(dish);
  dish->setTouchEnabled(false);
  dish->setName(kind.name);
  ContainerNode* food = ContainerNode::create(dish);
  food->addFood(localPath(kind.food), "", Vec2::ZERO);
  // _pourDish and _back read this back with a plain static_cast, so nothing but a ContainerNode
  // may be stored as a dish's user data.
  dish->setUserData(food);

  dish->setPosition(adapted(kDishRest.x - W, kDishRest.y));
  dish->runAction(Sequence::create(MoveBy::create(kSlideTime, Vec2(W, 0)), CallFunc::create([this, dish, &kind] {
    dish->setOrgPositionDefault();
    dish->setTouchEnabled(true);
    guideLayer->showGuideMove(dish->getPosition(), snack->getPosition(), 0);
    _showNextOnLaterSnacks();
    audio()->playEffect(kind.voice);
  })));
  return dish;
}

void DecGorvinScene::_pourDish(DragNode* dish, const DishStep& kind) {
  const float W = visibleSize.width;
  buttonsActive = false;
  // The dish jumps to one fixed spot above the plate, so the flakes fall the same way wherever it
  // was dropped.
  dish->setPosition(plate->getPosition() + kPourSpot);
  auto pour = CallFunc::create([this, dish, &kind] {
    audio()->playEffect("pour.mp3");
    if (auto* food = static_cast<ContainerNode*>(dish->getUserData())) food->pourFood(true);
    if (*kind.particle) {
      if (ParticleSystem* flakes = ParticleSystem::create(kind.particle)) {
        flakes->setPosition(dish->getPosition() + kSeaweedParticleOffset);
        addChildToUILayer(flakes);
      }
    }
    for (int i = 0; i < kind.flakes; ++i) {
      Sprite* flake = picture(localPath(kind.flakePrefix + std::to_string(i % 6 + 1) + ".png"));
      flake->setPosition(dish->getPosition());
      flake->setLocalZOrder(kFlakeZ);
      flake->setRotation(kFlakeTurn * static_cast<float>(i));
      addChildToContentLayer(flake);
      // Flake i waits its turn, then falls while it turns by 10 * (i + 1) degrees and removes
      // itself. The first turns by 10, the twelfth by 120.
      flake->runAction(Sequence::create(
          DelayTime::create(static_cast<float>(i) * kind.flakeWait + 0.01f),
          Spawn::create(MoveBy::create(kFlakeFallTime, kFlakeFall),
                        RotateBy::create(kFlakeFallTime, 10.0f * static_cast<float>(i + 1))),
          RemoveSelf::create()));
    }
    // The topping fades in over 1.5 s under the falling flakes. Its pointer is kept below so that
    // _reset can take it off again.
    Sprite* topping = picture(localPath(kind.topping));
    snackClip->addChild(topping, kind.toppingZ);
    topping->setOpacity(0);
    topping->runAction(FadeIn::create(kToppingFadeIn));
    (&kind == &kSeaweed ? seaweedTopping : gingerTopping) = topping;
  });
  // Tilt 0.5 s, pour 3 s, back 0.3 s and leave 1 s: the bar is locked for 4.8 s, then the next
  // step follows by itself.
  dish->runAction(Sequence::create(RotateBy::create(kDishTiltTime, kDishTilt), pour, DelayTime::create(kPourTime),
                                   RotateBy::create(kDishTiltBackTime, -kDishTilt),
                                   MoveBy::create(kSlideTime, Vec2(-W, 0)), CallFunc::create([this] {
                                     buttonsActive = true;
                                     _automaticNext();
                                   })));
}

// --- The bar: next, reset and the guard ---------------------------------------------

void DecGorvinScene::onButtonCallback(ui::Button* button) {
  // Taps during an animation are dropped, not stored for later.
  if (!buttonsActive) return;
  const int tag = button ? button->getTag() : -1;
  if (tag == kTagNext) {
    _next();
    return;
  }
  if (tag == kTagReset) {
    button->setEnabled(false);
    uiLayout->hideReset();
    _reset();
  }
  ExtensionScene::onButtonCallback(button);
}

void DecGorvinScene::_automaticNext() {
  uiLayout->hideNext();
  // An automatic step takes the same way as a tap, guard included; only without a button is _next
  // called directly.
  if (ui::Button* next = dynamic_cast<ui::Button*>(uiLayout->getButton(kTagNext)))
    onButtonCallback(next);
  else
    _next();
}

void DecGorvinScene::_sendAway(Node* node, const Vec2& by) {
  if (auto* tool = dynamic_cast<DragNode*>(node)) tool->setTouchEnabled(false);
  // This also cancels a slide-in under way, whose final callback would give touch back to a tool
  // that is leaving.
  node->stopAllActions();
  node->runAction(MoveBy::create(kSlideTime, by));
}

void DecGorvinScene::_next() {
  const float W = visibleSize.width;
  if (ui::Button* next = dynamic_cast<ui::Button*>(uiLayout->getButton(kTagNext))) next->setEnabled(false);
  uiLayout->hideNext();
  guideLayer->removeGuide();
  // `step` is the step that is ending: each case clears its tool and shows the next. The count
  // goes up after the switch, so after the last step it is 4 and further calls change nothing.
  switch (step) {
    case 0:
      if (saucePainter) saucePainter->setDrawing(false);
      if (sauceBottle) {
        sauceBottle->stopAllActions();
        sauceBottle->runAction(Sequence::create(RotateTo::create(0.5f, 0), MoveBy::create(kSlideTime, Vec2(W, 0))));
      }
      _showMayonnaise();
      break;
    case 1:
      _sendAway(mayonnaisePlate, Vec2(-W, 0));
      _sendAway(plateMayonnaise, Vec2(-W, 0));
      // The spoon may lie anywhere on screen, so it goes further than the plate: even from x = W
      // it ends at -0.5 W.
      if (spoon) _sendAway(spoon, Vec2(-1.5f * W, 0));
      _showSeaweed();
      break;
    case 2:
      // A dish that has poured has already left to the left and has a negative x; only one that
      // was skipped is sent off here.
      if (seaweedDish && seaweedDish->getPositionX() > 0) _sendAway(seaweedDish, Vec2(-W, 0));
      _showGinger();
      break;
    case 3:
      _finishItem();
      break;
    default:
      break;
  }
  ++step;
}

void DecGorvinScene::_reset() {
  const float W = visibleSize.width;
  uiLayout->hideNext();
  // Set at once, though the bottle returns a second later. Everything that earlier steps left on
  // the snack is cleared below.
  step = 0;
  if (saucePainter) {
    saucePainter->setDrawing(false);
    saucePainter->reset();
  }
  if (sauceBottle) {
    sauceBottle->setTouchEnabled(false);
    sauceBottle->runAction(
        Sequence::create(RotateTo::create(kResetBottleTurnTime, 0),
                         MoveBy::create(kResetBottleLeaveTime, Vec2(W + sauceBottle->getContentSize().width, 0))));
  }
  if (mayonnaisePlate) mayonnaisePlate->runAction(MoveBy::create(kSlideTime, Vec2(-W, 0)));
  if (plateMayonnaise) plateMayonnaise->runAction(MoveBy::create(kSlideTime, Vec2(-W, 0)));
  if (mayonnaisePainter && mayonnaisePainter->getCanvas()) mayonnaisePainter->getCanvas()->clear(0, 0, 0, 0);
  if (spoon) {
    spoon->setTouchEnabled(false);
    spoon->runAction(MoveBy::create(kSlideTime, Vec2(-1.5f * W, 0)));
    // The new picture is set before the children are sorted, so the test below spares it.
    spoon->setDragSprite(picture(localPath(kSpoonEmpty)));
    // The children are gathered first, since removing them inside the first loop would change the
    // list being walked.
    std::vector<Node*> carried;
    for (Node* child : spoon->getChildren())
      if (child != spoon->getDragSprite()) carried.push_back(child);
    for (Node* child : carried) child->removeFromParent();
    spoon->dragState = 0;
    spoonMayonnaise = spoonSqueeze = nullptr;
  }
  if (seaweedDish) {
    seaweedDish->setTouchEnabled(false);
    seaweedDish->runAction(MoveBy::create(kSlideTime, Vec2(-W, 0)));
  }
  // The loop goes over the addresses of the two members so that each is also set to null, ready
  // for the next pour.
  for (Sprite** topping : {&seaweedTopping, &gingerTopping}) {
    if (*topping) (*topping)->removeFromParent();
    *topping = nullptr;
  }
  if (gingerDish) {
    gingerDish->setTouchEnabled(false);
    gingerDish->runAction(MoveBy::create(kSlideTime, Vec2(-W, 0)));
  }
  runAction(Sequence::create(DelayTime::create(kResetBottleReturn), CallFunc::create([this] { _showSauseBottle(); })));
}

// --- Drags ----------------------------------------------------------------------------

void DecGorvinScene::dragNodeTouchBegin(DragNode* node, Vec2 point) {
  // Spoon and dishes need nothing at the touch itself; they act on moves and on the release.
  if (node->getName() != kBottleName) return;
  if (node->dragState == 0) {
    // The first touch only picks the bottle up and turns its nozzle down.
    node->dragState = 1;
    node->setPositionY(node->getPositionY() + kBottleLift);
    node->runAction(RotateBy::create(kBottleTiltTime, kBottleTilt));
    return;
  }
  // From the second touch on the bottle is already tilted, and a mere touch leaves sauce.
  if (saucePainter) saucePainter->paint(point);
}

void DecGorvinScene::dragNodeTouchMoved(DragNode* node, Vec2 point) {
  const std::string& name = node->getName();
  if (name == kBottleName) {
    guideLayer->removeGuide();
    if (saucePainter) saucePainter->paint(point - sauceBottle->getOffset(), point);
    // One stroke of sauce is enough to go on or to start over.
    uiLayout->showNextLayout(true, true);
    uiLayout->showResetLayout(true, true);
  } else if (name == kSpoonName) {
    if (node->dragState == 0) {
      // The spoon loads only if its first move is over the plate. Otherwise spoonMayonnaise stays
      // null, which is why later code tests it.
      _scoop();
      if (worldBox(mayonnaisePlate).containsPoint(point)) {
        DragNode* tool = spoon;
        tool->setTouchEnabled(false);
        tool->setPosition(mayonnaisePlate->getPosition() + kScoopSpot);
        tool->runAction(Sequence::create(
            RotateBy::create(kSpoonDipTime, kSpoonDip),
            CallFunc::create([this, tool] { tool->setDragSprite(picture(localPath(kSpoonFull))); }),
            DelayTime::create(kSpoonFullWait), CallFunc::create([this, tool] {
              // The full spoon is shown for half a second, then replaced by the empty one with a
              // masked portion on it, which can slide off on its own in _layZigzag.
              tool->setDragSprite(picture(localPath(kSpoonEmpty)));
              ClippingNode* load = ClippingNode::create(picture(localPath("decoration/mayonnaise7_mask.png")));
              load->setAlphaThreshold(0.5f);
              spoonMayonnaise = picture(localPath("decoration/mayonnaise1.png"));
              load->addChild(spoonMayonnaise);
              tool->addChild(load);
            }),
            RotateBy::create(kSpoonDipTime, -kSpoonDip), CallFunc::create([tool] { tool->setTouchEnabled(true); })));
      }
    } else if (worldBox(snack).containsPoint(point)) {
      // Reached once the first move has set state 1 and the finger is over the snack.
      _deliverMayonnaise();
    }
  }
}

void DecGorvinScene::dragNodeTouchEnded(DragNode* node, Vec2) {
  guideLayer->removeGuide();
  audio()->stopLoopEffect();
  const std::string& name = node->getName();
  const bool seaweed = name == kSeaweed.name;
  // Bottle and spoon stay where they are let go; just the two dishes go on to the drop test.
  if (!seaweed && name != kGinger.name) return;
  // The dish's own position counts, not the finger's.
  if (plate->getBoundingBox().containsPoint(node->getPosition())) {
    node->setTouchEnabled(false);
    seaweed ? _pourSeaweed() : _pourGinger();
  } else {
    _back(node);
  }
}

void DecGorvinScene::dragNodeClicked(DragNode* node, Vec2) {
  node->stopAllActions();
  _back(node);
}

void DecGorvinScene::_back(DragNode* node) {
  // User data is null or a ContainerNode here; the shadow comes back when the item has arrived.
  node->back(0, [node] {
    if (auto* container = static_cast<ContainerNode*>(node->getUserData())) container->showShadow(true);
  });
}

// --- The finished snack ----------------------------------------------------------------

void DecGorvinScene::_finishItem() {
  const float W = visibleSize.width, H = visibleSize.height;
  // The local copy keeps the number for the rest of the method, because the static is set to 0
  // when the batch is full.
  const int finished = ++ms_nSausageCount;
  // Saving comes after the count, which gives the file its number, and before the clip is moved or
  // raised.
  _saveGorvin();
  buttonsActive = false;
  uiLayout->hideNext();
  uiLayout->hideReset();
  if (gingerDish && gingerDish->getPositionX() > 0) _sendAway(gingerDish, Vec2(-W, 0));
  _showEarlierSnacks(finished);
  if (finished < kSnacksPerBatch) audio()->playEffect("vo_make_another.mp3");
  snack->setLocalZOrder(kFinishedZ);
  snackClip->setLocalZOrder(kFinishedZ);

  if (finished >= kSnacksPerBatch) {
    // The next batch starts at 1 again; without this its first snack would count as the fourth.
    ms_nSausageCount = 0;
    _stopStepVoices();
    audio()->playEffect("done.mp3");
    audio()->_playEffectNiceWork();
    if (ParticleSystem* party = ParticleSystem::create("particle/finish.plist")) {
      party->setLocalZOrder(10);
      party->setPosition(W / 2, H / 2);
      addChildToUILayer(party);
    }
    runAction(Sequence::create(DelayTime::create(kNextSceneDelay),
                               CallFunc::create([] { SceneManager::replaceTheScene<ShareScene>(true, -1); })));
  } else {
    // The same scene again for the next snack, with the count kept in the static.
    runAction(Sequence::create(DelayTime::create(kNextSceneDelay),
                               CallFunc::create([] { SceneManager::replaceTheScene<DecGorvinScene>(true, -1); })));
  }
}

void DecGorvinScene::_showEarlierSnacks(int finished) {
  if (finished <= 1) return;
  const float W = visibleSize.width;
  Node* holder = Node::create();
  // The holder starts one width to the right and jumps to the snack's place, so its children need
  // only their offsets from there.
  holder->setPosition(snack->getPosition() + Vec2(W, 0));
  holder->runAction(JumpBy::create(kSlideTime, Vec2(-W, 0), kEarlierJumpHeight, 1));
  addChildToContentLayer(holder);
  if (finished == kSnacksPerBatch) {
    // The third snack makes room: it goes 100 down and the earlier two stand at +100 and 0 above
    // it. Snack and clip move alike, as the toppings are not children of the snack.
    snack->runAction(MoveBy::create(kFinishedLoweringTime, Vec2(0, -kFinishedLowering)));
    snackClip->runAction(MoveBy::create(kFinishedLoweringTime, Vec2(0, -kFinishedLowering)));
  }
  for (int k = 1; k < finished; ++k) {
    const Vec2 at(0, kEarlierSpacing - kEarlierSpacing * static_cast<float>((k - 1) % kSnacksPerBatch));
    // The saved file holds toppings only, so the plain snack is drawn first and the toppings over
    // it at the same point.
    Sprite* base = picture(kSnackFullPath);
    base->setPosition(at);
    holder->addChild(base);
    if (Sprite* dressed = loadSavedSnack(k)) {
      dressed->setPosition(at);
      holder->addChild(dressed);
    }
  }
}

void DecGorvinScene::_saveGorvin() {
  const Size size = snack->getContentSize();
  const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
  // snackClip cuts by means of the stencil, so the target needs a stencil buffer; without one the
  // toppings would not be cut to the snack.
  RenderTexture* target = RenderTexture::create(w, h, Texture2D::PixelFormat::RGBA8888, GL_DEPTH24_STENCIL8_OES);
  if (!target) return;
  const Vec2 at = snackClip->getPosition();
  // The clip is centred in the target just for this drawing and then put back, otherwise it would
  // be drawn at its place on the screen.
  snackClip->setPosition(size.width / 2, size.height / 2);
  // Alpha 0 keeps the ground transparent, so the saved toppings can lie over another snack
  // picture.
  target->beginWithClear(1, 1, 1, 0);
  snackClip->visit();
  target->end();
  snackClip->setPosition(at);
  // Drawing is queued, so the queue is carried out before the pixels are read back.
  Renderer::getInstance()->flush();
  Scribble::removeTargetObserver(target);
  Image* image = target->newImage(true);
  if (!image) return;
  image->saveToFile(savedSnackPath(ms_nSausageCount), false);
  // The image from newImage belongs to this method, and this hands it over for release.
  image->autorelease();
}
