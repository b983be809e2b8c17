/*
 * Moves buns through three collections by drops and counts knife strokes in between. A bun from
 * breads enters boardBreads in _dropUncut, is cut by _startCut and _finishCut, and passes to
 * servedBreads in _dropCut; the third one there calls _finishStep. itemState (0 uncut, 1 cut)
 * picks a bun's picture and the drop rule, while currentBread names the bun that strokes count
 * for. At most one bun is on the board, and touches are switched off and on so that a bun or the
 * knife cannot be taken at the wrong moment.
 */
#include "scenes/CutBreadScene.h"

#include <algorithm>

#include "app/AudioHelp.h"
#include "app/GameDefines.h"
#include "app/GameUIEvent.h"
#include "app/RWVisibleRect.h"
#include "engine/actions/Actions.h"
#include "scenes/GrillBreadScene.h"
#include "scenes/CookingStep.h"
#include "ui/DragNode.h"
#include "ui/GameUILayoutLayer.h"
#include "ui/GuideLayer.h"

using namespace engine;

namespace {
// Buns stack downwards from their first place: 730, 690 and 650 on either plate, with the steps of
// -40 below.
const Vec2 kLeftPlatePlace(170, 680);
const Vec2 kFirstBreadPlace(170, 730);
constexpr float kBreadStepY = -40;
const Vec2 kBoardPlace(320, 380);
const Vec2 kKnifePlace(600, 470);
const Vec2 kKnifeActionPoint(20, 164);
const Vec2 kNapkinStart(600, 770);
const Vec2 kRightPlatePlace(480, 680);
const Vec2 kFirstServedPlace(480, 730);
constexpr float kServedStepY = -40;
constexpr float kRestingScale = 0.5f;
constexpr float kMoveSeconds = 0.5f;
constexpr float kCutSeconds = 2.0f;
constexpr float kOpeningDelay = 1.0f;
constexpr float kServeHintDelay = 0.5f;
// Opacity gained with each cut: 90, 180, then 270 limited to 255.
constexpr int kCrumbsPerCut = 90;
constexpr int kHeldZOrder = 20, kOnBoardZOrder = 5, kCutBreadZOrder = 2, kCuttingKnifeZOrder = 5,
              kOverlayZOrder = 15;

const char* kUncut = "make2/bread_1.png";
const char* kUncutLifted = "make2/bread1_1.png";
const char* kCut = "make2/bread_2.png";
const char* kCutLifted = "make2/bread2_1.png";

AudioHelp* audio() { return SingleTon<AudioHelp>::getInstance(); }



// Items are told apart by the name given at creation, so a new draggable needs a name of its own.
bool isBread(const Node* n) { return n && n->getName() == "bread"; }
bool isKnife(const Node* n) { return n && n->getName() == "knife"; }
}  // namespace

CutBreadScene::~CutBreadScene() {
  // Only the lists of pointers are emptied; the buns themselves are children of contentLayer.
  breads.clear();
  servedBreads.clear();
  boardBreads.clear();
}

void CutBreadScene::_initData() {
  setExPath("content/make/normal/");
  sceneStep = kStepCutBread;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepCutBread;
}

// --- Set-up --------------------------------------------------------------------

bool CutBreadScene::init() {
  if (!ExtensionScene::init()) return false;
  _initData();
  setUpCookingStep(this, "content/make/bg/bg1.jpg");
  _showPlate();
  // One second is longer than the 0.5 s slide-in, so the hint reads the plate's resting position
  // and not one off screen.
  runAction(Sequence::create(DelayTime::create(kOpeningDelay), CallFunc::create([this] {
                               audio()->playEffect("vo_cut_bread.mp3");
                               guideLayer->showGuideMove(leftPlate->getPosition(), board->getPosition(), 0);
                             })));
  // The music of the grilling step goes on.
  if (uiLayout) uiLayout->showNormalLayout(true);
  return true;
}

void CutBreadScene::_showPlate() {
  const float W = visibleSize.width;
  leftPlate = spriteOf(localPath("make2/plate.png"));
  contentLayer->addChild(leftPlate);
  slideInTo(leftPlate, kLeftPlatePlace, -W);
  for (int i = 0; i < kBreadCount; ++i) {
    DragNode* bread = _createDrageNode(localPath(kUncut), true);
    if (!bread) continue;
    contentLayer->addChild(bread, i);
    // The tag is the bun's index: it serves as key in boardBreads and is passed to back() on the
    // way home.
    bread->setTag(i);
    bread->itemState = 0;
    bread->setName("bread");
    breads.push_back(bread);
    bread->setScale(kRestingScale);
    slideInTo(bread, kFirstBreadPlace + Vec2(0, i * kBreadStepY), -W);
  }
  board = spriteOf(localPath("make2/cutting_board.png"));
  RWVisibleRect::setPositionAdapted(board, kBoardPlace.x, kBoardPlace.y, kBorderNone, kBorderNone);
  contentLayer->addChild(board);
  crumbs = spriteOf(localPath("make2/bread_crumbs.png"));
  crumbs->setPosition(board->getPosition());
  // The crumbs lie on the board from the start, invisible, and _startCut raises their opacity.
  crumbs->setOpacity(0);
  contentLayer->addChild(crumbs);
}

