/*
 * Shows a glass whose drink is a sprite inside a clipping node, scaled in height from its bottom
 * edge to show the level. initWithIndex builds it once; after that the level is either set at once
 * by setWaterPercent or moved frame by frame by update, which addWater starts and pauseAddWater
 * stops. Both routes write level, waterHeight and the sprite's scale. Drinking by touch is such a
 * run with a negative speed.
 */
#include "scenes/DrinkUtil.h"

#include <algorithm>

#include "app/AudioHelp.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "ui/HitArea.h"
#include "ui/TouchListening.h"

using namespace engine;

const char* const DrinkUtil::kWaterImage = "water.png";

namespace {
// Strings in one file are initialised from top to bottom, so the folder has to stand before the
// paths built from it.
const std::string kFolder = "content/category/drink/";
const std::string kGlassBack = kFolder + "glass0.png";
const std::string kGlassFront = kFolder + "glass2.png";
const std::string kMask = kFolder + "mask.png";
const std::string kCup = kFolder + "cup2.png";
const std::string kStraw = kFolder + "straw.png";
const std::string kBubbles = "particle/soda.plist";
const char* const kBubbleName = "bubble";
// A child the owner may add to ride on the drink's surface.
const char* const kSurfaceName = "soda";
const Vec2 kDrinkAnchor(0.5f, 0);
const Vec2 kStrawAnchor(0.95f, 0);
constexpr float kMaskAlphaThreshold = 0.5f;

std::string drinkPicture(int index) { return kFolder + "drink" + std::to_string(index) + ".png"; }
std::string sodaPicture(int index) { return kFolder + "soda/soda" + std::to_string(index) + ".png"; }

// The surface rider stays low while the glass is nearly empty and stops at
// the top once it is nearly full.
float surfaceY(float waterHeight, float h) {
  // With h = 300, a water height of 60 gives -30, 200 gives 100 and 290 gives 150; y is measured
  // from the middle of the full drink.
  if (waterHeight < 80) return 120 - h / 2;
  if (waterHeight > h - 20) return h / 2;
  return waterHeight - h / 2 + 50;
}
}  // namespace

DrinkUtil* DrinkUtil::create() { return createObject<DrinkUtil>(); }

DrinkUtil::~DrinkUtil() {
  if (touchListener) getEventDispatcher()->removeEventListener(touchListener);
  // A glass that goes while its drink sound loops takes the sound with it.
  if (drinkSoundOn) AudioHelp::getInstance()->stopDrinkEffect();
}

bool DrinkUtil::init() { return Layer::init(); }

// Anchors the picture at the middle of its bottom edge and lowers it by half its height, so a
// drink 300 high spans -150 to 150 and a change of scaleY moves just the surface. Returns null
// when the sprite cannot be made.
Sprite* DrinkUtil::makeDrink(const std::string& file) const {
  Sprite* sprite = Sprite::create(file);
  if (!sprite) return nullptr;
  sprite->setAnchorPoint(kDrinkAnchor);
  sprite->setPosition(0, -sprite->getContentSize().height / 2);
  return sprite;
}

// The content size leaves out the scale, so the result does not shrink with the level; without a
// drink it is 0.
float DrinkUtil::fullHeight() const { return drink ? drink->getContentSize().height : 0; }

void DrinkUtil::initWithIndex(int base, int index) {
  if (built) {
    log("DrinkUtil: the glass is built already");
    return;
  }
  built = true;
  baseIndex = base;
  drinkIndex = index;
  glassBack = Sprite::create(kGlassBack);
  if (glassBack) addChild(glassBack, 0);
  glassFront = Sprite::create(kGlassFront);
  if (glassFront) addChild(glassFront, kFrontZ);

  drinkClip = ClippingNode::create(Sprite::create(kMask));
  drinkClip->setAlphaThreshold(kMaskAlphaThreshold);
  drink = makeDrink(drinkPicture(drinkIndex));
  if (drink) drinkClip->addChild(drink);
  // Same z order as glassBack, so being added later is what draws the drink over the back; the
  // front covers both.
  addChild(drinkClip, 0);

  if (glassFront) setContentSize(glassFront->getContentSize());
  waterHeight = fullHeight();

  touchListener = listenToTouches(this, false);
}

// --- Finished look and level ---------------------------------------------------

void DrinkUtil::showFinished(bool strawRight) {
  if (!cup && (cup = Sprite::create(kCup))) {
    cup->setPosition(Vec2::ZERO);
    addChild(cup);
  }
  if (!straw && (straw = Sprite::create(kStraw))) {
    straw->setAnchorPoint(kStrawAnchor);
    straw->setPosition(0, kStrawY);
    addChild(straw);
  }
  // Mirrored once, it stays mirrored.
  if (!strawRight && straw) straw->setScaleX(-1);
  if (cup) cup->setLocalZOrder(kCupZ);
  if (straw) straw->setLocalZOrder(kStrawZ);
  if (drinkClip && !drinkClip->getChildByName(kBubbleName)) {
    if (ParticleSystem* bubbles = ParticleSystem::create(kBubbles)) {
      bubbles->setPosition(0, kBubbleY);
      bubbles->setName(kBubbleName);
      drinkClip->addChild(bubbles);
    }
  }
  setWaterPercent(100);
}

void DrinkUtil::removeBubbles() {
  if (!drinkClip) return;
  if (Node* bubbles = drinkClip->getChildByName(kBubbleName)) bubbles->removeFromParent();
}

