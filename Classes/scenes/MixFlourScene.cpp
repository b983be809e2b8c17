/*
 * Runs the batter step as a chain of timed actions driven by drag events. Dropped items pass from
 * dragNodeTouchEnded to _addIngredient, which starts a pouring show; the show calls
 * _ingredientDone, whose count brings the second pair of ingredients and then the whisk. Moves of
 * the whisk over the bowl go to _mixBatter, which first carries the whisk in and from then on
 * counts moves until _finishMix hands over to the next scene. bowlReady locks the bowl from a drop
 * until its show is over, and bowlContents holds the pictures of what is inside.
 */
#include "scenes/MixFlourScene.h"

#include <random>

#include "app/AnimationHelp.h"
#include "app/AudioHelp.h"
#include "app/GameDefines.h"
#include "app/GameUIEvent.h"
#include "bridges/Analytics.h"
#include "engine/actions/ActionsEase.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "scenes/CookingStep.h"
#include "scenes/FryPancakeScene.h"
#include "scenes/KitchenStep.h"
#include "ui/ContainerNode.h"
#include "ui/DragNode.h"
#include "ui/GameUILayoutLayer.h"
#include "ui/GuideLayer.h"
#include "ui/KettleNode.h"

using namespace engine;
using kitchen::audio;

namespace {
// Resting places in the design frame.
const Vec2 kBowlAt(210, 430);
const Vec2 kUpperItemAt(530, 580);  // flour bag, then the water jug
const Vec2 kLowerItemAt(530, 300);  // cabbage plate, then the egg
const Vec2 kWhiskAt(550, 360);
// A drop counts when the item lies in the bowl's box grown this much to the right and upwards.
constexpr float kDropMargin = 100.0f;
// The whisk's first move over the bowl brings it into place and shifts the bowl.
constexpr float kBowlShift = 110.0f;
// Every counted move turns the contents a little.
constexpr float kTurnPerMove = 10.0f;
// The bowl pictures fade in this long after the drop.
constexpr float kBowlPictureDelay = 1.5f;
}  // namespace

// --- Set-up --------------------------------------------------------------

bool MixFlourScene::init() {
  if (!ExtensionScene::init()) return false;
  // The path and the step number are set before the first localPath call below.
  _initData();
  const float W = visibleSize.width, H = visibleSize.height;

  setUpCookingStep(this, localPath("bg/bg1.jpg"));
  uiLayout->showNormalLayout(true);
  // The bowl is made at 0.5 s and slides for 0.5 s, so it comes to rest at about 1.0 s, as the
  // first ingredients set off. The hint at 2.0 s can therefore read its resting position.
  runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { _createMixUI(); })));

  runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { _showMixIngredient(0); }),
                             DelayTime::create(1.0f), CallFunc::create([this, W, H] {
                               audio()->playEffect("vo_add_ingredients.mp3");
                               if (bowl) guideLayer->showGuideMove(Vec2(0.7f * W, 0.5f * H), bowl->getPosition(), 0);
                             })));

  audio()->playBackGroundMusic("bg_make.mp3");
  return true;
}

void MixFlourScene::_initData() {
  setExPath("content/make/japanese/");
  sceneStep = kStepMixFlour;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepMixFlour;
}

void MixFlourScene::onEnter() {
  ExtensionScene::onEnter();
  Analytics::getInstance()->sendScreenEvent("yumbo0.0_gorvin_japanese");
}

void MixFlourScene::onExit() { ExtensionScene::onExit(); }

void MixFlourScene::onButtonCallback(ui::Button* button) { ExtensionScene::onButtonCallback(button); }

// The bowl starts half a screen width left of its resting place and glides back by the same
// amount. Its contents are a sibling node, not a child, put at the resting place at once while
// still empty. Code that moves the bowl later has to move bowlContents by the same distance, as
// _bringWhiskIntoBowl does.
void MixFlourScene::_createMixUI() {
  const float W = visibleSize.width;
  bowl = Sprite::create(localPath("make1/bowl.png"));
  // An empty sprite stands in for a missing picture, so the pouring code can read the bowl's
  // position without a null test.
  if (!bowl) bowl = Sprite::create();
  kitchen::placeAt(bowl, kBowlAt.x - W / 2, kBowlAt.y);
  addChildToContentLayer(bowl);
  bowl->runAction(MoveBy::create(0.5f, Vec2(W / 2, 0)));

  bowlContents = Node::create();
  kitchen::placeAt(bowlContents, kBowlAt.x, kBowlAt.y);
  addChildToContentLayer(bowlContents);
}