// The knife and its napkin come in with the first bun on the board.
void CutBreadScene::_showKnife() {
  // A second call does nothing, so the knife keeps its place and its touch state.
  if (knife) return;
  const float W = visibleSize.width;
  napkin = spriteOf(localPath("make2/napkin.png"));
  RWVisibleRect::setPositionAdapted(napkin, kNapkinStart.x + W, kNapkinStart.y, kBorderNone, kBorderNone);
  contentLayer->addChild(napkin);
  // Besides coming in by one width the napkin drops by 300 (470 - 770), which brings it under the
  // knife's resting place.
  napkin->runAction(MoveBy::create(kMoveSeconds, Vec2(-W, kKnifePlace.y - kNapkinStart.y)));

  knife = _createDrageNode(localPath("make2/knife.png"), true);
  if (!knife) return;
  knife->setName("knife");
  knife->setActionPoint(kKnifeActionPoint);
  contentLayer->addChild(knife, 1);
  Sprite* shadow = spriteOf(localPath("make2/knife_shadow.png"));
  shadow->setName("shadow");
  // Under the blade, a little down and to the right.
  shadow->setPosition(kKnifeActionPoint + Vec2(110, -14));
  knife->addChild(shadow, -1);
  slideInTo(knife, kKnifePlace, W);
}

void CutBreadScene::_showPlateRight() {
  if (rightPlate) return;
  rightPlate = spriteOf(localPath("make2/plate.png"));
  contentLayer->addChild(rightPlate);
  slideInTo(rightPlate, kRightPlatePlace, visibleSize.width);
}

// --- Lifted and resting looks ----------------------------------------------------

void CutBreadScene::_hideShadow(DragNode* item) {
  if (isKnife(item)) {
    if (Node* shadow = item->getChildByName("shadow")) shadow->setVisible(false);
  } else if (isBread(item)) {
    // Buns have separate pictures for lifted and resting, cut and uncut, so the whole picture is
    // swapped where the knife just hides a child.
    item->setDragSprite(spriteOf(localPath(item->itemState ? kCutLifted : kUncutLifted)));
  }
}

void CutBreadScene::_showShadow(DragNode* item) {
  if (isKnife(item)) {
    if (Node* shadow = item->getChildByName("shadow")) shadow->setVisible(true);
  } else if (isBread(item)) {
    item->setDragSprite(spriteOf(localPath(item->itemState ? kCut : kUncut)));
  }
}

// --- Touches ---------------------------------------------------------------------

void CutBreadScene::dragNodeTouchBegin(DragNode* item, Vec2) {
  // A move or shrink still running would go on pulling the item from under the finger.
  item->stopAllActions();
  item->setLocalZOrder(kHeldZOrder);
  // Buns rest at half size and are carried at full size, which is also the size that the drop
  // tests work with.
  item->setScale(1);
  _hideShadow(item);
}

void CutBreadScene::dragNodeTouchMoved(DragNode* item, Vec2) {
  // Strokes count only for the knife and only over an uncut current bun; once _startCut sets
  // itemState to 1 further moves are ignored.
  if (!isKnife(item) || !currentBread || currentBread->itemState != 0) return;
  if (!worldPictureBox(currentBread).containsPoint(knife->getWorldSpaceActionPoint())) return;
  // Every move event with the knife's action point inside the bun's picture counts, whatever its
  // length. Strokes need not be in a row: leaving the bun does not reset the count.
  ++cutMoveCount;
  if (cutMoveCount % kMovesPerCut == 0) _startCut(currentBread);
  guideLayer->removeGuide();
}

void CutBreadScene::dragNodeTouchEnded(DragNode* item, Vec2) {
  // The knife stays where it is let go.
  if (!isBread(item)) return;
  guideLayer->removeGuide();
  if (item->itemState == 0)
    _dropUncut(item);
  else
    _dropCut(item);
}

void CutBreadScene::_dropUncut(DragNode* bread) {
  // A bun that misses the board, or comes while another one is there, goes back to the plate and
  // shrinks again.
  if (!worldPictureBox(bread).intersectsRect(worldBoundingBox(board)) || !boardBreads.empty()) {
    _sendHome(bread);
    bread->runAction(ScaleTo::create(kMoveSeconds, kRestingScale));
    return;
  }
  audio()->playEffect("fall.mp3");
  boardBreads[bread->getTag()] = bread;
  // No touch from here until _finishCut has run: the bun must lie still under the knife.
  bread->setTouchEnabled(false);
  _showShadow(bread);
  bread->runAction(Sequence::create(MoveTo::create(kMoveSeconds, board->getPosition()), CallFunc::create([this, bread] {
                                      // From now on the board is the bun's home, so a cut bun
                                      // dropped beside the right plate returns here and not to the
                                      // left plate.
                                      bread->setOrgPositionDefault();
                                      guideLayer->showGuide(localPath("make2/bread_marking.png"), board->getPosition(), 0);
                                      bread->setLocalZOrder(kOnBoardZOrder);
                                    })));
  if (servedBreads.empty()) _showKnife();
  // This opens the bun to the strokes counted in dragNodeTouchMoved.
  currentBread = bread;
}

