/*
 * Lets the player build snacks one at a time from two stacks, bread first and then a sausage, on a
 * plate that slides in for each. The drop handler decides by the size of onPlate which item is
 * due; _land adds to it, and _finishPut sends the full plate away and empties it. targetPlate
 * doubles as the gate: it is null while no plate is in place, and drops then go back.
 * finishedCount chooses between another plate and the closing display, which leads to the next
 * scene.
 */
#include "scenes/PutinSausageScene.h"

#include "app/AudioHelp.h"
#include "app/GameDefines.h"
#include "app/GameUIEvent.h"
#include "app/RWVisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/scene/LayerColor.h"
#include "scenes/CookingStep.h"
#include "scenes/DecorateScene.h"
#include "ui/DragNode.h"
#include "ui/GameUILayoutLayer.h"
#include "ui/GuideLayer.h"

using namespace engine;

namespace {
const Vec2 kLeftPlatePlace(170, 680);
const Vec2 kFirstSausagePlace(170, 730);
const Vec2 kRightPlatePlace(480, 680);
const Vec2 kFirstBreadPlace(480, 730);
constexpr float kItemStepY = -40;
const Vec2 kTargetPlatePlace(320, 350);
// The sausage lies a little above the bun's middle.
const Vec2 kSausageOnBread(0, 20);
// These scales go on the item's inner picture, not on the drag node. A picked-up picture is set to
// 1 in between.
constexpr float kRestingScale = 0.5f, kLandedBreadScale = 1.0f, kLandedSausageScale = 1.3f;
constexpr int kHeldZOrder = 20;
constexpr float kMoveSeconds = 0.5f;
constexpr float kOpeningDelay = 1.0f;
constexpr float kSnackLeavesAfter = 1.2f;
// The finish display: dimming, three snacks on plates jumping in.
constexpr uint8_t kDimOpacity = 160;
const Vec2 kDisplayPlaces[] = {{320, 540}, {180, 300}, {460, 300}};
constexpr float kDisplayScale = 0.5f;
constexpr float kDisplayJumpDelay = 0.5f, kDisplayJumpSeconds = 0.5f, kDisplayJumpHeight = 200;
constexpr float kPraiseDelay = 1.0f;

const char* kPlatePicture = "make2/plate.png";
const char* kSausagePicture = "make1/sausage5.png";
const char* kBreadPicture = "make4/gorvin_1.png";
const char* kTargetPlatePicture = "make4/plate.png";
const char* kSnackPicture = "make4/gorvin.png";

AudioHelp* audio() { return SingleTon<AudioHelp>::getInstance(); }



}  // namespace

PutinSausageScene::~PutinSausageScene() { onPlate.clear(); }

void PutinSausageScene::_initData() {
  setExPath("content/make/normal/");
  sceneStep = kStepPutinSausage;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepPutinSausage;
}

// --- Set-up --------------------------------------------------------------------

bool PutinSausageScene::init() {
  if (!ExtensionScene::init()) return false;
  // Has to run before the plates are made, as their pictures are looked up through localPath.
  _initData();
  setUpCookingStep(this, "content/make/bg/bg2.jpg");
  _showPlate();
  _showPlateRight();
  _showPlateDown();
  // The first hint points from the buns to the empty plate.
  runAction(Sequence::create(DelayTime::create(kOpeningDelay), CallFunc::create([this] {
                               audio()->playEffect("vo_drag_sausage_bread.mp3");
                               if (targetPlate)
                                 guideLayer->showGuideMove(rightPlate->getPosition(), targetPlate->getPosition(), 0);
                             })));
  // The music of the earlier steps goes on.
  if (uiLayout) uiLayout->showNormalLayout(true);
  return true;
}

void PutinSausageScene::_showPlate() {
  leftPlate = spriteOf(localPath(kPlatePicture));
  contentLayer->addChild(leftPlate);
  slideInTo(leftPlate, kLeftPlatePlace, -visibleSize.width);
  _showItems(kSausagePicture, "sausage", kFirstSausagePlace, -visibleSize.width);
}

void PutinSausageScene::_showPlateRight() {
  rightPlate = spriteOf(localPath(kPlatePicture));
  contentLayer->addChild(rightPlate);
  slideInTo(rightPlate, kRightPlatePlace, visibleSize.width);
  _showItems(kBreadPicture, "bread", kFirstBreadPlace, visibleSize.width);
}

// The sign of offsetX picks the side the items come from: negative for the left, positive for the
// right.
void PutinSausageScene::_showItems(const char* picture, const char* name, Vec2 firstPlace, float offsetX) {
  for (int i = 0; i < kSnackCount; ++i) {
    DragNode* item = _createDrageNode(localPath(picture), true);
    if (!item) continue;
    item->setName(name);
    item->setTag(i);
    // The index serves as tag and as z-order, so each item overlaps the one before it. Item 2
    // rests at y 730 - 2 * 40 = 650, in front of items 0 and 1.
    contentLayer->addChild(item, i);
    item->getDragSprite()->setScale(kRestingScale);
    slideInTo(item, firstPlace + Vec2(0, i * kItemStepY), offsetX);
  }
}

// A new empty plate from the left; it takes items once it is in place.
void PutinSausageScene::_showPlateDown() {
  Sprite* plate = spriteOf(localPath(kTargetPlatePicture));
  contentLayer->addChild(plate);
  slideInTo(plate, kTargetPlatePlace, -visibleSize.width);
  // The plate becomes the target only when its slide is over, because _land places items by its
  // position at that moment and they would not follow a moving plate.
  plate->runAction(Sequence::create(DelayTime::create(kSlideInSeconds),
                                    CallFunc::create([this, plate] { targetPlate = plate; })));
}

