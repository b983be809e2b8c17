/*
 * Builds the plain snack, then runs on callbacks: a pick on the strip enters onTypeCallback, which
 * sets decTypeName, locks or frees the placed frames and refills the item list, and a pick in that
 * list enters onDecorationCallback, which branches on decTypeName to a placing method. The food
 * hangs in the DecorateManager holder, with three clipping masks for toppings, "others" and sauce,
 * while the sauce bottle and the lists live in uiLayer. The scene keeps plain pointers into both,
 * so whatever removes a node must also clear or replace its pointer. Entries, exits and delays are
 * timed actions, and several pointer checks exist because of them.
 */
#include "scenes/DecorateScene.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <chrono>
#include <cinttypes>
#include <algorithm>
#include <cstdio>
#include <random>

#include "app/AudioHelp.h"
#include "app/ConfigManager.h"
#include "app/GameDataManager.h"
#include "app/GameDefines.h"
#include "app/GameUIEvent.h"
#include "app/RWVisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ActionsEase.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "scenes/DecTypeScrollView.h"
#include "scenes/DecorateManager.h"
#include "scenes/DecorationUtil.h"
#include "scenes/ItemScrollView.h"
#include "scenes/MakeEatLayer.h"
#include "scenes/ShareScene.h"
#include "ui/GameUILayoutLayer.h"
#include "ui/GuideLayer.h"
#include "ui/TouchLayer.h"

using namespace engine;
using Type = DecorationLayerType;

namespace {

// --- Set-up ---
const char* const kResourceFolder = "content/make/";
const char* const kMusic = "bg_make.mp3";
const char* const kWelcomeVoice = "vo_decorate.mp3";
// The plain snack, all centred on one design point.
const Vec2 kFoodCentre(320, 500);
// The sausage sits 5 points below the shared centre.
const Vec2 kSausageOffset(0, -5);
constexpr float kMaskAlphaThreshold = 0.5f;
// The strip: its size, where it rests and its entry.
constexpr float kStripHeight = 200;
constexpr float kStripBottom = 170;
constexpr float kStripMargin = 15;
constexpr float kStripEntryDelay = 1.5f;
constexpr float kStripSlideSeconds = 0.5f;
constexpr float kStripSelectDelay = 0.5f;
// The voice, then the next and reset buttons.
constexpr float kVoiceDelay = 0.5f;
// Counted from the start of the voice, so the buttons appear 1.5 seconds after init.
constexpr float kButtonsDelay = 1.0f;
constexpr int kGuideZ = 20;
// A tap on the bar locks the bar for this long.
constexpr float kButtonGuardSeconds = 1.0f;
// After a reset the first category comes back, and next works again.
constexpr float kResetSelectDelay = 1.0f;
// Back to the category list: the list goes up and away, the strip dips and
// comes back with the categories.
constexpr float kListAway = 450;
constexpr float kStripBackSeconds = 1.0f;
// The strip coming back after the list was closed.
constexpr float kStripOkDelay = 1.0f;
constexpr float kStripOkSeconds = 1.0f;
// The finished food shown off: raised, tilted back.
constexpr float kDisplaySeconds = 1.0f;
constexpr float kDisplayTilt = -40;
// The picture of the food.
const Size kSaveSize(340, 550);
constexpr float kSaveExtraHeight = 200;
constexpr float kSaveRaise = 50;

// --- Categories and items ---
const char* const kCategoryIcons = "content/category/icon/";
const char* const kCategoryRoot = "content/category/";
const char* const kListBackground = "content/category/icon/dec_frame.png";
const char* const kListCellBox = "content/category/icon/box.png";
const Size kListSize(660, 150);
constexpr float kListBottom = 80;
constexpr float kListMargin = 10;
const char* const kBurst = "particle/dec.plist";
const char* const kPlacedSound = "decoration_texture.mp3";
// Sauce: the brush, the bottle, where it rests and how it comes in.
const char* const kSauceBrushFolder = "content/category/sauce/sauce1/";
const char* const kSauceBottleFolder = "content/category/sauce/sauce2/";
const Vec2 kBottleRest(380, 500);
constexpr float kBottleScale = 0.8f;
constexpr float kBottleSlideSeconds = 0.5f;
constexpr float kBottleTurn = -160;
constexpr int kSauceZ = 2;
// Side dishes stand on their own plate, left of the snack and above it.
const char* const kSideDishPlate = "content/category/sidedish/plate.png";
const Vec2 kSideDishFoot(200, 640);
constexpr float kSideDishPlateRaise = 90;
// Boxes replace the plate.
const Vec2 kBoxCentre(319, 496);
// Frames: room around the item, the bun's rectangle for a frame's centre,
// the zoomable toppings' band above the bun.
constexpr float kFramePadding = 50;
// Measured from the mask's centre, these span x from -285 to 284 and y from -98 to 98.
constexpr float kBunHalfWidth = 285;
constexpr float kBunWidth = 569;
constexpr float kBunHalfHeight = 98;
constexpr float kBunHeight = 196;
// Shares of an item's height taken off the band it may move in. A smaller share leaves more room
// at the top: an item 60 high may rise to y 86 with 0.7 and to y 80 with 0.8.
constexpr float kOthersHeightShare = 0.7f;
constexpr float kToppingHeightShare = 0.8f;
constexpr float kZoomableBottom = 90;
constexpr float kZoomableTopMargin = 300;
const Vec2 kOthersStart(0, 40);
// New toppings start somewhere between x 260 and 400 (design), just below
// the top of their limit.
constexpr float kToppingSpreadLeft = 260;
constexpr float kToppingSpreadStep = 10;
constexpr unsigned kToppingSpreadSteps = 15;
constexpr float kToppingBelowTop = 8;
// The tap scatter keeps clear of the screen's right-hand strip.
constexpr float kScatterRightMargin = 100;
// Ten steps of 20 degrees give turns from 0 to 180.
constexpr int kScatterTurns = 10;
constexpr float kScatterTurnStep = 20;

// Exact, case-sensitive match; an empty list matches nothing.
bool oneOf(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (name == n) return true;
  }
  return false;
}