// --- The ingredients arrive ------------------------------------------------

DragNode* MixFlourScene::_makeIngredient(int tag, const std::string& picture, float x, float y,
                                         bool touchWhileArriving) {
  DragNode* item = _createDrageNode(localPath(picture), touchWhileArriving);
  if (!item) return nullptr;
  item->setTag(tag);
  addChildToContentLayer(item);
  slideInTo(item, Vec2(x, y), visibleSize.width);
  return item;
}

// Both stages use the same two places. Stage 1 starts after two finished pours, by which time the
// flour bag is removed and the cabbage plate has moved off to the right.
void MixFlourScene::_showMixIngredient(int stage) {
  audio()->playEffect("ingredients_fly_in.mp3");
  if (stage == 0) {
    flourBag = _makeIngredient(kFlourTag, "make1/flour.png", kUpperItemAt.x, kUpperItemAt.y, false);
    if (flourBag) flourBag->setUserData(ContainerNode::create(flourBag));

    cabbagePlate = _makeIngredient(kCabbageTag, "make1/plate.png", kLowerItemAt.x, kLowerItemAt.y, true);
    if (cabbagePlate) {
      ContainerNode* plate = ContainerNode::create(cabbagePlate);
      plate->addShadow(localPath("make1/plate_shadow.png"), Vec2::ZERO);
      plate->addFood(localPath("make1/cabbage.png"), "", Vec2::ZERO);
      plate->addFoodShadow(localPath("make1/cabbage_shadow.png"), Vec2::ZERO);
      cabbagePlate->setUserData(plate);
    }
  } else if (stage == 1) {
    egg = _makeIngredient(kEggTag, "make1/egg.png", kLowerItemAt.x, kLowerItemAt.y, true);
    if (egg) {
      KettleNode* shell = KettleNode::create(egg);
      shell->addShadow(localPath("make1/egg_shadow.png"), Vec2::ZERO);
      egg->setUserData(static_cast<ContainerNode*>(shell));
    }
    waterJug = _makeIngredient(kWaterTag, "make1/water.png", kUpperItemAt.x, kUpperItemAt.y, false);
    if (waterJug) {
      waterJug->setActionPoint(Vec2(29, 140));
      KettleNode* jug = KettleNode::create(waterJug);
      jug->addShadow(localPath("make1/water_shadow.png"), Vec2::ZERO);
      jug->addWater(localPath("make1/water1.png"), localPath("make1/water1.png"), Vec2::ZERO);
      // The cast stores the pointer as the base type that attachmentOf hands back; _pourWater
      // casts it down to KettleNode again.
      waterJug->setUserData(static_cast<ContainerNode*>(jug));
    }
  }
}

// --- Picking up, dropping and tapping ----------------------------------------

void MixFlourScene::dragNodeTouchBegin(DragNode* item, Vec2) {
  if (ContainerNode* attachment = kitchen::attachmentOf(item)) attachment->showShadow(false);
  item->setScale(1.0f);
  // Above the pouring pictures, whose z-orders go up to 11. _addIngredient lowers the item to 5
  // once it is accepted.
  item->setLocalZOrder(50);
  if (item != whisk || !whiskInBowl) return;

  // A new stroke in the bowl: the whisk rattles and stays inside the bowl.
  audio()->playLoopEffect("stir.mp3");
  item->setLocalZOrder(5);
  // The three moves add up to zero (0.1 - 0.2 + 0.1 across, 1 - 2 + 1 up), so the rattle does not
  // make the whisk drift however long the stroke lasts.
  item->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.01f, Vec2(0.1f, 1)),
                                                         MoveBy::create(0.01f, Vec2(-0.2f, -2)),
                                                         MoveBy::create(0.01f, Vec2(0.1f, 1)))));
  item->setLimitRect(_stirLimit(190, 250, 200, 0));
  item->setOrgPositionDefault();
  item->setTouchEnabled(true);
}

