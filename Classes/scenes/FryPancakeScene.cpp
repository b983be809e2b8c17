/*
 * Runs the pancake-frying step: oil is poured into a pan, a spoon carries batter from bowl to pan,
 * the pancake fries, and a spatula takes it to a plate, round after round until the count reaches
 * kPancakes. Each stage sets the next one going, so members such as panOil, bowl and plate are
 * filled by the time a later stage uses them. The drag callbacks tell items apart by node name,
 * and a tool's itemState goes from kEmpty through kLoaded to kUnloading, so each tool does its job
 * once.
 */
#include "scenes/FryPancakeScene.h"

#include "app/AnimationHelp.h"
#include "app/AudioHelp.h"
#include "app/GameDefines.h"
#include "app/GameUIEvent.h"
#include "engine/actions/ActionsEase.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "scenes/CookingStep.h"
#include "scenes/FrySausageScene.h"
#include "scenes/KitchenStep.h"
#include "ui/ContainerNode.h"
#include "ui/DragNode.h"
#include "ui/GameUILayoutLayer.h"
#include "ui/GuideLayer.h"

using namespace engine;
using kitchen::audio;

namespace {
// Places in the design frame.
const Vec2 kBottleAt(240, 780);
const Vec2 kBowlAt(180, 700);
const Vec2 kPlateAt(480, 700);
const Vec2 kSpoonAt(420, 670);
const Vec2 kSpatulaAt(480, 660);
const Vec2 kSpoonTip(65, 40);
const Vec2 kSpatulaTip(70, 70);
constexpr float kBowlScale = 0.6f;
constexpr float kToolTurn = 30.0f;
// Each scoop leaves this share of the batter in the bowl, turned a little further.
constexpr float kScoopShrink = 0.8f;
constexpr float kScoopTurn = 60.0f;
// The pour of oil, and the seconds per frying picture (seven of them).
constexpr float kOilPourSeconds = 2.0f;
constexpr float kFryPictureSeconds = 2.5f;
// The spatula comes with the last frying picture; the first hint 2 s later.
constexpr float kSpatulaHintDelay = 2.0f;
constexpr float kPlatePancakeScale = 0.7f;
constexpr float kToolPancakeScale = 0.6f;
}  // namespace

// --- Set-up --------------------------------------------------------------

bool FryPancakeScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  setUpCookingStep(this, localPath("bg/bg2.jpg"));
  uiLayout->showNormalLayout(true);

  // The stove, bottle and pan are made half a second later, so their members are not set when init
  // returns.
  runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] {
                               _createFryUI();
                               audio()->playEffect("vo_pour_oil.mp3");
                             })));

  return true;
}

void FryPancakeScene::_initData() {
  setExPath("content/make/japanese/");
  sceneStep = kStepFryPancake;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepFryPancake;
}

void FryPancakeScene::onEnter() { ExtensionScene::onEnter(); }
void FryPancakeScene::onExit() { ExtensionScene::onExit(); }
void FryPancakeScene::onButtonCallback(ui::Button* button) { ExtensionScene::onButtonCallback(button); }

void FryPancakeScene::_createFryUI() {
  const float W = visibleSize.width;
  stove = spriteOf(localPath("make2/stove.png"));
  stove1 = spriteOf(localPath("make2/stove_1.png"));
  stove2 = spriteOf(localPath("make2/stove_2.png"));
  for (Sprite* s : {stove, stove1, stove2}) {
    kitchen::placeAt(s, kitchen::kStoveAt.x, kitchen::kStoveAt.y);
    addChildToContentLayer(s);
  }
  // The flame glows until the pan is on it.
  stove2->runAction(RepeatForever::create(Sequence::create(
      Spawn::create(FadeTo::create(0.5f, 150), ScaleTo::create(0.5f, 1.1f)),
      Spawn::create(FadeTo::create(0.5f, 255), ScaleTo::create(0.5f, 1.0f)), DelayTime::create(0.5f))));

  oilBottle = _createDrageNode(localPath("make2/olive.png"), true);
  if (oilBottle) {
    kitchen::placeAt(oilBottle, kBottleAt.x - W / 2, kBottleAt.y);
    // The touch callbacks go by this name; with another one, letting go of the bottle would no
    // longer pour the oil.
    oilBottle->setName("oil");
    addChildToContentLayer(oilBottle);
    ContainerNode* shadow = ContainerNode::create(oilBottle);
    shadow->addShadow(localPath("make2/olive_shadow.png"), Vec2::ZERO);
    oilBottle->setUserData(shadow);
    oilBottle->setTouchEnabled(false);
    kitchen::slideIn(oilBottle, Vec2(W / 2, 0), 0.5f, 1.0f);
  }

  pan = spriteOf(localPath("make2/pan.png"));
  kitchen::placeAt(pan, kitchen::kPanAt.x - W, kitchen::kPanAt.y);
  addChildToContentLayer(pan);
  // The pan arrives after 0.5 + 1.0 seconds, just as the flame's first cycle of three half seconds
  // ends, so the flame stops at about full opacity and normal size.
  pan->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(1.0f, Vec2(W, 0)),
                                  CallFunc::create([this] { stove2->stopAllActions(); })));
}

