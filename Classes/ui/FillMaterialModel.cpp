/*
 * Runs one sticker from creation to deletion: init builds the frame sprite with its three
 * children, and a touch listener turns a finger's path into a move, or into scaling with rotation.
 * onTouchBegan picks the mode, onTouchMoved applies it and onTouchEnded clears it, with touchMode,
 * startRotation and frameVisible carried between them. A keyed one-shot timer hides the frame
 * after a touch, and the next accepted touch stops it. The shotScreen flag, driven by stage
 * changes and a notification, hides the frame at draw time whatever the touch state says.
 */
#include "ui/FillMaterialModel.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/RefString.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Scale9Sprite.h"

using namespace engine;

namespace {
const char* const kLargeFrame = "content/common/decorate/public_frame.png";
const char* const kLargeTransparent = "content/common/decorate/transparent.png";
const char* const kSmallFrame = "content/common/decorate/public_frame_small.png";
const char* const kSmallTransparent = "content/common/decorate/transparent_small.png";
const char* const kCloseImage = "content/common/decorate/public_btn_close.png";
const char* const kZoomImage = "content/common/decorate/public_zoom.png";
constexpr int kLargeSide = 310, kSmallSide = 115;
const Size kCloseSize(64, 64);
constexpr float kTouchMargin = 27;  // the frame's hit area reaches past its edges
constexpr float kHideDelay = 1.5f;
constexpr int kRaise = 50;  // z-order lift while touched
constexpr float kMinScale = 0.5f, kMinScaleTaken = 0.55f;
constexpr float kMaxScale = 1.5f, kMaxScaleTaken = 1.45f;
constexpr float kDegreesPerRadian = 57.29578f;
const char* const kHideKey = "FillMaterialModel::hide";
}  // namespace

FillMaterialModel* FillMaterialModel::create(const std::string& itemPath, bool small) {
  return createObject<FillMaterialModel>(itemPath, small);
}

// The observer's callback holds a bare this, so the destructor has to remove it under the same
// event name.
FillMaterialModel::FillMaterialModel() {
  NotificationCenter::getInstance()->addObserver(
      this, [this](Ref* object) { onReciveNotify(object); }, kShotScreenEvent);
}

FillMaterialModel::~FillMaterialModel() {
  NotificationCenter::getInstance()->removeObserver(this, kShotScreenEvent);
  if (stickerListener) stickerListener->release();
}

bool FillMaterialModel::init(const std::string& itemPath, bool small) {
  framePicture = small ? kSmallFrame : kLargeFrame;
  transparentImage = small ? kSmallTransparent : kLargeTransparent;
  frameSide = small ? kSmallSide : kLargeSide;
  if (!Sprite::initWithFile(framePicture)) return false;
  resourceName = itemPath;

  stickerListener = EventListenerTouchOneByOne::create();
  // Our own reference keeps the listener alive after removeTouch, so that enableTouch can copy it.
  // The destructor releases it, and checks for null because a failed init returns before this
  // point.
  stickerListener->retain();
  stickerListener->setSwallowTouches(true);
  stickerListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
  stickerListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
  stickerListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
  stickerListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(stickerListener, this);

  closeButton = ControlButton::create(Scale9Sprite::create(kCloseImage));
  closeButton->setPreferredSize(kCloseSize);
  closeButton->addTargetWithActionForControlEvents(
      [this](Ref* sender, Control::EventType event) { deleteSelf(sender, event); },
      Control::EventType::TOUCH_UP_INSIDE);
  zoomHandle = Sprite::create(kZoomImage);
  itemSprite = Sprite::create(itemPath);
  // A missing handle or item picture gives an empty sprite, so the other methods can use both
  // pointers without null checks.
  if (!zoomHandle) zoomHandle = Sprite::create();
  if (!itemSprite) itemSprite = Sprite::create();

  const float side = static_cast<float>(frameSide);
  closeButton->setPosition(0, side);
  zoomHandle->setPosition(side, 0);
  itemSprite->setPosition(side / 2, side / 2);
  addChild(itemSprite);
  addChild(closeButton);
  addChild(zoomHandle);
  return true;
}

