/*
 * Runs a fixed chain of timed steps that one touch sets off. init waits, then _createFryUI places
 * pan, rolls and bottle; dragNodeTouchEnded hides the bottle and calls _addSake, whose sequence
 * leads through _endPour and _showPanLid to _doCook, which also ends the step. The methods share
 * node pointers that are filled along the way, so the order counts: _doCook needs panSake from
 * _addSake, and its late callbacks need the lid and the bubble clip. From the release to
 * finishCookingStep the chain takes 12.5 s.
 */
#include "scenes/CookGorvinScene.h"

#include <random>

#include "app/AnimationHelp.h"
#include "app/AudioHelp.h"
#include "app/GameDefines.h"
#include "app/GameUIEvent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "scenes/CookingStep.h"
#include "scenes/DecGorvinScene.h"
#include "scenes/KitchenStep.h"
#include "ui/ContainerNode.h"
#include "ui/DragNode.h"
#include "ui/GameUILayoutLayer.h"
#include "ui/GuideLayer.h"

using namespace engine;
using kitchen::audio;

namespace {
// Places in the design frame.
const Vec2 kBottleAt(550, 750);
// The rolls lie in the pan, one above the other.
const Vec2 kFirstRollOffset(70, 100);
// Spacing downwards: with kFirstRollOffset (70, 100) the rolls lie at y offsets 100, 25 and -50
// from the pan.
constexpr float kRollStep = 75;
const Vec2 kLidOffset(65, 15);
const Vec2 kPourOffset(200, 100);
// Bubbles sit on a grid of 40-point steps around the middle of the sake.
constexpr float kBubbleStep = 40, kBubbleOrigin = -190;
// Bubble i starts to fade in at 0.5 + 0.2 * i seconds: the last of ten at 2.3 s, fully shown at
// 4.3 s, inside the 8 s boil.
constexpr float kFirstBubbleAt = 0.5f, kBubbleEvery = 0.2f, kBubbleFadeIn = 2.0f;
constexpr float kVapourShowsAt = 1.0f;
}  // namespace

// --- Set-up --------------------------------------------------------------

bool CookGorvinScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  // This fills guideLayer, which dragNodeTouchEnded uses without a null test.
  setUpCookingStep(this, localPath("bg/bg2.jpg"));
  uiLayout->showNormalLayout(true);
  runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] {
                               _createFryUI();
                               audio()->playEffect("vo_pour_sake.mp3");
                             })));
  return true;
}

void CookGorvinScene::_initData() {
  setExPath("content/make/japanese/");
  sceneStep = kStepCookGorvin;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepCookGorvin;
}

void CookGorvinScene::onEnter() { ExtensionScene::onEnter(); }
void CookGorvinScene::onExit() { ExtensionScene::onExit(); }
void CookGorvinScene::onButtonCallback(ui::Button* button) { ExtensionScene::onButtonCallback(button); }