void MixFlourScene::dragNodeTouchMoved(DragNode* item, Vec2 point) {
  if (item != whisk || !bowl) return;
  // The point is tested against the bowl's box in world coordinates, without the drop margin;
  // moves outside it turn and count nothing.
  if (worldBoundingBox(bowl).containsPoint(point)) _mixBatter();
}

void MixFlourScene::dragNodeTouchEnded(DragNode* item, Vec2) {
  guideLayer->removeGuide();
  audio()->stopLoopEffect();
  // Ends the whisk's rattle, which would otherwise repeat forever.
  item->stopAllActions();
  if (item == whisk) {
    // The end of a stroke: the count stays, the contents stop turning.
    if (bowlContents) {
      bowlContents->stopAllActions();
      bowlContents->setRotation(0);
    }
    return;
  }
  // The box and the item's position are both in the content layer's coordinates. The origin stays
  // put, so a box from x 60 to 360 accepts drops from 60 to 460, but none left of 60.
  Rect box = bowl ? bowl->getBoundingBox() : Rect::ZERO;
  box.size.width += kDropMargin;
  box.size.height += kDropMargin;
  if (bowl && bowlReady && box.containsPoint(item->getPosition())) {
    // Touch goes off and the bowl is locked before the show starts, so this item cannot be dragged
    // out of its own animation and a second item dropped meanwhile goes home instead of pouring
    // over it.
    item->setTouchEnabled(false);
    bowlReady = false;
    _addIngredient(item);
  } else {
    _back(item);
  }
}

// A tap is not a drop: the item goes home without pouring, and for the whisk the contents also
// return to their upright position.
void MixFlourScene::dragNodeClicked(DragNode* item, Vec2) {
  item->stopAllActions();
  if (item == whisk && bowlContents) {
    bowlContents->stopAllActions();
    bowlContents->setRotation(0);
  }
  _back(item);
}

void MixFlourScene::_back(DragNode* item) { kitchen::backHome(item, true); }

// --- Pouring -------------------------------------------------------------

void MixFlourScene::_addIngredient(DragNode* item) {
  const float W = visibleSize.width;
  const Vec2 at = bowl->getPosition();
  item->setLocalZOrder(5);
  // Each ingredient's case has to lead to exactly one _ingredientDone call. Without it the bowl
  // would stay locked; with two, the next stage would come too early.
  switch (item->getTag()) {
    case kFlourTag:
      item->setPosition(at + Vec2(180, 250));
      item->runAction(
          Sequence::create(RotateBy::create(0.5f, -80), CallFunc::create([this, item] { _pourFlour(item); })));
      _showInBowl("make1/bowl_flour.png", Vec2::ZERO, 0);
      break;
    case kCabbageTag:
      item->setPosition(at + Vec2(50, 200));
      // The cabbage takes 0.5 + 1.5 + 0.3 + 0.5 + 1.0 = 3.8 s before it counts. The plate slides
      // out of view but stays a child of the content layer.
      item->runAction(
          Sequence::create(RotateBy::create(0.5f, -30), CallFunc::create([this, item] { _pourCabbage(item); }),
                           DelayTime::create(1.5f), RotateBy::create(0.3f, 30), DelayTime::create(0.5f),
                           MoveBy::create(1.0f, Vec2(W, 0)), CallFunc::create([this] { _ingredientDone(); })));
      _showInBowl("make1/bowl_cabbage.png", Vec2::ZERO, 0);
      break;
    case kEggTag:
      // The egg's drag node goes at once and the member is cleared with it; _pourEgg plays the
      // show on sprites of its own.
      egg = nullptr;
      item->removeFromParent();
      _pourEgg();
      _showInBowl("make1/bowl_egg3_2.png", Vec2(20, 10), 0);
      break;
    case kWaterTag:
      item->setPosition(at + Vec2(100, 250));
      // The jug counts after 0.5 + 2.0 + 0.3 + 0.5 + 1.0 = 4.3 s. It is removed as the last act of
      // its own sequence, since the earlier steps run on it.
      item->runAction(Sequence::create(RotateBy::create(0.5f, -30),
                                       CallFunc::create([this, item] { _pourWater(item); }), DelayTime::create(2.0f),
                                       RotateTo::create(0.3f, 0), DelayTime::create(0.5f),
                                       MoveBy::create(1.0f, Vec2(W, 0)), CallFunc::create([this, item] {
                                         _ingredientDone();
                                         waterJug = nullptr;
                                         item->removeFromParent();
                                       })));
      _showInBowl("make1/bowl_water.png", Vec2::ZERO, 0);
      break;
    default:
      // No show follows an unknown tag, so the lock set by the drop is released here.
      bowlReady = true;
      break;
  }
}