// --- The oil ---------------------------------------------------------------

void FryPancakeScene::_addOil() {
  const float W = visibleSize.width;
  const kitchen::Pour pour = kitchen::startPour(
      this, pan->getPosition() + Vec2(200, 100),
      {"make2/olive1_1.png", "make2/olive1_2.png", "make2/olive1_", 2, 3, "make2/pan_oil.png"}, kitchen::kPanLiquidAt);
  // Later stages place the sizzle, the tilted spoon and the pancake by panOil, so it is set before
  // the bowl and spoon can appear.
  panOil = pour.liquid;
  // The lambda holds its own copy of pour, as the local one is gone when the two seconds are over.
  // The bottle leaves to the right only after the callback has run.
  pour.bottle->runAction(Sequence::create(DelayTime::create(kOilPourSeconds), CallFunc::create([this, pour] {
                                            kitchen::endPour(pour);
                                            _showBowl();
                                            _showSpoon();
                                            if (ParticleSystem* sizzle =
                                                    ParticleSystem::create("particle/fry_oil.plist")) {
                                              sizzle->setPosition(panOil->getPosition());
                                              addChildToContentLayer(sizzle);
                                            }
                                          }),
                                          MoveBy::create(0.5f, Vec2(W, 0))));
}

// --- Bowl and spoon --------------------------------------------------------

void FryPancakeScene::_showBowl() {
  if (bowl) return;
  const float W = visibleSize.width;
  bowl = spriteOf(localPath("make1/bowl.png"));
  batter = spriteOf(localPath("make1/stir7.png"));
  // Bowl and batter share place and scale, and each gets its own MoveBy, since one action object
  // cannot run on two nodes.
  for (Sprite* s : {bowl, batter}) {
    kitchen::placeAt(s, kBowlAt.x - W / 2, kBowlAt.y);
    s->setScale(kBowlScale);
    addChildToContentLayer(s);
    s->runAction(MoveBy::create(0.5f, Vec2(W / 2, 0)));
  }
}

DragNode* FryPancakeScene::_makeTool(const std::string& file, const std::string& name, const Vec2& restAt,
                                     const Vec2& actionPoint) {
  const float W = visibleSize.width;
  DragNode* tool = _createDrageNode(localPath(file), false);
  if (!tool) return nullptr;
  kitchen::placeAt(tool, restAt.x + W, restAt.y);
  tool->setActionPoint(actionPoint);
  tool->setLocalZOrder(10);
  tool->setName(name);
  tool->itemState = kEmpty;
  tool->setRotation(kToolTurn);
  addChildToContentLayer(tool);
  kitchen::slideIn(tool, Vec2(-W, 0), 1.0f, 0.5f, true);
  return tool;
}

// Hangs the food on the tool's action point, counted from the tool's middle: with a size of 200 by
// 100 and a point of (65, 40) it goes to (-35, -10). A missing picture leaves the tool without
// food, and the later lookups by name allow for that.
void FryPancakeScene::_addOnTool(DragNode* tool, const std::string& file, const std::string& name, float scale) {
  Sprite* food = Sprite::create(localPath(file));
  if (!food) return;
  const Size& size = tool->getContentSize();
  food->setPosition(tool->getActionPoint() - Vec2(size.width / 2, size.height / 2));
  food->setScale(scale);
  food->setName(name);
  tool->addChild(food);
}

void FryPancakeScene::_showSpoon() {
  audio()->playEffect("vo_mix_ingredients.mp3");
  spoon = _makeTool("make2/spoon.png", "spoon", kSpoonAt, kSpoonTip);
}