// The generator is seeded once, on the first call, and shared by later calls. Callers reduce the
// result with a modulo.
uint32_t randomNumber() {
  static std::mt19937 generator{std::random_device{}()};
  return generator();
}

// The folder must end in a slash, since none is added here.
std::string numberedPicture(const std::string& folder, int number) { return folder + std::to_string(number) + ".png"; }

}  // namespace

// ===== Set-up ==============================================================

bool DecorateScene::init() {
  // _initData comes before the first localPath call because it sets the resource folder.
  if (!ExtensionScene::init()) return false;
  _initData();

  background = Sprite::create(localPath("bg/bg3.jpg"));
  if (background) {
    background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    bgLayer->addChild(background);
  }

  foodLayer = Layer::create();
  contentLayer->addChild(foodLayer, 5);

  typeScrollView = DecTypeScrollView::createWithSize(Size(visibleSize.width, kStripHeight));
  uiLayer->addChild(typeScrollView);
  // Connected before _initDefaultDecorate loads the categories into the strip.
  typeScrollView->typeCallback = [this](int index, DecorateTypeConfigData record, bool load) {
    onTypeCallback(index, record, load);
  };
  typeScrollView->iconPrefix = kCategoryIcons;
  typeScrollView->setSingleAsset(true);
  typeScrollView->setMargin(kStripMargin);
  typeScrollView->setDirection(DecTypeScrollView::Horizontal);
  // Left edge one screen to the right of the screen's left edge: off screen.
  RWVisibleRect::setPositionAdapted(typeScrollView, (640 - visibleSize.width) / 2 + visibleSize.width, kStripBottom,
                                    kBorderNone, kBorderBottom);
  typeScrollView->setSelectedAnimate(false);

  // Needs foodLayer as the holder's parent and the strip to load categories into, so both are
  // created above.
  _initDefaultDecorate();
  _startStripEntry();

  touchLayer = TouchLayer::create();
  uiLayer->addChild(touchLayer);
  touchLayer->touchBeganCallback = [this](Touch* t, Event* e) { TouchBegan(t, e); };
  touchLayer->touchMovedCallback = [this](Touch* t, Event* e) { TouchMoved(t, e); };
  touchLayer->touchEndedCallback = [this](Touch* t, Event* e) { TouchEnded(t, e); };

  // onTypeCallback uses guideLayer without a null check. The strip's own first pick comes 2.5
  // seconds after init, by which time the layer exists.
  guideLayer = GuideLayer::create();
  uiLayer->addChild(guideLayer, kGuideZ);

  _startButtonsEntry();
  SingleTon<GameDataManager>::getInstance()->decorateSubMode = 0;
  uiLayout->showNormalLayout(true);
  saveSize = kSaveSize;
  sceneStep = kStepDecorate;
  return true;
}

// Clears the voice flags for a new scene. _reset does not come through here, so starting again
// does not replay the category voices.
void DecorateScene::_initData() {
  setExPath(kResourceFolder);
  sceneStep = kStepDecorate;
  SingleTon<GameUIEvent>::getInstance()->currentStep = kStepDecorate;
  cheeseVoicePlayed = sideDishVoicePlayed = vegetableVoicePlayed = sauceVoicePlayed = false;
}

// Entering also happens when a scene pushed over this one is popped, so the music is started again
// then, which init would not do.
void DecorateScene::onEnter() {
  ExtensionScene::onEnter();
  SingleTon<AudioHelp>::getInstance()->playBackGroundMusic(kMusic);
}