// The picture is added at once but transparent. It starts to show 1.5 s after the call and is full
// at 2.0 s, when the pouring is well under way. Nothing is added when the picture cannot be made
// or the contents node does not exist.
void MixFlourScene::_showInBowl(const std::string& picture, const Vec2& at, int zOrder) {
  Sprite* sprite = Sprite::create(localPath(picture));
  if (!sprite || !bowlContents) return;
  sprite->setPosition(at);
  sprite->setOpacity(0);
  bowlContents->addChild(sprite, zOrder);
  sprite->runAction(Sequence::create(DelayTime::create(kBowlPictureDelay), FadeIn::create(0.5f)));
}

void MixFlourScene::_pourFlour(DragNode* bag) {
  const float W = visibleSize.width;
  audio()->playPourPowderEffect();
  Sprite* back = Sprite::create(localPath("make1/flour2_2.png"));
  Sprite* front = Sprite::create(localPath("make1/flour2_1.png"));
  if (!back) back = Sprite::create();
  if (!front) front = Sprite::create();
  back->setPosition(bag->getPosition());
  front->setPosition(bag->getPosition());
  // Z-orders 8, 10 and 11 put the powder between the two bag pictures, so it seems to come out of
  // the bag.
  back->setLocalZOrder(8);
  front->setLocalZOrder(11);
  addChildToContentLayer(back);
  addChildToContentLayer(front);
  if (ParticleSystem* flour = ParticleSystem::create("particle/flour.plist")) {
    flour->setPosition(contentLayer->convertToNodeSpace(back->convertToWorldSpace(Vec2(30, 98))));
    flour->setLocalZOrder(10);
    addChildToContentLayer(flour);
  }
  // The two pictures have taken over the bag's position by now, so the bag can go; nothing below
  // may use it.
  flourBag = nullptr;
  bag->removeFromParent();

  // Squash, hold, straighten up, turn back and slide out: 0.5 + 1.5 + 0.5 + 0.3 + 0.5 + 1.0 = 4.3
  // s, whatever the turn. The equal length lets one callback, on the back picture, count the flour
  // and remove both sprites.
  auto pour = [W](float turn) {
    return Sequence::create(ScaleTo::create(0.5f, 1.1f, 0.9f), DelayTime::create(1.5f), ScaleTo::create(0.5f, 1.0f),
                            RotateBy::create(0.3f, turn), DelayTime::create(0.5f), MoveBy::create(1.0f, Vec2(W, 0)));
  };
  front->runAction(pour(100));
  back->runAction(Sequence::create(pour(80), CallFunc::create([this, back, front] {
                                     _ingredientDone();
                                     front->removeFromParent();
                                     back->removeFromParent();
                                   })));
}

void MixFlourScene::_pourCabbage(DragNode* plate) {
  audio()->playEffect("pour.mp3");
  if (ContainerNode* attachment = kitchen::attachmentOf(plate)) attachment->pourFood(true);
  // Eight pieces use four pictures twice and leave one after another. Piece 5 shows cabbage_2,
  // starts at 5 * 0.2 + 0.01 = 1.01 s, and falls for 0.5 s from a rotation of 100 degrees. The
  // last one starts at 1.41 s, just before the plate tilts back at 1.5 s.
  for (int i = 0; i < 8; ++i) {
    Sprite* piece = Sprite::create(localPath("make1/cabbage_" + std::to_string(i % 4 + 1) + ".png"));
    if (!piece) continue;
    piece->setPosition(plate->getPosition());
    piece->setRotation(20.0f * i);
    piece->setLocalZOrder(10);
    addChildToContentLayer(piece);
    piece->runAction(
        Sequence::create(DelayTime::create(0.2f * i + 0.01f),
                         Spawn::create(MoveBy::create(0.5f, Vec2(-50, -100)), RotateBy::create(0.5f, 10.0f * (i + 1))),
                         RemoveSelf::create()));
  }
}