// Runs on every move of the drag. Each branch changes the state, so staying over the bowl scoops
// once, and the pan counts only after the bowl; in kUnloading neither branch fits.
void FryPancakeScene::_spoonMoved(DragNode* item, const Vec2& point) {
  if (item->itemState == kEmpty && bowl && worldBoundingBox(bowl).containsPoint(point)) {
    audio()->playEffect("fall.mp3");
    guideLayer->removeGuide();
    item->itemState = kLoaded;
    // The factor builds up on kBowlScale: 0.6 becomes 0.48 after one full scoop and 0.384 after
    // two.
    batter->runAction(Spawn::create(ScaleBy::create(0.5f, kScoopShrink), RotateBy::create(0.5f, kScoopTurn)));
    _addOnTool(item, "make2/spoon_buttrer.png", "mixture", 1.0f);
  } else if (item->itemState == kLoaded && pan && worldBoundingBox(pan).containsPoint(point)) {
    audio()->playEffect("buter.mp3");
    guideLayer->removeGuide();
    item->itemState = kUnloading;
    if (Node* mixture = item->getChildByName("mixture"))
      mixture->runAction(Sequence::create(DelayTime::create(0.7f), FadeOut::create(1.0f), RemoveSelf::create()));
    // The finger loses the spoon: the pour runs to its end whatever the finger does.
    item->setTouchEnabled(false);
    // The batter is poured after 0.5 + 0.3 seconds. The steps after that take 1.8 seconds, longer
    // than the pancake's one-second growth, so _doFry finds it at full size.
    item->runAction(Sequence::create(MoveTo::create(0.5f, panOil->getPosition() + Vec2(50, 100)),
                                     RotateBy::create(0.3f, -40), CallFunc::create([this] { _pourBatter(); }),
                                     DelayTime::create(1.0f), RotateBy::create(0.3f, 40),
                                     MoveBy::create(0.5f, Vec2(visibleSize.width, 0)), CallFunc::create([this, item] {
                                       _doFry();
                                       // Cleared only if it still points at this spoon, and before
                                       // the removal, so the member is not left pointing at a
                                       // removed node.
                                       if (spoon == item) spoon = nullptr;
                                       item->removeFromParent();
                                     })));
  }
}

void FryPancakeScene::_pourBatter() {
  fryingPancake = spriteOf(localPath("make2/rolls1.png"));
  fryingPancake->setPosition(panOil->getPosition());
  fryingPancake->setScale(0.3f);
  fryingPancake->setOpacity(0);
  fryingPancake->setRotation(kitchen::randomTurn());
  fryingPancake->setLocalZOrder(5);
  addChildToContentLayer(fryingPancake);
  fryingPancake->runAction(Spawn::create(FadeIn::create(0.3f), ScaleTo::create(1.0f, 1.0f)));
}

// --- Frying --------------------------------------------------------------

void FryPancakeScene::_doFry() {
  if (!fryingPancake) return;
  // The loop goes on until _spatulaMoved lifts the pancake.
  audio()->playLoopEffect("fry.mp3");
  fryingPancake->setLocalZOrder(5);
  if (ParticleSystem* spatter = ParticleSystem::create("particle/oil.plist")) {
    spatter->setPosition(panOil->getPosition());
    // Above the pancake at 5 and below the tools at 10.
    spatter->setLocalZOrder(6);
    addChildToContentLayer(spatter);
  }
  fryingPancake->runAction(kitchen::wobble(1));
  // The hint reads this copy two seconds after the spatula is called in. The hint is part of the
  // pancake's own action, so lifting the pancake, which removes it from its parent, ends the
  // sequence and the copy is not used afterwards.
  Sprite* pancake = fryingPancake;
  fryingPancake->runAction(
      Sequence::create(AnimationHelp::createAnimate(localPath("make2/rolls"), 1, 5, false, true, kFryPictureSeconds, 1),
                       AnimationHelp::createAnimate(localPath("make2/rolls"), 6, 7, false, true, kFryPictureSeconds, 1),
                       CallFunc::create([this] {
                         // Both come only after the last animation, so a half-fried pancake cannot
                         // be lifted. The plate goes first because a loaded spatula is guided to
                         // its position.
                         _showPlate();
                         _showSpatula();
                       }),
                       DelayTime::create(kSpatulaHintDelay), CallFunc::create([this, pancake] {
                         if (pancakeCount == 0 && spatula)
                           guideLayer->showGuideMove(spatula->getPosition(), pancake->getPosition(), 0);
                       })));
}

// --- Plate and spatula ------------------------------------------------------

void FryPancakeScene::_showPlate() {
  // The plate is made once and stays for all rounds, while each round gets a new spatula.
  if (plate) return;
  const float W = visibleSize.width;
  plate = spriteOf(localPath("make2/plate.png"));
  kitchen::placeAt(plate, kPlateAt.x + W, kPlateAt.y);
  addChildToContentLayer(plate);
  plate->runAction(MoveBy::create(0.5f, Vec2(-W, 0)));
}

void FryPancakeScene::_showSpatula() { spatula = _makeTool("make2/shovel.png", "spatula", kSpatulaAt, kSpatulaTip); }