// Places a mask on the food's centre, so positions inside it count from the middle of the bun: a
// child at (0, 40) sits 40 above that middle. The holder receives the mask as eatable food, and
// the caller keeps the returned pointer for adding children.
ClippingNode* DecorateScene::_addMask(const std::string& stencil, int z) {
  ClippingNode* mask = ClippingNode::create(Sprite::create(localPath(stencil)));
  DecorateManager::getInstance()->addDecoration(mask, Type::FoodEatable, "",
                                                RWVisibleRect::getPositionAdapted(kFoodCentre, kBorderNone, kBorderNone),
                                                z);
  // Children show only where the stencil picture is more than half opaque; its soft edges would
  // otherwise count as opening.
  mask->setAlphaThreshold(kMaskAlphaThreshold);
  return mask;
}

// Called from init and again from _reset. It assigns plate, breadTop and the masks anew, which is
// why _reset need not clear the first two.
void DecorateScene::_initDefaultDecorate() {
  DecorateManager* holder = DecorateManager::getInstance();
  holder->initWithParent(foodLayer, DecorateManager::kModeFood);
  const Vec2 centre = RWVisibleRect::getPositionAdapted(kFoodCentre, kBorderNone, kBorderNone);

  plate = Sprite::create(localPath("dec/plate.png"));
  holder->addDecoration(plate, Type::FoodUneatable, "", centre, 0);
  holder->addDecoration(Sprite::create(localPath("dec/bread_down.png")), Type::FoodEatable, "", centre, 0);
  holder->addDecoration(Sprite::create(localPath("dec/bread_sausage.png")), Type::FoodEatable, "",
                        centre + kSausageOffset, 3);
  breadTop = Sprite::create(localPath("dec/bread_on.png"));
  holder->addDecoration(breadTop, Type::FoodEatable, "", centre, 5);
  // Bottom to top on the eatable layer: bun bottom, toppings, sausage,
  // "others", bun top, sauce.
  if (!toppingClip) toppingClip = _addMask("dec/mask.png", 0);
  othersClip = _addMask("dec/mask.png", 4);
  sauceClip = _addMask("dec/bread_mask.png", 6);

  typeScrollView->loadType(SingleTon<ConfigManager>::getInstance()->getDecorateType("normal"));
}

// The strip waits 1.5 seconds, slides one screen width to the left in 0.5, rests 0.5 and then
// selects the first category, 2.5 seconds after the start. The slide is relative, so it ends in
// the right place only from the off-screen position that init sets.
void DecorateScene::_startStripEntry() {
  typeScrollView->runAction(Sequence::create(DelayTime::create(kStripEntryDelay),
                                             MoveBy::create(kStripSlideSeconds, Vec2(-visibleSize.width, 0)),
                                             DelayTime::create(kStripSelectDelay), CallFunc::create([this] {
                                               typeScrollView->selectBtn(0);
                                               typeScrollView->showSelectedAnimation();
                                             })));
}

void DecorateScene::_startButtonsEntry() {
  runAction(Sequence::create(
      DelayTime::create(kVoiceDelay),
      CallFunc::create([] { SingleTon<AudioHelp>::getInstance()->playEffect(kWelcomeVoice); }),
      DelayTime::create(kButtonsDelay), CallFunc::create([this] {
        uiLayout->showNextLayout(true, true);
        uiLayout->showResetLayout(true, true);
      })));
}

// ===== A category picked ===================================================

void DecorateScene::onTypeCallback(int, DecorateTypeConfigData record, bool load) {
  // decTypeName picks the folders and the placing method; typeName, read from that category's
  // configuration, picks the voice and the scatter pictures. The two may differ, so they are not
  // interchangeable.
  decTypeName = record.decTypeName;
  typeName = SingleTon<ConfigManager>::getInstance()->getDecorateFile(decTypeName).typeName;
  SingleTon<AudioHelp>::getInstance()->playSelectedEffect();
  // An item number belongs to its category, so the old one is dropped; a scatter tap does nothing
  // until a new item is picked.
  selectedIndex = -1;
  guideLayer->removeGuide();
  // Without load, the names and the selection change but the frames, the sauce bottle and the item
  // list stay as they are.
  if (!load) return;
  _switchFramesFor(decTypeName);
  _playFirstTimeVoice();
  _showItemList();
}

// Decides which placed items can still be dragged: with cheese, meat or vegetable the toppings
// move and "others" are locked, with "others" it is the reverse, and in the remaining categories
// both are locked. Leaving sauce also stops the drawing and sends the bottle off.
void DecorateScene::_switchFramesFor(const std::string& category) {
  if (category == "sauce") {
    // Sauce is drawn over everything: no topping may take the finger.
    _disableMovableFood(true, true);
    _disableMovableFood(true, false);
    // Returns before the lines below that stop the drawing and remove the bottle, so picking sauce
    // again keeps a bottle that is already out.
    return;
  }
  if (scribbleSauce) scribbleSauce->setDrawing(false);
  _sendSauceBottleAway();
  if (oneOf(category, {"cheese", "meat", "vegetable"})) {
    _disableMovableFood(false, true);
    _disableMovableFood(true, false);
  } else if (category == "others") {
    _disableMovableFood(true, true);
    _disableMovableFood(false, false);
  } else {
    _disableMovableFood(true, true);
    _disableMovableFood(true, false);
  }
}