void MixFlourScene::_pourEgg() {
  const Vec2 at = bowl->getPosition();
  Sprite* shell = Sprite::create(localPath("make1/egg1.png"));
  if (!shell) shell = Sprite::create();
  shell->setPosition(at + Vec2(50, 200));
  addChildToContentLayer(shell);
  audio()->playAddEggEffect();
  shell->runAction(Sequence::create(
      AnimationHelp::createAnimate(localPath("make1/egg"), 1, 2, false, true, 0.2f, 1),
      CallFunc::create([this, shell, at] {
        if (Sprite* yolk = Sprite::create(localPath("make1/egg3.png"))) {
          yolk->setPosition(at + Vec2(50, 100));
          yolk->setLocalZOrder(6);
          addChildToContentLayer(yolk);
          yolk->runAction(Sequence::create(DelayTime::create(1.0f), RemoveSelf::create()));
        }
        // Hidden, not removed: the remaining steps of this sequence still run on the shell, and
        // they put the egg into the bowl and count it.
        shell->setVisible(false);
      }),
      DelayTime::create(1.0f), CallFunc::create([this, at] {
        Sprite* inBowl = Sprite::create(localPath("make1/bowl_egg3_1.png"));
        if (!inBowl) inBowl = Sprite::create();
        inBowl->setPosition(at + Vec2(20, 30));
        inBowl->setLocalZOrder(6);
        addChildToContentLayer(inBowl);
        inBowl->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { _ingredientDone(); }),
                                           RemoveSelf::create()));
      }),
      RemoveSelf::create()));
}

void MixFlourScene::_pourWater(DragNode* jug) {
  audio()->playPourMilkEffect();
  // The stream starts at the action point set on the jug when it was made, converted after the
  // tilt so that it matches the tipped spout.
  const Vec2 mouth = contentLayer->convertToNodeSpace(jug->getWorldSpaceActionPoint());
  const char* streams[][2] = {{"particle/water2.plist", "waterstream"}, {"particle/water.plist", "waterdrop"}};
  for (auto& stream : streams) {
    if (ParticleSystem* water = ParticleSystem::create(stream[0])) {
      water->setPosition(mouth);
      water->setLocalZOrder(6);
      water->setName(stream[1]);
      addChildToContentLayer(water);
    }
  }
  // The downcast holds because only the water case leads here, and that item was given a
  // KettleNode.
  if (auto* kettle = static_cast<KettleNode*>(kitchen::attachmentOf(jug))) kettle->pourWater();
  _showInBowl("bowl_flour2.png", Vec2::ZERO, 1);
}

// The count ignores which ingredient was poured, so the order within a pair is free: cabbage gives
// 1, flour gives 2 and calls in the egg and the water. The fourth calls in the whisk.
void MixFlourScene::_ingredientDone() {
  ++addedCount;
  if (addedCount == 2) _finishAdd(0);
  if (addedCount == 4) _finishAdd(1);
  bowlReady = true;
}

void MixFlourScene::_finishAdd(int stage) {
  if (stage == 0) {
    _showMixIngredient(1);
  } else if (stage >= 1 && stage <= 3) {
    _showWhisk();
  }
}

// --- Stirring ------------------------------------------------------------

void MixFlourScene::_showWhisk() {
  audio()->playEffect("vo_mix_ingredients.mp3");
  // Until the first move over the bowl the whisk behaves as a plain item; this flag separates the
  // two phases.
  whiskInBowl = false;
  whisk = _createDrageNode(localPath("make1/agitator1.png"), false);
  if (!whisk) return;
  whisk->setTag(kWhiskTag);
  whisk->setActionPoint(Vec2(45, 60));
  whisk->setLocalZOrder(10);
  // Starts one screen width right of its place and slides back by the same width.
  kitchen::placeAt(whisk, kWhiskAt.x + visibleSize.width, kWhiskAt.y);
  addChildToContentLayer(whisk);
  kitchen::slideIn(whisk, Vec2(-visibleSize.width, 0), 1.0f, 0.5f, true);
}

// Reads the bowl's box at the time of the call, so a limit taken before the bowl shifts is out of
// date afterwards. For a box at (60, 300) sized 300 by 260, the arguments 190, 250, 200, 0 give
// origin (250, 550), width 100 and height 0.4 * 260 = 104.
Rect MixFlourScene::_stirLimit(float dx, float dy, float shrinkWidth, float heightLess) const {
  Rect box = bowl->getBoundingBox();
  return Rect(box.origin.x + dx, box.origin.y + dy, box.size.width - shrinkWidth, box.size.height * 0.4f - heightLess);
}