void CutBreadScene::_dropCut(DragNode* bread) {
  // Bun and plate are both children of contentLayer, so position and box compare without a change
  // of coordinates.
  if (!rightPlate || !rightPlate->getBoundingBox().containsPoint(bread->getPosition())) {
    _sendHome(bread);  // back onto the board, at full size
    return;
  }
  audio()->playEffect("fall.mp3");
  // The count is taken before the bun is added: the first gets n = 0 and y 730, the second n = 1
  // and y 690.
  const int n = static_cast<int>(servedBreads.size());
  bread->setTouchEnabled(false);
  bread->setScale(kRestingScale);
  const Vec2 place = RWVisibleRect::getPositionAdapted(
      kFirstServedPlace + Vec2(0, (n % kBreadCount) * kServedStepY), kBorderNone, kBorderNone);
  bread->runAction(Sequence::create(MoveTo::create(kMoveSeconds, place),
                                    CallFunc::create([this, bread] { _showShadow(bread); })));
  // Clearing the entry frees the board; while it stays, _dropUncut turns the next bun away.
  boardBreads.erase(bread->getTag());
  servedBreads.push_back(bread);
  currentBread = nullptr;
  // _startCut locked the knife, and it stays locked until the cut bun is served.
  if (knife) knife->setTouchEnabled(true);
  if (static_cast<int>(servedBreads.size()) >= kBreadCount) _finishStep();
}

// Home (its plate place, or the board once it lies there) without touch on the way.
void CutBreadScene::_sendHome(DragNode* bread) {
  bread->setTouchEnabled(false);
  // The picture changes and touch returns in the callback, once the bun has arrived, so it cannot
  // be caught halfway.
  bread->back(bread->getTag(), [this, bread] {
    _showShadow(bread);
    bread->setTouchEnabled(true);
  });
}

// --- The cut ---------------------------------------------------------------------

void CutBreadScene::_startCut(DragNode* bread) {
  // Set first: it ends the stroke count, and the looks and drops from here on treat the bun as
  // cut.
  bread->itemState = 1;
  cutMoveCount = 0;
  audio()->playEffect("cut.mp3");
  knife->setTouchEnabled(false);
  const float width = bread->getContentSize().width;
  // The knife starts 0.8 widths right of the bun's middle and ends 0.2 left of it: for a bun 200
  // wide, from +160 to -40.
  knife->setPosition(bread->getPosition() + Vec2(0.8f * width, -50));
  // The sum is made as int and limited before the cast. The third cut gives 180 + 90 = 270, which
  // would wrap to 14 in eight bits and nearly hide the crumbs.
  crumbs->setOpacity(static_cast<uint8_t>(std::min(255, crumbs->getOpacity() + kCrumbsPerCut)));
  Sprite* overlay = spriteOf(localPath("make2/bread1_2.png"));
  overlay->setPosition(bread->getPosition());
  contentLayer->addChild(overlay, kOverlayZOrder);
  // The knife passes between the bun and its front lip.
  bread->setLocalZOrder(kCutBreadZOrder);
  knife->setLocalZOrder(kCuttingKnifeZOrder);
  knife->stopAllActions();
  knife->runAction(Sequence::create(MoveBy::create(kCutSeconds, Vec2(-width, 0)), CallFunc::create([this, overlay, bread] {
                                      overlay->removeFromParent();
                                      bread->setDragSprite(spriteOf(localPath(kCut)));
                                      _finishCut(bread);
                                    })));
}

void CutBreadScene::_finishCut(DragNode* bread) {
  // The plate takes 0.5 s to slide in, the same as the wait below, so the hint can point at its
  // resting place.
  _showPlateRight();
  knife->back(1, [this] { _showShadow(knife); });
  runAction(Sequence::create(DelayTime::create(kServeHintDelay), CallFunc::create([this, bread] {
                               if (servedBreads.empty() && rightPlate)
                                 guideLayer->showGuideMove(bread->getPosition(), rightPlate->getPosition(), 0);
                               // The cut bun can be taken from here on; the move hint is given for
                               // the first one only.
                               bread->setTouchEnabled(true);
                             })));
}

void CutBreadScene::_finishStep() {
  finishCookingStep(this, [] { SceneManager::replaceTheScene<GrillBreadScene>(true, -1); });
}