void DecorateScene::_disableMovableFood(bool lock, bool toppingMask) {
  ClippingNode* mask = toppingMask ? toppingClip : othersClip;
  if (!mask) return;
  for (Node* child : mask->getChildren()) {
    // Lock and touch are opposites, hence the negation. Children of other types, such as scattered
    // pieces, are skipped by the cast.
    if (auto* frame = dynamic_cast<DecorationUtil*>(child)) frame->setTouchEnable(!lock);
  }
}

// Matches typeName against the table and plays the voice unless its flag is set. The table holds
// pointers to the member flags, so marking a voice as played outlives this local array. A category
// without an entry stays silent.
void DecorateScene::_playFirstTimeVoice() {
  struct Voice {
    const char* type;
    const char* file;
    bool* played;
  } voices[] = {
      {"cheese", "vo_decorate_cheese.mp3", &cheeseVoicePlayed},
      {"sidedish", "vo_decorate_side_dishes.mp3", &sideDishVoicePlayed},
      {"vegetable", "vo_decorate_vegetable.mp3", &vegetableVoicePlayed},
      {"sauce", "vo_decorate_syrup.mp3", &sauceVoicePlayed},
  };
  for (const Voice& voice : voices) {
    if (typeName != voice.type) continue;
    if (!*voice.played) SingleTon<AudioHelp>::getInstance()->playEffect(voice.file);
    *voice.played = true;
    return;
  }
}

// Creates the list on first use and afterwards refills the same one, so settings left by the
// previous category have to be overwritten here.
void DecorateScene::_showItemList() {
  const DecorateConfigData category = SingleTon<ConfigManager>::getInstance()->getDecorateFile(decTypeName);
  if (!itemScrollView) {
    itemScrollView = ItemScrollView::createWithSize(kListSize, false);
    uiLayer->addChild(itemScrollView);
    itemScrollView->okCallback = [this] { onDecorateOK(); };
  }
  itemScrollView->categoryConfig = category;
  itemScrollView->setLocalZOrder(1);
  itemScrollView->setDirection(ItemScrollView::Horizontal);
  itemScrollView->itemCallback = [this](int number, int kind, DecorateConfigData record) {
    onDecorationCallback(number, kind, record);
  };
  // A slide from onDecorateOK or _backToCategories may still be running. It would move the list
  // off the position set next, and the latter would also remove the list when it ends.
  itemScrollView->stopAllActions();
  // The list is wider than the 640-point design: (640 - 660) / 2 puts its left edge at -10, so it
  // overhangs equally on both sides.
  RWVisibleRect::setPositionAdapted(itemScrollView, (640 - kListSize.width) / 2, kListBottom, kBorderNone,
                                    kBorderBottom);
  itemScrollView->iconPrefix = std::string(kCategoryRoot) + decTypeName + "_icon/";
  itemScrollView->backgroundPath = kListBackground;
  // Cleared first because the list is reused: going from cheese to sauce would otherwise keep the
  // cell boxes.
  itemScrollView->cellBackgroundPath.clear();
  itemScrollView->cellHighlightPath.clear();
  if (oneOf(decTypeName, {"cheese", "meat", "vegetable", "others"})) {
    itemScrollView->cellBackgroundPath = kListCellBox;
    itemScrollView->cellHighlightPath = kListCellBox;
  }
  itemScrollView->setMargin(kListMargin);
  // Comes last, so that the cells are built from the prefix, backgrounds and margin set above.
  itemScrollView->reloadData();
}

// ===== An item picked ======================================================

void DecorateScene::onDecorationCallback(int number, int, DecorateConfigData record) {
  SingleTon<AudioHelp>::getInstance()->playSelectedEffect();
  selectedIndex = number;
  const std::string picture = std::string(kCategoryRoot) + decTypeName + "/" + std::to_string(number) + ".png";
  // Created before the item is placed but positioned afterwards, because a side dish supplies its
  // own point. Placement goes on without it if the effect cannot be created.
  ParticleSystem* burst = ParticleSystem::create(kBurst);
  if (burst) {
    // A finished burst goes, so that a long session does not pile them up.
    burst->setAutoRemoveOnFinish(true);
    uiLayer->addChild(burst);
  }

  // Default point of the burst for everything but side dishes.
  Vec2 burstAt = breadTop ? breadTop->getPosition() : Vec2::ZERO;
  if (decTypeName == "sauce") {
    _placeSauce();
  } else if (decTypeName == "sidedish") {
    burstAt = _placeSideDish(picture);
  } else if (decTypeName == "others") {
    _placeOthers(picture);
  } else if (decTypeName == "box") {
    _placeBox(number);
  } else {
    _placeTopping(picture, record);
  }
  // The point is measured inside the food layer while the burst hangs in uiLayer, so the food
  // layer's offset is added.
  if (burst) burst->setPosition(burstAt + foodLayer->getPosition());
  SingleTon<AudioHelp>::getInstance()->playEffect(kPlacedSound);
}