void MixFlourScene::_mixBatter() {
  if (!bowlContents) return;
  bowlContents->setRotation(bowlContents->getRotation() + kTurnPerMove);
  // The move that brings the whisk in is not counted as stirring.
  if (!whiskInBowl) {
    _bringWhiskIntoBowl();
    return;
  }
  ++stirMoves;
  // Pictures change at moves 60, 120 and so on; move 420 gives n = 7, the last picture, and falls
  // through to the ending below. Lifting the whisk between strokes loses no progress, since
  // stirMoves is kept.
  if (stirMoves % kMovesPerPicture != 0) return;
  const int n = stirMoves / kMovesPerPicture;
  if (n > kBatterPictures) return;
  _showBatterPicture(n);
  if (n < kBatterPictures) return;

  // The batter is done.
  bowlContents->stopAllActions();
  // The whisk gets back the look it arrived with before _finishMix sends it away.
  if (Sprite* still = Sprite::create(localPath("make1/agitator1.png"))) whisk->setDragSprite(still);
  whisk->setRotation(-145);
  _finishMix();
  stirMoves = 0;
  audio()->stopLoopEffect();
}

void MixFlourScene::_bringWhiskIntoBowl() {
  const float W = visibleSize.width, H = visibleSize.height;
  // Set first, so that the next move is counted instead of shifting the bowl a second time.
  whiskInBowl = true;
  audio()->playLoopEffect("stir.mp3");
  if (Sprite* stirring = Sprite::create(localPath("make1/agitator2.png"))) whisk->setDragSprite(stirring);
  whisk->setLocalZOrder(5);
  whisk->setRotation(0);
  whisk->setLimitRect(_stirLimit(230, 290, 280, 40));
  whisk->setOrgPositionDefault();
  whisk->setTouchEnabled(false);
  whisk->setPosition(bowl->getPosition() + Vec2(200, 100));
  whisk->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(W / 2, H / 2 + 100)), CallFunc::create([this] {
                                      // The bowl's shift also takes 0.5 s, so the stirring area is
                                      // worked out again here from its new place, and touch comes
                                      // back with it.
                                      whisk->setLimitRect(_stirLimit(190, 250, 200, 0));
                                      whisk->setTouchEnabled(true);
                                    })));
  // Bowl and contents are separate nodes and must make the same move, or the batter would lie
  // beside the bowl.
  bowl->runAction(MoveBy::create(0.5f, Vec2(kBowlShift, 0)));
  bowlContents->runAction(MoveBy::create(0.5f, Vec2(kBowlShift, 0)));
}

// Clearing first removes the ingredient pictures at n = 1 and the previous batter afterwards, so
// one picture at most is in the bowl.
void MixFlourScene::_showBatterPicture(int n) {
  bowlContents->removeAllChildren();
  if (Sprite* batter = Sprite::create(localPath("make1/stir" + std::to_string(n) + ".png")))
    bowlContents->addChild(batter);
}

void MixFlourScene::_finishMix() {
  _removeWhisk();
  finishCookingStep(this, [] { SceneManager::replaceTheScene<FryPancakeScene>(true, -1); });
}

void MixFlourScene::_removeWhisk() {
  // The local copy keeps the callback tied to this whisk; the member is cleared only if it still
  // points to the same node 1.5 s later.
  DragNode* leaving = whisk;
  leaving->setTouchEnabled(false);
  leaving->runAction(Sequence::create(DelayTime::create(0.5f),
                                      EaseBackOut::create(MoveBy::create(1.0f, Vec2(visibleSize.width, 0))),
                                      CallFunc::create([this, leaving] {
                                        if (whisk == leaving) whisk = nullptr;
                                        leaving->removeFromParent();
                                      })));
}

void MixFlourScene::_playEffectNice(float) {
  static int calls = 0;
  if (++calls != 6) return;
  static std::mt19937 draw{std::random_device{}()};
  // The draw gives 0 to 99, and 0 to 50 choose the first sound: 51 cases in 100.
  audio()->playEffect(draw() % 100 < 51 ? "fantastic.mp3" : "nice.mp3");
}
