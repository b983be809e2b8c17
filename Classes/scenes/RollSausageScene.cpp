/*
 * Builds two plates of three items each and a pan, then runs three turns driven by drops and
 * finger strokes. onPan tells which drop is due: empty accepts a pancake, one entry accepts a
 * sausage, and two entries refuse both. Once the sausage lands, the plate items are locked and the
 * touch layer is switched on, so moves count in TouchMove until the last stage hands over to
 * _finishRoll. That unlocks the plates after the roll has left and, on the third roll, starts the
 * finish display and the change of scene.
 */
#include "scenes/RollSausageScene.h"

#include <algorithm>

#include "app/AudioHelp.h"
#include "app/GameDefines.h"
#include "app/GameUIEvent.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "scenes/CookGorvinScene.h"
#include "scenes/CookingStep.h"
#include "scenes/KitchenStep.h"
#include "ui/DragNode.h"
#include "ui/GameUILayoutLayer.h"
#include "ui/GuideLayer.h"
#include "ui/TouchLayer.h"

using namespace engine;
using kitchen::audio;

namespace {
// Places in the design frame.
const Vec2 kLeftPlateAt(170, 680);
const Vec2 kRightPlateAt(480, 680);
const Vec2 kPanAt(320, 350);
constexpr float kSausageY0 = 730, kSausageStep = 40;
constexpr float kPancakeY0 = 700, kPancakeStep = 10;
constexpr float kPancakeScale = 0.7f;
// Anything dropped before the pan is there shrinks to this.
constexpr float kNoPanScale = 0.5f;
constexpr float kSlideSeconds = 0.5f;
constexpr int kHeldZOrder = 20;

void removeFrom(std::vector<DragNode*>& list, DragNode* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// --- Set-up --------------------------------------------------------------

bool RollSausageScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  setUpCookingStep(this, localPath("bg/bg2.jpg"));
  uiLayout->showNormalLayout(true);

  _showPlate();
  _showPlateRight();
  _showPlateDown();
  // The pan's slide takes 0.5 seconds, so after one second pan is set and the guide can point to
  // it from the pancakes.
  runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] {
                               if (pan) guideLayer->showGuideMove(rightPlate->getPosition(), pan->getPosition(), 0);
                             })));

  touchLayer = TouchLayer::create();
  addChildToUILayer(touchLayer);
  touchLayer->setTouchLayerEnable(false);
  touchLayer->touchBeganCallback = [this](Touch* t, Event* e) { TouchBegan(t, e); };
  touchLayer->touchMovedCallback = [this](Touch* t, Event* e) { TouchMove(t, e); };
  touchLayer->touchEndedCallback = [this](Touch* t, Event* e) { TouchEnded(t, e); };

  return true;
}

void RollSausageScene::_initData() {
  setExPath("content/make/japanese/");
  sceneStep = kStepRollSausage;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepRollSausage;
}

void RollSausageScene::onEnter() { ExtensionScene::onEnter(); }
void RollSausageScene::onExit() { ExtensionScene::onExit(); }

Sprite* RollSausageScene::_showPlateWith(float plateX, const std::string& itemPicture, const std::string& name,
                                         std::vector<DragNode*>& items, float dx, float itemY0, float itemStep,
                                         float scale) {
  Sprite* plateSprite = spriteOf(localPath("make2/plate.png"));
  addChildToContentLayer(plateSprite);
  slideInTo(plateSprite, Vec2(plateX, kLeftPlateAt.y), -dx);
  for (int i = 0; i < 3; ++i) {
    DragNode* item = _createDrageNode(localPath(itemPicture), true);
    if (!item) continue;
    item->setName(name);
    // Tag and z order get the same index. A touch raises the z order to 20, but the tag keeps the
    // old value for _sendBack to pass to back().
    item->setTag(i);
    item->setLocalZOrder(i);
    item->setScale(scale);
    addChildToContentLayer(item);
    // The home is the resting place from the start: a touch during the slide keeps it.
    slideInTo(item, Vec2(plateX, itemY0 - itemStep * i), -dx);
    items.push_back(item);
  }
  return plateSprite;
}