// --- Sauce ---

void DecorateScene::_placeSauce() {
  if (!scribbleSauce && breadTop) {
    const Size size = breadTop->getContentSize();
    scribbleSauce = ScribbleSauce::create(size);
    if (scribbleSauce) {
      sauceClip->addChild(scribbleSauce, kSauceZ);
      // The mask's origin is the bun's middle, so the painter is shifted back by half its size to
      // cover the bun top. For a bun 400 by 200 that is (-200, -100).
      scribbleSauce->setPosition(-size.width / 2, -size.height / 2);
    }
  }
  if (!scribbleSauce) return;
  scribbleSauce->setBrush(Sprite::create(numberedPicture(kSauceBrushFolder, selectedIndex)));

  const std::string bottlePicture = numberedPicture(kSauceBottleFolder, selectedIndex);
  if (sauceBottle) {
    // A bottle that is already out, or still sliding in, just changes its picture; its running
    // action and its place are kept.
    sauceBottle->setTexture(bottlePicture);
    return;
  }
  sauceBottle = Sprite::create(bottlePicture);
  if (!sauceBottle) return;
  uiLayer->addChild(sauceBottle);
  // Held by its nozzle (top centre), which rides on the finger.
  sauceBottle->setAnchorPoint(Vec2(0.5f, 1));
  sauceBottle->setName(kSauceBottleName);
  sauceBottle->setScale(kBottleScale);
  // Starts one screen width to the right of its rest, so the slide by -visibleSize.width ends at x
  // 380. During the slide it turns by -160 degrees about the nozzle, ending nearly upside down.
  RWVisibleRect::setPositionAdapted(sauceBottle, visibleSize.width + kBottleRest.x, kBottleRest.y, kBorderNone,
                                    kBorderNone);
  // The action captures this pointer so that _onSauceBottleArrived can compare it with the current
  // sauceBottle.
  Sprite* bottle = sauceBottle;
  sauceBottle->runAction(Sequence::create(
      Spawn::create(MoveBy::create(kBottleSlideSeconds, Vec2(-visibleSize.width, 0)),
                    RotateBy::create(kBottleSlideSeconds, kBottleTurn)),
      CallFunc::create([this, bottle] { _onSauceBottleArrived(bottle); })));
}

void DecorateScene::_onSauceBottleArrived(Sprite* bottle) {
  // A reset or another category during the slide-in sent this bottle away
  // (and a reset took the painter with the food).
  if (bottle != sauceBottle || !scribbleSauce) return;
  guideLayer->showGuideTapHorizonal(bottle->getPosition(), 0);
  // Drawing is enabled on arrival, so a finger on the bun during the slide-in leaves no sauce.
  scribbleSauce->setDrawing(true);
  scribbleSauce->touchCallback = [this](Touch* touch, ScribbleSauce::touchType phase) {
    _followWithBottle(touch, phase);
  };
}

// Called by the painter for its touches. The first move also removes the tap guide; other phases
// are ignored.
void DecorateScene::_followWithBottle(Touch* touch, ScribbleSauce::touchType phase) {
  if (phase != ScribbleSauce::touchType::Moved) return;
  guideLayer->removeGuide();
  Node* bottle = uiLayer->getChildByName(kSauceBottleName);
  if (!bottle || !breadTop) return;
  const Vec2 onBun = breadTop->convertToNodeSpace(touch->getLocation());
  const Size bun = breadTop->getContentSize();
  // Over the bun top the bottle rides on the finger; off it, it waits.
  if (Rect(0, 0, bun.width, bun.height).containsPoint(onBun)) {
    // The bottle's parent is uiLayer, so the finger is converted into that layer's space, not the
    // bun's space used for the test above.
    bottle->setPosition(uiLayer->convertToNodeSpace(touch->getLocation()));
  }
}

void DecorateScene::_sendSauceBottleAway() {
  if (!sauceBottle) return;
  sauceBottle->runAction(
      Sequence::create(MoveBy::create(kBottleSlideSeconds, Vec2(visibleSize.width, 0)), RemoveSelf::create()));
  // Cleared at once although the node stays until its slide ends. A later sauce pick then creates
  // a fresh bottle, and an arrival callback of the old one no longer matches.
  sauceBottle = nullptr;
}

// --- Side dish, others, box, toppings ---