// --- Touches ---------------------------------------------------------------------

void PutinSausageScene::dragNodeTouchBegin(DragNode* item, Vec2) {
  guideLayer->removeGuide();
  item->setLocalZOrder(kHeldZOrder);
  if (Sprite* picture = item->getDragSprite()) {
    // A shrink begun by _sendBack may still be running and would overwrite the full scale set
    // next.
    picture->stopAllActions();
    picture->setScale(1);
  }
}

void PutinSausageScene::dragNodeTouchEnded(DragNode* item, Vec2) {
  if (!targetPlate) {
    _sendBack(item);
    return;
  }
  guideLayer->removeGuide();
  // Any overlap of the item's picture with the plate is enough; the middle need not lie on it.
  const bool onTarget = worldPictureBox(item).intersectsRect(worldBoundingBox(targetPlate));
  const size_t n = onPlate.size();
  // An empty plate takes bread and a plate with one item takes a sausage. A sausage dropped first,
  // or a second bread, goes back to its stack.
  if (onTarget && n == 0 && item->getName() == "bread") {
    _land(item, Vec2::ZERO, kLandedBreadScale);
    // The hint for the second half is shown for the first snack only.
    if (finishedCount == 0) guideLayer->showGuideMove(leftPlate->getPosition(), targetPlate->getPosition(), 0);
  } else if (onTarget && n == 1 && item->getName() == "sausage") {
    _land(item, kSausageOnBread, kLandedSausageScale);
    _finishPut();
  } else {
    _sendBack(item);
  }
}

void PutinSausageScene::_land(DragNode* item, Vec2 offset, float scale) {
  audio()->playEffect("fall.mp3");
  // A landed item can no longer be picked up, so onPlate keeps matching what lies on the plate.
  item->setTouchEnabled(false);
  // With the plate at y 350 the bread lands at 350 and the sausage at 370.
  item->setPosition(targetPlate->getPosition() + offset);
  if (item->getDragSprite()) item->getDragSprite()->setScale(scale);
  onPlate.push_back(item);
}

// Home to the place it slid in to, without touch on the way, shrinking.
void PutinSausageScene::_sendBack(DragNode* item) {
  item->setTouchEnabled(false);
  // Touch returns in the callback handed to back, so the item cannot be caught on its way home.
  item->back(item->getTag(), [item] { item->setTouchEnabled(true); });
  if (item->getDragSprite()) item->getDragSprite()->runAction(ScaleTo::create(kMoveSeconds, kRestingScale));
}

// --- A snack is done -------------------------------------------------------------

void PutinSausageScene::_finishPut() {
  const Vec2 away(visibleSize.width, 0);
  // The plate and its items are siblings, so each gets the same delay and the same move to leave
  // as one group. This has to come before targetPlate is cleared.
  targetPlate->runAction(Sequence::create(DelayTime::create(kSnackLeavesAfter), MoveBy::create(kMoveSeconds, away)));
  for (DragNode* item : onPlate)
    item->runAction(Sequence::create(DelayTime::create(kSnackLeavesAfter), MoveBy::create(kMoveSeconds, away)));
  // Drops until the next plate is in place go back.
  targetPlate = nullptr;
  runAction(Sequence::create(DelayTime::create(kSnackLeavesAfter), CallFunc::create([this] {
                               // Cleared as the group starts to leave; the running moves do not
                               // depend on the list. With targetPlate null since the drop, nothing
                               // could be added in between, and the next plate starts with an
                               // empty list.
                               onPlate.clear();
                               ++finishedCount;
                               if (finishedCount == kSnackCount)
                                 _showFinishDisplay();
                               else
                                 _showPlateDown();
                             })));
}

void PutinSausageScene::_showFinishDisplay() {
  const float W = visibleSize.width;
  leftPlate->runAction(MoveBy::create(kMoveSeconds, Vec2(-W, 0)));
  rightPlate->runAction(MoveBy::create(kMoveSeconds, Vec2(W, 0)));
  // Under the bar and the hint layer (z-order 10).
  LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 0));
  // Starts fully transparent and fades to 160 of 255, so the kitchen stays visible behind the
  // display.
  uiLayer->addChild(dim);
  dim->runAction(FadeTo::create(kMoveSeconds, kDimOpacity));
  for (const Vec2& place : kDisplayPlaces) {
    for (const char* picture : {kTargetPlatePicture, kSnackPicture}) {
      Sprite* s = spriteOf(localPath(picture));
      // Placed one screen width to the right; the jump of -W brings it to its display place. The
      // plate is added before the snack, which therefore lies on top.
      RWVisibleRect::setPositionAdapted(s, place.x + W, place.y, kBorderNone, kBorderNone);
      s->setScale(kDisplayScale);
      uiLayer->addChild(s);
      s->runAction(Sequence::create(DelayTime::create(kDisplayJumpDelay),
                                    JumpBy::create(kDisplayJumpSeconds, Vec2(-W, 0), kDisplayJumpHeight, 1)));
    }
  }
  // The jumps wait 0.5 s and last 0.5 s, so the step is closed at 1.0 s, as the snacks land.
  runAction(Sequence::create(DelayTime::create(kPraiseDelay), CallFunc::create([this] {
                               finishCookingStep(this, [] { SceneManager::replaceTheScene<DecorateScene>(true, -1); });
                             })));
}