void CookGorvinScene::_createFryUI() {
  const float W = visibleSize.width;
  stove = spriteOf(localPath("make2/stove.png"));
  kitchen::placeAt(stove, kitchen::kStoveAt.x, kitchen::kStoveAt.y);
  addChildToContentLayer(stove);

  // The underlay is a sprite of its own, not a child of the bottle, so it stays put during a drag
  // and needs its own moves in and out.
  sakeUnderlay = spriteOf(localPath("make5/sake1_1.png"));
  kitchen::placeAt(sakeUnderlay, kBottleAt.x + W, kBottleAt.y);
  addChildToContentLayer(sakeUnderlay);

  sakeBottle = _createDrageNode(localPath("make5/sake1.png"), true);
  if (sakeBottle) {
    kitchen::placeAt(sakeBottle, kBottleAt.x + W, kBottleAt.y);
    sakeBottle->setName("sake");
    addChildToContentLayer(sakeBottle);
    ContainerNode* shadow = ContainerNode::create(sakeBottle);
    shadow->addShadow(localPath("make5/sake1_shadow.png"), Vec2::ZERO);
    sakeBottle->setUserData(shadow);
  }

  pan = spriteOf(localPath("make2/pan.png"));
  kitchen::placeAt(pan, kitchen::kPanAt.x, kitchen::kPanAt.y);
  addChildToContentLayer(pan);
  for (int i = 0; i < 3; ++i) {
    Sprite* roll = spriteOf(localPath("make5/gorvin.png"));
    // Order 1 puts the rolls over the pan; vapour (2), bubbles (4) and lid (5) stack above them.
    roll->setLocalZOrder(1);
    roll->setPosition(pan->getPosition() + kFirstRollOffset - Vec2(0, kRollStep * (i % 3)));
    addChildToContentLayer(roll);
    rolls.push_back(roll);
  }

  if (sakeBottle) {
    sakeBottle->setTouchEnabled(false);
    kitchen::slideIn(sakeBottle, Vec2(-W, 0), 0.5f, 1.0f);
  }
  sakeUnderlay->runAction(Sequence::create(DelayTime::create(1.0f), MoveBy::create(0.5f, Vec2(-W, 0))));
}

// --- The bottle ----------------------------------------------------------------

void CookGorvinScene::dragNodeTouchBegin(DragNode* item, Vec2) {
  if (ContainerNode* attachment = kitchen::attachmentOf(item)) attachment->showShadow(false);
  item->setScale(1.0f);
  item->setLocalZOrder(50);
}

void CookGorvinScene::dragNodeTouchMoved(DragNode*, Vec2) {}

void CookGorvinScene::dragNodeClicked(DragNode* item, Vec2) {
  // A tap stops any running move and sends the bottle home; no sake is poured.
  item->stopAllActions();
  _back(item);
}

// The bottle's touch stays as it is: after the pour it never takes one again.
void CookGorvinScene::_back(DragNode* item) { kitchen::backHome(item, false); }

void CookGorvinScene::dragNodeTouchEnded(DragNode* item, Vec2) {
  guideLayer->removeGuide();
  audio()->stopLoopEffect();
  item->stopAllActions();
  if (item->getName() != "sake") return;
  // Letting go anywhere pours: the pouring picture stands in for the bottle.
  item->setTouchEnabled(false);
  // The bottle goes home unseen, and _endPour shows it again when the pouring picture has gone.
  item->setVisible(false);
  item->back(0);
  _addSake();
}

// --- Pouring -------------------------------------------------------------

void CookGorvinScene::_addSake() {
  const kitchen::Pour pour = kitchen::startPour(
      this, pan->getPosition() + kPourOffset,
      {"make5/sake2.png", "make5/sake2_1.png", "make5/sake2_", 1, 2, "make5/pan_sake.png"}, kitchen::kPanLiquidAt);
  // _doCook and _addBubbles take their position from this sprite, so it must be set before the
  // sequence below reaches them.
  panSake = pour.liquid;
  // The pour is a local, so the callback keeps a copy for 2 s later. The boil then starts at 2.0 +
  // 0.5 = 2.5 s.
  runAction(Sequence::create(DelayTime::create(kPourSeconds), CallFunc::create([this, pour] { _endPour(pour); }),
                             DelayTime::create(kLidToBoil), CallFunc::create([this] { _doCook(); })));
}

void CookGorvinScene::_endPour(const kitchen::Pour& pour) {
  const float W = visibleSize.width;
  kitchen::endPour(pour);
  pour.bottle->setVisible(false);
  if (sakeBottle) {
    sakeBottle->setVisible(true);
    _back(sakeBottle);
    // The move is relative: it starts from wherever _back has brought the bottle after half a
    // second and takes it one screen width to the right.
    sakeBottle->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.5f, Vec2(W, 0))));
  }
  _showPanLid();
  sakeUnderlay->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.5f, Vec2(W, 0))));
}