void RollSausageScene::_showPlate() {
  leftPlate = _showPlateWith(kLeftPlateAt.x, "make3/5.png", "sausage", sausages, visibleSize.width, kSausageY0,
                             kSausageStep, 1.0f);
}

void RollSausageScene::_showPlateRight() {
  rightPlate = _showPlateWith(kRightPlateAt.x, "make2/rolls7.png", "pancake", pancakes, -visibleSize.width, kPancakeY0,
                              kPancakeStep, kPancakeScale);
}

void RollSausageScene::_showPlateDown() {
  Sprite* panSprite = spriteOf(localPath("make4/pan.png"));
  kitchen::placeAt(panSprite, kPanAt.x - visibleSize.width, kPanAt.y);
  addChildToContentLayer(panSprite);
  // pan is set only when the slide ends, so drops made before that find no pan and are sent back.
  panSprite->runAction(Sequence::create(MoveBy::create(kSlideSeconds, Vec2(visibleSize.width, 0)),
                                        CallFunc::create([this, panSprite] { pan = panSprite; })));
}

// --- Pancake and sausage onto the pan ----------------------------------------

void RollSausageScene::dragNodeTouchBegin(DragNode* item, Vec2) {
  guideLayer->removeGuide();
  item->setLocalZOrder(kHeldZOrder);
  // A running slide or return would go on moving the item under the finger, and a leftover ScaleTo
  // would undo the scale set next.
  item->stopAllActions();
  item->setScale(1.0f);
}

void RollSausageScene::dragNodeTouchMoved(DragNode*, Vec2) {}

void RollSausageScene::dragNodeTouchEnded(DragNode* item, Vec2) {
  const bool isPancake = item->getName() == "pancake";
  if (!isPancake && item->getName() != "sausage") return;
  const bool overPan = pan && worldBoundingBox(pan).intersectsRect(worldPictureBox(item));
  if (overPan && isPancake && onPan.empty())
    _landPancake(item);
  else if (overPan && !isPancake && onPan.size() == 1)
    _landSausage(item);
  else
    _sendBack(item);
}

void RollSausageScene::dragNodeClicked(DragNode* item, Vec2) {
  if (item->getName() == "pancake" || item->getName() == "sausage") _sendBack(item);
}

// A sausage needs no scaling once the pan is there: it rests at 1, the scale dragNodeTouchBegin
// gave it. A pancake goes from 1 back to 0.7.
void RollSausageScene::_sendBack(DragNode* item) {
  item->back(item->getTag());
  if (!pan)
    item->runAction(ScaleTo::create(0.5f, kNoPanScale));
  else if (item->getName() == "pancake")
    item->runAction(ScaleTo::create(0.5f, kPancakeScale));
}

// The dropped pancake is only hidden; from here on the roll sprite stands for everything on the
// pan and changes its picture with each step. Taking the pancake off the pancakes list keeps
// _setPlateItemsTouch from making the hidden item touchable again.
void RollSausageScene::_landPancake(DragNode* pancake) {
  audio()->playEffect("fall.mp3");
  pancake->setTouchEnabled(false);
  pancake->setVisible(false);
  pancake->setPosition(pan->getPosition());
  onPan.push_back(pancake);
  removeFrom(pancakes, pancake);
  roll = spriteOf(localPath("make4/gorvin1.png"));
  roll->setPosition(pan->getPosition());
  addChildToContentLayer(roll);
  if (rollCount == 0) guideLayer->showGuideMove(leftPlate->getPosition(), pan->getPosition(), 0);
}