Vec2 DecorateScene::_placeSideDish(const std::string& picture) {
  DecorateManager* holder = DecorateManager::getInstance();
  const Vec2 foot = RWVisibleRect::getPositionAdapted(kSideDishFoot, kBorderNone, kBorderNone);
  holder->addDecoration(Sprite::create(kSideDishPlate), Type::FoodUneatable, "sidedish_plate",
                        RWVisibleRect::getPositionAdapted(kSideDishFoot + Vec2(0, kSideDishPlateRaise), kBorderNone,
                                                          kBorderNone),
                        0);
  if (Sprite* dish = Sprite::create(picture)) {
    // Anchored at the bottom centre, so dishes of different heights stand on the same foot point.
    dish->setAnchorPoint(Vec2(0.5f, 0));
    holder->addDecoration(dish, Type::FoodEatable, decTypeName, foot, 0);
  }
  return foot;
}

void DecorateScene::_placeOthers(const std::string& picture) {
  Sprite* item = Sprite::create(picture);
  if (!item || !othersClip) return;
  const Size size = item->getContentSize();
  DecorationUtil* frame = DecorationUtil::createDefault(Size(size.width + kFramePadding, size.height + kFramePadding));
  frame->setIgnoreTip(true);
  frame->addChild(item);
  // For an item 100 by 60 the limit runs from x -235 to 234 and from y -68 to 86. At the lowest
  // point its bottom edge meets the bun's, at -98; at the highest, 30 percent of its height rises
  // above 98.
  frame->setMoveLimitRect(Rect(size.width / 2 - kBunHalfWidth, size.height / 2 - kBunHalfHeight,
                               kBunWidth - size.width, kBunHeight - kOthersHeightShare * size.height));
  othersClip->addChild(frame);
  frame->setPosition(kOthersStart);
}

// Several boxes share one back picture: numbers below 10 use 1_9.png and 11 to 13 use 11_13.png.
// The others, 10 included, have their own, such as 10.png.
std::string DecorateScene::_boxBackPath(int number) const {
  const std::string folder = std::string(kCategoryRoot) + decTypeName + "/down/";
  if (number < 10) return folder + "1_9.png";
  if (number >= 11 && number <= 13) return folder + "11_13.png";
  return numberedPicture(folder, number);
}

void DecorateScene::_placeBox(int number) {
  if (plate) {
    plate->removeFromParent();
    // The null pointer tells later box picks that the plate is gone and makes _saveFood centre on
    // the bun top. _initDefaultDecorate brings a plate back.
    plate = nullptr;
  }
  DecorateManager* holder = DecorateManager::getInstance();
  const Vec2 centre = RWVisibleRect::getPositionAdapted(kBoxCentre, kBorderNone, kBorderNone);
  if (Sprite* back = Sprite::create(_boxBackPath(number))) {
    // The back goes to the uneatable layer and the front to the front layer, so the food sits
    // between the two halves.
    holder->addDecoration(back, Type::FoodUneatable, "boxback", centre, 0);
  }
  const std::string front = std::string(kCategoryRoot) + decTypeName + "/on/" + std::to_string(number) + ".png";
  if (Sprite* lid = Sprite::create(front)) holder->addDecoration(lid, Type::FoodFront, "box", centre, 0);
}

// Puts the item into a movable frame inside the topping mask. The zoomable flag of the record
// turns rotation off and selects a wide band instead of the bun's rectangle as the limit.
void DecorateScene::_placeTopping(const std::string& picture, const DecorateConfigData& record) {
  Sprite* item = Sprite::create(picture);
  if (!item || !toppingClip) return;
  const Size size = item->getContentSize();
  DecorationUtil* frame = DecorationUtil::createDefault(Size(size.width + kFramePadding, size.height + kFramePadding));
  if (record.zoomable) frame->ignoreRotation(true);
  frame->setIgnoreTip(true);
  frame->addChild(item);
  if (record.zoomable) {
    frame->setMoveLimitRect(Rect(0, kZoomableBottom, visibleSize.width, visibleSize.height - kZoomableTopMargin));
  } else {
    // For an item 100 by 60 this gives x from -235 to 234 and y from -68 to 80; _toppingStart then
    // places it at y 72.
    frame->setMoveLimitRect(Rect(size.width / 2 - kBunHalfWidth, size.height / 2 - kBunHalfHeight,
                                 kBunWidth - size.width, kBunHeight - kToppingHeightShare * size.height));
  }
  toppingClip->addChild(frame);
  // A zoomable topping's band reaches up from the mask's top edge, where a
  // new topping would be clipped away: it starts at the bun centre instead,
  // below the band, and its first drag lifts it into it.
  frame->setPosition(record.zoomable ? Vec2::ZERO : _toppingStart(frame->getMoveLimitRect()));
}

Vec2 DecorateScene::_toppingStart(const Rect& limit) const {
  // Spread along the bun and as high in the opening as its limit allows, so
  // that a new topping shows above the sausage at once.
  const float x = kToppingSpreadLeft + kToppingSpreadStep * static_cast<float>(randomNumber() % kToppingSpreadSteps) -
                  kFoodCentre.x;
  const Vec2 wanted(x, limit.getMaxY() - kToppingBelowTop);
  // Clamping matters for wide items. The spread gives x from -60 to 80 around the bun's middle,
  // but an item 500 wide may only be between -35 and 34, so it starts at the nearer end.
  return Vec2(std::min(std::max(wanted.x, limit.getMinX()), limit.getMaxX()),
              std::min(std::max(wanted.y, limit.getMinY()), limit.getMaxY()));
}