// --- The frame ---------------------------------------------------------------

void FillMaterialModel::updateTipsFrameStatus(float) {
  closeButton->setVisible(false);
  zoomHandle->setVisible(false);
  // The frame is this node's own texture, so it is swapped for a transparent picture; hiding the
  // node would hide the item, its child, as well.
  setTexture(transparentImage);
  frameVisible = false;
}

void FillMaterialModel::updateTipsFrameStatusToVisibal() {
  closeButton->setVisible(true);
  zoomHandle->setVisible(true);
  setTexture(framePicture);
  frameVisible = true;
}

void FillMaterialModel::_hideFrameLater() {
  // The key lets onTouchBegan cancel this timer, so the frame cannot vanish in the middle of a
  // drag.
  scheduleOnce([this](float dt) { updateTipsFrameStatus(dt); }, kHideDelay, kHideKey);
}

void FillMaterialModel::onEnter() {
  Sprite::onEnter();
  _hideFrameLater();
  // The flag starts out true and is set again on leaving the stage, so without this reset visit
  // would keep hiding the frame.
  shotScreen = false;
  if (isHidden) updateTipsFrameStatus(0);
}

void FillMaterialModel::onExit() {
  shotScreen = true;
  Sprite::onExit();
}

void FillMaterialModel::onExitTransitionDidStart() {
  shotScreen = true;
  Sprite::onExitTransitionDidStart();
}

void FillMaterialModel::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  // Done before the children are drawn and repeated at each draw, so a touch that shows the frame
  // meanwhile still leaves it out of the picture. Clearing the flag does not bring the frame back;
  // a touch does.
  if (shotScreen) updateTipsFrameStatus(0);
  Sprite::visit(renderer, parentTransform, parentFlags);
}

void FillMaterialModel::onReciveNotify(Ref* object) {
  auto* text = dynamic_cast<RefString*>(object);
  if (!text) {
    log("FillMaterialModel: %s without a text payload, ignored", kShotScreenEvent);
    return;
  }
  // Any other text leaves the flag as it was.
  if (text->getString() == "Yes")
    shotScreen = false;
  else if (text->getString() == "No")
    shotScreen = true;
}

// --- Touches -----------------------------------------------------------------

bool FillMaterialModel::onTouchBegan(Touch* touch, Event*) {
  if (!enable) return false;
  const Vec2 p = convertToNodeSpace(touch->getLocation());
  const Size& size = getContentSize();
  // With the frame showing, a side of 310 accepts points from -27 to 337 on both axes, which takes
  // in the parts of the corner buttons outside the frame. With it hidden, the item's own box
  // counts.
  const Rect hitArea = frameVisible ? Rect(-kTouchMargin, -kTouchMargin, size.width + 2 * kTouchMargin,
                                           size.height + 2 * kTouchMargin)
                                    : itemSprite->getBoundingBox();
  if (!hitArea.containsPoint(p)) return false;

  unschedule(kHideKey);
  // A tap works as a toggle. If the frame was showing, the flag turns false here but the picture
  // stays; onTouchMoved sets it back to true, so onTouchEnded hides the frame at once only when
  // the finger never moved.
  frameVisible = !frameVisible;
  if (frameVisible) updateTipsFrameStatusToVisibal();
  if (getParent()) getParent()->reorderChild(this, getLocalZOrder() + kRaise);
  // A touch on the handle leaves the mode at 0, which the first move turns into 2.
  if (!zoomHandle->getBoundingBox().containsPoint(p)) touchMode = 1;
  startRotation = getRotation();
  return true;
}