void RollSausageScene::_landSausage(DragNode* sausage) {
  audio()->playEffect("fall.mp3");
  sausage->setTouchEnabled(false);
  sausage->setPosition(pan->getPosition());
  sausage->setVisible(false);
  onPan.push_back(sausage);
  removeFrom(sausages, sausage);
  kitchen::showPicture(roll, localPath("make4/gorvin2.png"));
  moveCount = 0;
  // Locked until the last callback of _finishRoll, so no plate item can be picked up while the
  // roll is being worked or is on its way out.
  _setPlateItemsTouch(false);
  touchLayer->setTouchLayerEnable(true);
  strokeArmed = true;
  if (rollCount == 0) {
    audio()->playEffect("vo_roll_gorvin.mp3");
    guideLayer->showGuideMove(roll->getPosition() - Vec2(0, 100), roll->getPosition() + Vec2(0, 100), 0);
  }
}

void RollSausageScene::_setPlateItemsTouch(bool enabled) {
  for (DragNode* item : pancakes) item->setTouchEnabled(enabled);
  for (DragNode* item : sausages) item->setTouchEnabled(enabled);
}

// --- Rolling -------------------------------------------------------------

void RollSausageScene::TouchBegan(Touch*, Event*) {}

// Counts moves inside the roll's box while the stroke is armed. The count survives a lifted
// finger: 6 moves in one stroke and 4 in the next make 10 and complete stage 1. A single stroke of
// 25 moves also gives only stage 1, because the moves after the tenth are dropped.
void RollSausageScene::TouchMove(Touch* touch, Event*) {
  if (!roll || !strokeArmed) return;
  if (!worldBoundingBox(roll).containsPoint(touch->getLocation())) return;
  ++moveCount;
  if (moveCount % kMovesPerStage != 0) return;
  // One stage per stroke: the finger must lift before the next one counts.
  const int stage = moveCount / kMovesPerStage;
  strokeArmed = false;
  // Pictures 1 and 2 are the pancake and the pancake with its sausage, so stages 1 to 3 show
  // gorvin3, gorvin4 and gorvin5.
  if (stage <= kStages) kitchen::showPicture(roll, localPath("make4/gorvin" + std::to_string(stage + 2) + ".png"));
  guideLayer->removeGuide();
  if (stage == kStages) {
    touchLayer->setTouchLayerEnable(false);
    _finishRoll();
  }
}

void RollSausageScene::TouchEnded(Touch*, Event*) { strokeArmed = true; }

// The roll takes 1.8 seconds (0.5 + 0.3 + 1.0) to leave before the turn counts. onPan is emptied
// at once, so it is the locked plates that keep the next pancake off the pan during that time.
void RollSausageScene::_finishRoll() {
  onPan.clear();
  roll->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.3f, 1.2f),
                                   MoveBy::create(1.0f, Vec2(visibleSize.width, 0)), CallFunc::create([this] {
                                     ++rollCount;
                                     _setPlateItemsTouch(true);
                                     if (rollCount == kRolls) _showFinishDisplay();
                                   })));
}

// --- The finish --------------------------------------------------------------

void RollSausageScene::_showFinishDisplay() {
  const float W = visibleSize.width;
  leftPlate->runAction(MoveBy::create(0.5f, Vec2(-W, 0)));
  rightPlate->runAction(MoveBy::create(0.5f, Vec2(W, 0)));
  pan->runAction(MoveBy::create(0.5f, Vec2(W, 0)));

  LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 0));
  addChildToUILayer(dim);
  dim->runAction(FadeTo::create(0.5f, 160));

  auto jumpIn = [this, W](const std::string& file, float y) {
    Sprite* sprite = spriteOf(localPath(file));
    kitchen::placeAt(sprite, kPanAt.x + W, y);
    addChildToUILayer(sprite);
    sprite->runAction(Sequence::create(DelayTime::create(0.5f), JumpBy::create(0.5f, Vec2(-W, 0), 200, 1)));
  };
  jumpIn("make4/pan.png", kPanAt.y);
  for (int i = 0; i < kRolls; ++i) jumpIn("make4/gorvin5.png", 450.0f - 80.0f * i);

  runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] {
                               finishCookingStep(this,
                                                 [] { SceneManager::replaceTheScene<CookGorvinScene>(true, -1); });
                             })));
}