// ===== The touch relay =====================================================

void DecorateScene::TouchBegan(Touch*, Event*) {}

void DecorateScene::TouchMoved(Touch*, Event*) {}

// Drops one piece of the selected item where the finger lifts, as long as scattering was switched
// on through setScatterEnabled, an item is selected and typeName is sprinkles, fruit or candy.
// Touches in the rightmost 100 points are ignored.
void DecorateScene::TouchEnded(Touch* touch, Event*) {
  if (!scatterEnabled || selectedIndex < 0 || !toppingClip) return;
  const Vec2 location = touch->getLocation();
  if (location.x > visibleSize.width - kScatterRightMargin) return;
  if (!oneOf(typeName, {"sprinkles", "fruit", "candy"})) return;
  guideLayer->removeGuide();
  Sprite* piece = Sprite::create(std::string(kCategoryRoot) + typeName + "/" + std::to_string(selectedIndex) + ".png");
  if (!piece) return;
  piece->setRotation(static_cast<float>(randomNumber() % kScatterTurns) * kScatterTurnStep);
  // Converted into the mask's space because the mask becomes the parent; the piece is therefore
  // clipped to the opening like a topping. It has no frame, so it cannot be dragged.
  piece->setPosition(toppingClip->convertToNodeSpace(location));
  toppingClip->addChild(piece);
  SingleTon<AudioHelp>::getInstance()->playSelectedEffect();
}

// ===== The bar =============================================================

void DecorateScene::onButtonCallback(ui::Button* button) {
  if (!buttonEnabled || !button) return;
  buttonEnabled = false;
  runAction(Sequence::create(DelayTime::create(kButtonGuardSeconds), CallFunc::create([this] { buttonEnabled = true; })));
  GameDataManager* state = SingleTon<GameDataManager>::getInstance();
  switch (button->getTag()) {
    case kTagNext:
      SceneManager::pushTheScene<ShareScene>(0);
      return;
    case kTagReset:
      // The base class handles the press before the food is rebuilt; next, by contrast, never
      // reaches it.
      ExtensionScene::onButtonCallback(button);
      _reset();
      return;
    case kTagEat:
      button->setEnabled(false);
      SingleTon<AudioHelp>::getInstance()->playEffect("vo_nice_design.mp3");
      button->runAction(Sequence::create(DelayTime::create(kButtonGuardSeconds),
                                         CallFunc::create([button] { button->setEnabled(true); })));
      SceneManager::pushTheScene<ShareScene>(0);
      ExtensionScene::onButtonCallback(button);
      return;
    case kTagServe:
      button->setEnabled(false);
      button->runAction(Sequence::create(DelayTime::create(kButtonGuardSeconds),
                                         CallFunc::create([button] { button->setEnabled(true); })));
      ExtensionScene::onButtonCallback(button);
      return;
    case kTagBack:
      // With sub-mode 1, back returns to the categories inside this scene and the base class is
      // not told. In other modes it falls through to the base handling below.
      if (state->decorateSubMode == 1) {
        _backToCategories();
        return;
      }
      break;
    default:
      break;
  }
  ExtensionScene::onButtonCallback(button);
}

// Rebuilds the plain snack, then moves the list and the strip at the same time.
void DecorateScene::_backToCategories() {
  _reset();
  decTypeName.clear();
  uiLayout->hideBack();
  SingleTon<GameDataManager>::getInstance()->decorateSubMode = 0;
  if (itemScrollView) {
    // The list leaves in 0.5 seconds and its pointer is cleared with it. The delayed selection
    // from _reset comes after 1 second, so a category shown then creates a new list.
    itemScrollView->runAction(Sequence::create(MoveBy::create(kStripSlideSeconds, Vec2(0, kListAway)), CallFunc::create([this] {
                                                 itemScrollView->removeFromParent();
                                                 itemScrollView = nullptr;
                                               })));
  }
  // Up by 200 and down by 200 cancel out, so the strip ends where it began; the categories are
  // loaded at the turning point.
  typeScrollView->runAction(Sequence::create(
      MoveBy::create(kStripSlideSeconds, Vec2(0, kStripHeight)), CallFunc::create([this] {
        typeScrollView->loadType(SingleTon<ConfigManager>::getInstance()->getDecorateType("normal"));
      }),
      EaseBackIn::create(MoveBy::create(kStripBackSeconds, Vec2(0, -kStripHeight)))));
}

// ===== Starting again ======================================================