void FillMaterialModel::onTouchMoved(Touch* touch, Event*) {
  frameVisible = true;
  if (touchMode == 0) touchMode = 2;
  if (touchMode == 1) {
    const Vec2 next = getPosition() + touch->getDelta();
    // The limit is checked against the sticker's position, not its edges, and a step that leaves
    // it is dropped whole: at x 95 with a limit ending at 100, a step of 10 leaves x at 95.
    if (moveLimit.equals(Rect::ZERO) || moveLimit.containsPoint(next)) setPosition(next);
    return;
  }
  Node* parent = getParent();
  const Vec2 here = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
  const Vec2 start = parent ? parent->convertToNodeSpace(touch->getStartLocation()) : touch->getStartLocation();
  const Vec2 centre = getPosition();
  // Counter-clockwise from where the touch began, seen from the centre.
  const float turned =
      std::atan2(here.y - centre.y, here.x - centre.x) - std::atan2(start.y - centre.y, start.x - centre.x);
  if (touchMode == 3) {
    // Node rotation grows clockwise while the angle grows counter-clockwise, hence the minus: from
    // 10 degrees, a quarter turn counter-clockwise gives -80.
    setRotation(startRotation - turned * kDegreesPerRadian);
    return;
  }
  const float distance = centre.distance(here);
  // The divisor is half the frame's diagonal, the distance from centre to corner at scale 1. For
  // side 310 it is about 219, so a finger 110 points from the centre gives about 0.5.
  float scale = distance / std::sqrt(static_cast<float>(frameSide * frameSide) / 2);
  log(" po %f, po%f, ", here.x, here.y);
  log(" getPositionX %f, getPositionY%f, ", centre.x, centre.y);
  log("distance %f", distance);
  log("m_ScaleB %f", scale);
  // Ratios from 0.5 up to just under 1.5 are used as they are. Outside that range the scale
  // becomes 0.55 or 1.45 and the rotation keeps its last value.
  if (scale < kMinScale)
    scale = kMinScaleTaken;
  else if (scale >= kMaxScale)
    scale = kMaxScaleTaken;
  else
    setRotation(startRotation - turned * kDegreesPerRadian);
  setScale(scale);
  // The inverse scale cancels the parent's, so both corner buttons keep their size on screen: at
  // 0.8 they get 1.25.
  closeButton->setScale(1 / scale);
  zoomHandle->setScale(1 / scale);
  log("m_ScaleA %f", scale);
}

void FillMaterialModel::onTouchEnded(Touch*, Event*) {
  if (frameVisible)
    _hideFrameLater();
  else
    updateTipsFrameStatus(0);
  touchMode = 0;
  // Takes back exactly the lift from onTouchBegan; the two must stay paired or the z-order drifts
  // with every touch.
  if (getParent()) getParent()->reorderChild(this, getLocalZOrder() - kRaise);
}

void FillMaterialModel::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

// --- Interface ---------------------------------------------------------------

void FillMaterialModel::removeTouch() { getEventDispatcher()->removeEventListenersForTarget(this); }

void FillMaterialModel::enableTouch() {
  // Each call adds one more listener, so it belongs after removeTouch; init has already registered
  // the first.
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(stickerListener->clone(), this);
}

void FillMaterialModel::removeCloseBtn() {
  // Opacity is used because updateTipsFrameStatusToVisibal makes the button visible again at a
  // later touch.
  closeButton->setOpacity(0);
  closeButton->setEnabled(false);
}

void FillMaterialModel::changeItemTexture(const std::string& path) {
  Texture2D* texture = TextureCache::getInstance()->addImage(path);
  // A failed load keeps both the old picture and the old resourceName.
  if (!texture) return;
  resourceName = path;
  itemSprite->setTexture(texture);
  // Without a new rectangle the sprite would go on showing an area of the old picture's size.
  itemSprite->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

void FillMaterialModel::deleteSelf(Ref*, Control::EventType) {
  // The callback runs while the sticker is still in its parent. Removal comes last because it may
  // free this object.
  if (auto callback = deleteCallback) callback();
  removeFromParent();
}