void CookGorvinScene::_showPanLid() {
  const float W = visibleSize.width;
  lid = spriteOf(localPath("make5/lid.png"));
  lid->setPosition(pan->getPosition() + kLidOffset + Vec2(W, 0));
  lid->setLocalZOrder(5);
  addChildToContentLayer(lid);
  // The lid needs 0.5 s to come in, as long as kLidToBoil, so it is in place when the boil starts.
  lid->runAction(MoveBy::create(0.5f, Vec2(-W, 0)));
}

// --- Boiling -------------------------------------------------------------

void CookGorvinScene::_doCook() {
  const float W = visibleSize.width;
  audio()->playLoopEffect("boil.mp3");
  ParticleSystem* vapour = ParticleSystem::create("particle/vapour.plist");
  if (vapour) {
    vapour->setPosition(panSake->getPosition());
    vapour->setLocalZOrder(2);
    vapour->setVisible(false);
    addChildToContentLayer(vapour);
    vapour->runAction(Sequence::create(DelayTime::create(kVapourShowsAt), Show::create()));
  }
  _addBubbles();
  // Every roll gets a wobble of its own, because one action object drives one node at a time.
  for (Sprite* roll : rolls) roll->runAction(kitchen::wobble(1));
  panSake->runAction(FadeOut::create(kBoilSeconds));

  // The waits are differences of times counted from the start of the boil: 8 s, then 9 - 8 and 10
  // - 9, one second each. Keep kBoilSeconds <= kLidLeavesAt <= kFinishAt, or a wait turns negative
  // and the events no longer fall at the times named.
  runAction(Sequence::create(DelayTime::create(kBoilSeconds), CallFunc::create([this, vapour] {
                               if (vapour) {
                                 // Stopping ends the emission only; the steam already out fades
                                 // over one more second.
                                 vapour->stopSystem();
                                 vapour->runAction(FadeOut::create(1.0f));
                               }
                               audio()->stopLoopEffect();
                               for (Sprite* roll : rolls) roll->stopAllActions();
                             }),
                             DelayTime::create(kLidLeavesAt - kBoilSeconds), CallFunc::create([this, W] {
                               lid->runAction(MoveBy::create(0.5f, Vec2(W, 0)));
                               // The bubbles are children of the clip, so this one move takes them
                               // all away with the lid.
                               bubbleClip->runAction(MoveBy::create(0.5f, Vec2(W, 0)));
                             }),
                             DelayTime::create(kFinishAt - kLidLeavesAt), CallFunc::create([this] {
                               finishCookingStep(this, [] { SceneManager::replaceTheScene<DecGorvinScene>(true, -1); });
                             })));
}

void CookGorvinScene::_addBubbles() {
  // Being static, the generator is seeded once per program run and later visits carry on its
  // sequence.
  static std::mt19937 draw{std::random_device{}()};
  bubbleClip = ClippingNode::create(spriteOf(localPath("make5/mask.png")));
  bubbleClip->setPosition(panSake->getPosition());
  bubbleClip->setLocalZOrder(4);
  addChildToContentLayer(bubbleClip);
  for (int i = 0; i < kBubbles; ++i) {
    Sprite* bubble = spriteOf(localPath("make5/water.png"));
    const float a = static_cast<float>(draw() % 10), b = static_cast<float>(draw() % 10);
    // With a and b from 0 to 9 each coordinate runs from -190 to 170 in steps of 40. Draws are
    // independent, so two bubbles may share a spot.
    bubble->setPosition(kBubbleStep * a + kBubbleOrigin, kBubbleStep * b + kBubbleOrigin);
    bubble->setOpacity(0);
    bubbleClip->addChild(bubble);
    bubble->runAction(
        Sequence::create(DelayTime::create(kFirstBubbleAt + kBubbleEvery * i), FadeIn::create(kBubbleFadeIn)));
  }
}