void DrinkUtil::setWaterPercent(int percent) {
  if (percent > 100) percent = 100;
  if (percent < 0) {
    percent = 0;
    removeBubbles();
  }
  level = percent;
  if (!drink) return;
  // 50 gives a scale of 0.6 and 100 gives 1.1: the added tenth keeps a strip of drink in an empty
  // glass. waterHeight leaves that tenth out, so a later run starts from the level asked for.
  drink->setScaleY(percent / 100.0f + kEmptyScale);
  waterHeight = fullHeight() * percent / 100.0f;
}

void DrinkUtil::addWater(float speed) {
  addSpeed = speed;
  resumeAddWater();
}

// Continues with the last speed, or with kDefaultAddSpeed if addWater has not been called.
void DrinkUtil::resumeAddWater() {
  AudioHelp::getInstance()->playDrinkEffect();
  drinkSoundOn = true;
  scheduleUpdate();
  levelRunning = true;
}

void DrinkUtil::pauseAddWater() {
  unscheduleUpdate();
  levelRunning = false;
  AudioHelp::getInstance()->stopDrinkEffect();
  drinkSoundOn = false;
}

// The step is per frame, not per second: the level moves addSpeed points each frame.
void DrinkUtil::update(float) {
  if (!drink) return;
  const float h = fullHeight();
  // A positive speed fills and a negative one drains. With h = 300 and a speed of -2, a full glass
  // goes to 298 and the level to 99, as the fraction is cut off.
  waterHeight = std::clamp(waterHeight + addSpeed, 0.0f, h);
  level = h > 0 ? static_cast<int>(waterHeight * 100 / h) : 0;
  log("====percent===%d", level);
  // Unlike setWaterPercent this adds no tenth but stops shrinking at a fifth, so levels up to 20
  // look alike.
  drink->setScaleY(std::max(level / 100.0f, kMinRunningScale));
  if (Node* rider = getChildByName(kSurfaceName)) rider->setPosition(drink->getPositionX(), surfaceY(waterHeight, h));
  // The sound goes on until the owner pauses.
  if (waterHeight >= h || waterHeight <= 0) {
    unscheduleUpdate();
    levelRunning = false;
  }
}

// --- Flavour -------------------------------------------------------------------

void DrinkUtil::updateWater(int index) {
  if (index == drinkIndex) return;
  if (!drink) {
    drink = makeDrink(sodaPicture(index));
    if (drink && drinkClip) drinkClip->addChild(drink);
  } else if (drinkClip) {
    // The old drink fades over the new one and stays faintly visible.
    Sprite* old = Sprite::createWithTexture(drink->getTexture());
    old->setAnchorPoint(drink->getAnchorPoint());
    old->setPosition(drink->getPosition());
    old->setScaleX(drink->getScaleX());
    old->setScaleY(drink->getScaleY());
    // Added last, so it lies on top of the drink; opacity 50 of 255 leaves about a fifth of it.
    drinkClip->addChild(old);
    old->runAction(FadeTo::create(kCrossFadeTime, kOldDrinkOpacity));
    // The drink sprite stays and takes the new picture, so the pointer, the place and the level's
    // scale carry over.
    drink->setTexture(sodaPicture(index));
  }
  drinkIndex = index;
}

// --- Drinking by touch ---------------------------------------------------------

bool DrinkUtil::touchOnGlass(Touch* touch) const {
  const Vec2 anchor = glassBack ? glassBack->getAnchorPointInPoints() : Vec2::ZERO;
  return HitArea::contains(this, getContentSize(), anchor, touch->getLocation());
}

bool DrinkUtil::onTouchBegan(Touch* touch, Event*) {
  if (!drinkByTouch) return false;
  if (!touchOnGlass(touch)) {
    log("dont contain");
    return false;
  }
  addWater(kDrinkSpeed);
  return true;
}

// Sliding off stops the drinking for good; coming back does not resume it.
void DrinkUtil::onTouchMoved(Touch* touch, Event*) {
  if (!touchOnGlass(touch)) pauseAddWater();
}

void DrinkUtil::onTouchEnded(Touch*, Event*) { pauseAddWater(); }

void DrinkUtil::onTouchCancelled(Touch*, Event*) { pauseAddWater(); }

// --- Copy and picture ----------------------------------------------------------

DrinkUtil* DrinkUtil::clone() const {
  // The copy starts full, without the finished look, touch drinking or a parent; the indices and
  // the position are what it takes over.
  DrinkUtil* copy = DrinkUtil::create();
  copy->initWithIndex(baseIndex, drinkIndex);
  copy->setPosition(getPosition());
  return copy;
}

bool DrinkUtil::saveWaterImage() {
  if (!drink || !drinkClip) return false;
  const Size size = drink->getContentSize();
  RenderTexture* canvas = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
  if (!canvas) return false;
  canvas->begin();
  for (Node* child : drinkClip->getChildren()) {
    const Vec2 at = child->getPosition();
    // The drink's anchor is bottom centre, so in a canvas of 200 by 300 the point (100, 0) fills
    // the width from the bottom up. Each child is drawn by itself, without the clip's mask, and
    // then put back so that nothing shifts on screen.
    child->setPosition(size.width / 2, 0);
    child->visit();
    child->setPosition(at);
  }
  canvas->end();
  // Drawn once for the file; nothing to keep across the background.
  NotificationCenter::getInstance()->removeObserver(canvas, "event_come_to_background");
  NotificationCenter::getInstance()->removeObserver(canvas, "event_come_to_foreground");
  return canvas->saveToFile(FileUtils::getInstance()->getWritablePath() + kWaterImage, true);
}