void FryPancakeScene::_spatulaMoved(DragNode* item, const Vec2& point) {
  // Only a pancake in the pan can be lifted.
  if (item->itemState == kEmpty && fryingPancake && worldBoundingBox(fryingPancake).containsPoint(point)) {
    audio()->playEffect("fall.mp3");
    guideLayer->removeGuide();
    item->itemState = kLoaded;
    // Removal also stops the pancake's wobble and a hint still pending; the null member keeps a
    // second lift from matching.
    fryingPancake->removeFromParent();
    fryingPancake = nullptr;
    audio()->stopLoopEffect();
    _addOnTool(item, "make2/rolls7.png", "pancake", kToolPancakeScale);
    if (pancakeCount == 0) guideLayer->showGuideMove(item->getPosition(), plate->getPosition(), 0);
  } else if (item->itemState == kLoaded && plate && worldBoundingBox(plate).containsPoint(point)) {
    audio()->playEffect("fall.mp3");
    guideLayer->removeGuide();
    item->itemState = kUnloading;
    // dragNodeTouchEnded stops the actions of its item, so a release reaching it during the trip
    // would cut the trip short and leave the spatula stuck in kUnloading.
    item->setTouchEnabled(false);
    // The pancake lands after 0.8 seconds and the next spoon sets out then, while this spatula
    // needs 1.3 seconds more to leave.
    item->runAction(Sequence::create(
        MoveTo::create(0.5f, plate->getPosition() + Vec2(50, 100)), RotateBy::create(0.3f, -40),
        CallFunc::create([this, item] { _putPancakeOnPlate(item); }), DelayTime::create(0.5f),
        RotateBy::create(0.3f, 40), MoveBy::create(0.5f, Vec2(visibleSize.width, 0)), CallFunc::create([this, item] {
          if (spatula == item) spatula = nullptr;
          item->removeFromParent();
        })));
  }
}

void FryPancakeScene::_putPancakeOnPlate(DragNode* item) {
  // The carried picture is a child of the tool and would leave with it, so a new sprite on the
  // content layer takes its place.
  if (Node* carried = item->getChildByName("pancake")) carried->removeFromParent();
  Sprite* pancake = spriteOf(localPath("make2/rolls7.png"));
  pancake->setPosition(plate->getPosition());
  pancake->setScale(kPlatePancakeScale);
  pancake->setRotation(kitchen::randomTurn());
  addChildToContentLayer(pancake);
  ++pancakeCount;
  if (pancakeCount == kPancakes) {
    _finishAll();
  } else {
    _showSpoon();
  }
}

// --- Touches ---------------------------------------------------------------

void FryPancakeScene::dragNodeTouchBegin(DragNode* item, Vec2) {
  if (ContainerNode* attachment = kitchen::attachmentOf(item)) attachment->showShadow(false);
  item->setScale(1.0f);
  // 50 lifts the held item over the tools at 10 and the pancake at 5.
  item->setLocalZOrder(50);
}

void FryPancakeScene::dragNodeTouchMoved(DragNode* item, Vec2 point) {
  if (item->getName() == "spoon") {
    _spoonMoved(item, point);
  } else if (item->getName() == "spatula") {
    _spatulaMoved(item, point);
  }
}

void FryPancakeScene::dragNodeTouchEnded(DragNode* item, Vec2) {
  guideLayer->removeGuide();
  // Halts any movement still under way, so an item stays where it was let go.
  item->stopAllActions();
  if (item->getName() != "oil") return;
  // Letting go of the bottle anywhere pours the oil.
  item->setTouchEnabled(false);
  // The member is cleared first, as the removal may be the end of the node; the pour then uses the
  // bottle that kitchen::startPour returns.
  if (oilBottle == item) oilBottle = nullptr;
  item->removeFromParent();
  _addOil();
}

void FryPancakeScene::dragNodeClicked(DragNode* item, Vec2) {
  item->stopAllActions();
  if (item->getName() == "spoon" && batter) {
    // Ends a scoop's shrink and turn where they stand and sets the batter upright again; the scale
    // reached so far is kept.
    batter->stopAllActions();
    batter->setRotation(0);
  }
  _back(item);
}

void FryPancakeScene::_back(DragNode* item) { kitchen::backHome(item, true); }

// The reference is used again delay + 1 second after the call has returned, so member must be a
// field of the scene and not a local variable.
void FryPancakeScene::_sendAway(DragNode* tool, DragNode*& member, float delay) {
  if (!tool) return;
  tool->setTouchEnabled(false);
  tool->runAction(Sequence::create(DelayTime::create(delay),
                                   EaseBackOut::create(MoveBy::create(1.0f, Vec2(visibleSize.width, 0))),
                                   CallFunc::create([tool, &member] {
                                     if (member == tool) member = nullptr;
                                     tool->removeFromParent();
                                   })));
}

void FryPancakeScene::_removeSpoon() { _sendAway(spoon, spoon, 0.5f); }
void FryPancakeScene::_removeSpatula() { _sendAway(spatula, spatula, 0.5f); }

// --- The finish --------------------------------------------------------------

void FryPancakeScene::_finishAll() {
  finishCookingStep(this, [] { SceneManager::replaceTheScene<FrySausageScene>(true, -1); });
}