void DecorateScene::_reset() {
  SingleTon<AudioHelp>::getInstance()->playResetEffect();
  DecorateManager::getInstance()->reset();
  // Their nodes went with the holder's layers.
  toppingClip = othersClip = sauceClip = nullptr;
  scribbleSauce = nullptr;
  // The bottle hangs in uiLayer, so the holder's reset did not remove it.
  _sendSauceBottleAway();
  // Must follow the clearing of toppingClip, since a pointer left over from the old food would
  // stop a new topping mask from being made.
  _initDefaultDecorate();
  typeScrollView->runAction(
      Sequence::create(DelayTime::create(kResetSelectDelay), CallFunc::create([this] { typeScrollView->selectBtn(0); })));
  selectedIndex = -1;
  if (ui::Button* next = dynamic_cast<ui::Button*>(uiLayout->getButton(kTagNext))) {
    // Next stays off until the first category is selected again, one second later.
    next->setEnabled(false);
    runAction(Sequence::create(DelayTime::create(kResetSelectDelay), CallFunc::create([next] { next->setEnabled(true); })));
  }
}

// ===== The finished food ===================================================

std::string DecorateScene::_saveFood() {
  const int width = static_cast<int>(saveSize.width);
  const int height = static_cast<int>(saveSize.height + kSaveExtraHeight);
  // The masks clip through the stencil buffer, so the texture needs one; without it the toppings
  // and the sauce would not be cut to shape.
  RenderTexture* picture = RenderTexture::create(width, height, Texture2D::PixelFormat::RGBA8888, GL_DEPTH24_STENCIL8_OES);
  if (!picture) return "";
  MakeEatLayer::leaveBackgroundRestore(picture);

  // The food's centre lands at (170, 325) of the picture. The plate marks it;
  // once a box replaced the plate, the bun top (at the same point) does.
  Node* reference = plate ? static_cast<Node*>(plate) : static_cast<Node*>(breadTop);
  const Vec2 centre = reference ? reference->getPosition() : Vec2::ZERO;
  const Vec2 kept = foodLayer->getPosition();
  // With the food at (320, 500) the layer moves to (170 - 320, 275 - 500 + 50), which is (-150,
  // -175), and the centre lands at (170, 325).
  foodLayer->setPosition(saveSize.width / 2 - centre.x, saveSize.height / 2 - centre.y + kSaveRaise);
  // White with zero alpha, so the area around the food stays transparent.
  picture->beginWithClear(1, 1, 1, 0);
  foodLayer->visit();
  picture->end();
  foodLayer->setPosition(kept);
  // Drawing is queued, so the commands are run before the picture is read back.
  Director::getInstance()->getRenderer()->flush();

  Image* image = picture->newImage(true);
  if (!image) return "";
  const int64_t millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
  // A 64-bit number takes at most 20 characters with its sign; the extension and the terminator
  // make 25, so the name fits.
  char name[40];
  std::snprintf(name, sizeof name, "%" PRId64 ".png", millis);
  const bool saved = image->saveToFile(FileUtils::getInstance()->getWritablePath() + name, false);
  // The image belongs to this method and is released before the result is checked, so a failed
  // save does not leak it.
  image->release();
  if (!saved) {
    log("DecorateScene: the picture of the food could not be saved as %s", name);
    return "";
  }
  SingleTon<GameDataManager>::getInstance()->setBoxName(name);
  return name;
}

void DecorateScene::_displayFood() {
  SingleTon<AudioHelp>::getInstance()->playEffect("vo_nice_design.mp3");
  uiLayout->showEatLayout(true);
  uiLayout->showSaleLayout(true);
  // kListAway doubles as the distance the food is raised, 450 points.
  foodLayer->runAction(Spawn::create(MoveBy::create(kDisplaySeconds, Vec2(0, kListAway)),
                                     ScaleTo::create(kDisplaySeconds, 1.0f),
                                     RotateBy3D::create(kDisplaySeconds, Vec3(kDisplayTilt, 0, 0))));
  uiLayout->hideReset();
  uiLayout->hideNext();
}

void DecorateScene::onDecorateOK() {
  if (itemScrollView) {
    itemScrollView->runAction(Sequence::create(EaseBackIn::create(MoveBy::create(kDisplaySeconds, Vec2(0, kListAway))),
                                               CallFunc::create([] {})));
  }
  if (typeScrollView) {
    // A leftover entry or reset action would add its relative move to the one below, or select a
    // category in the middle of it.
    typeScrollView->stopAllActions();
    // Starts one screen width left of its rest, so the slide by visibleSize.width ends 5 points in
    // from the left edge. The list was sent up first, and the strip takes its height, 80.
    RWVisibleRect::setPositionAdapted(typeScrollView, 5 - visibleSize.width, kListBottom, kBorderLeft, kBorderNone);
    typeScrollView->runAction(Sequence::create(
        DelayTime::create(kStripOkDelay), EaseBackOut::create(MoveBy::create(kStripOkSeconds, Vec2(visibleSize.width, 0)))));
  }
}
