/*
 * Builds a movable holder with a frame, a zoom handle and a close button, and turns drags into
 * moving, scaling or turning it. init makes the three controls, and the other methods then use
 * them directly, so it has to come first. A touch goes from onTouchBegan, which picks the mode,
 * through onTouchMoved to onTouchEnded, which returns to Idle. frameVisible ties these together:
 * it widens the touch area and decides whether a release hides the frame at once or after a delay.
 */
#include "scenes/DecorationUtil.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "ui/TouchListening.h"

using namespace engine;

namespace {
const char* const kDefaultFrame = "content/common/decorate/public_frame_small.png";
const char* const kDefaultZoom = "content/common/decorate/public_zoom.png";
const char* const kDefaultClose = "content/common/decorate/public_btn_close.png";
const char* const kHideFrameKey = "DecorationUtil.hideFrame";
constexpr float kFrameInset = 10.0f;
constexpr int kControlsZ = 100;
constexpr float kDegreesPerRadian = 57.29578f;
}  // namespace

DecorationUtil* DecorationUtil::create(const Size& size, const std::string& frame, const std::string& zoom,
                                       const std::string& close) {
  return createObject<DecorationUtil>(size, frame, zoom, close);
}

DecorationUtil* DecorationUtil::createDefault(const Size& size) {
  return create(size, kDefaultFrame, kDefaultZoom, kDefaultClose);
}

DecorationUtil::~DecorationUtil() = default;

bool DecorationUtil::init(const Size& requested, const std::string& frame, const std::string& zoom,
                          const std::string& close) {
  if (!Node::init()) return false;
  framePath = frame;
  zoomPath = zoom;
  // Each side is raised on its own: a request of 60 by 200 gives a frame of 130 by 200.
  Size size(std::max(requested.width, kMinFrameSide), std::max(requested.height, kMinFrameSide));

  // A missing picture leaves an empty stand-in, so the holder still moves.
  frameSprite = Scale9Sprite::create(framePath);
  if (!frameSprite) frameSprite = Scale9Sprite::create();
  frameSprite->setPreferredSize(size);
  frameSprite->setContentSize(size);
  frameSprite->setInsetLeft(kFrameInset);
  frameSprite->setInsetRight(kFrameInset);
  frameSprite->setInsetTop(kFrameInset);
  frameSprite->setInsetBottom(kFrameInset);
  addChild(frameSprite, kControlsZ);
  const Rect frameBox = frameSprite->getBoundingBox();

  zoomHandle = Sprite::create(zoomPath);
  if (!zoomHandle) zoomHandle = Sprite::create();
  // The corners come from the frame's box, so the frame must have its final size by now. With y
  // pointing up, maximum x and minimum y is the bottom right corner.
  zoomHandle->setPosition(frameBox.getMaxX(), frameBox.getMinY());
  addChild(zoomHandle, kControlsZ);

  closeButton = ui::Button::create(close, close, close);
  closeButton->setPosition(Vec2(frameBox.getMinX(), frameBox.getMaxY()));
  closeButton->addTouchEventListener([this](Ref* sender, ui::Widget::TouchEventType type) { _onClose(sender, type); });
  addChild(closeButton, kControlsZ);

  const Size handle = zoomHandle->getContentSize();
  setContentSize(Size(size.width + handle.width, size.height + handle.height));
  return true;
}

void DecorationUtil::_onClose(Ref*, ui::Widget::TouchEventType type) {
  if (type != ui::Widget::TouchEventType::ENDED) return;
  // The callback may drop the owner's last hold on this holder; keep it
  // alive until it has taken itself off its parent.
  RefPtr<DecorationUtil> keep(this);
  if (closeCallback) closeCallback();
  removeFromParent();
}

// Hides the frame for either value, so after setIgnoreTip(false) it stays hidden until a touch
// brings it back.
void DecorationUtil::setIgnoreTip(bool ignore) {
  ignoreTipFlag = ignore;
  updateFrameStatus(0);
  touchMode = DecorationTouchMode::Move;
}

void DecorationUtil::updateFrameStatus(float) {
  closeButton->setVisible(false);
  zoomHandle->setVisible(false);
  frameSprite->setVisible(false);
  frameVisible = false;
}

void DecorationUtil::updateFrameStatusToVisible() {
  closeButton->setVisible(true);
  zoomHandle->setVisible(true);
  frameSprite->setVisible(true);
  frameVisible = true;
}

// For a turned holder the result is the upright box around it, so touches just outside the tilted
// sides count too. Width and height stay in the parent's units.
Rect DecorationUtil::_toWorld(const Rect& local) const {
  Rect inParent = getNodeToParentAffineTransform().apply(local);
  if (getParent()) inParent.origin = getParent()->convertToWorldSpace(inParent.origin);
  return inParent;
}

bool DecorationUtil::onTouchBegan(Touch* touch, Event*) {
  if (!touchEnabled) return false;
  const Vec2 p = touch->getLocation();
  Rect hit(-frameSprite->getAnchorPointInPoints(), getContentSize());
  if (frameVisible) {
    const Size handle = zoomHandle->getContentSize();
    hit.origin -= Vec2(handle.width / 2, handle.height / 2);
    hit.size = Size(hit.size.width + handle.width, hit.size.height + handle.height);
  }
  if (!_toWorld(hit).containsPoint(p)) {
    log("dont contain");
    return false;
  }
  if (ignoreTipFlag) {
    updateFrameStatus(0);
    return true;
  }
  // A hide still pending from an earlier touch would take the frame away in mid-drag; onTouchEnded
  // sets a new one.
  unschedule(kHideFrameKey);
  // If the frame was showing, just the flag flips and the sprites stay drawn until the release. A
  // plain tap therefore hides a visible frame in onTouchEnded, while a drag sets the flag again in
  // onTouchMoved and gets the delayed hide.
  frameVisible = !frameVisible;
  if (frameVisible) {
    frameSprite->setVisible(true);
    zoomHandle->setVisible(true);
    closeButton->setVisible(true);
  }
  const bool onHandle = _toWorld(zoomHandle->getBoundingBox()).containsPoint(p);
  touchMode = onHandle && !ignoreRotationFlag ? DecorationTouchMode::ScaleRotate : DecorationTouchMode::Move;
  startRotation = getRotation();
  return true;
}

void DecorationUtil::onTouchMoved(Touch* touch, Event*) {
  frameVisible = !ignoreTipFlag;
  // With ignoreTipFlag set, onTouchBegan returns before choosing a mode, so the Idle left by the
  // last release arrives here and becomes a move.
  if (touchMode == DecorationTouchMode::Idle) touchMode = DecorationTouchMode::Move;
  if (touchMode == DecorationTouchMode::Move) {
    _move(touch);
  } else {
    _scaleAndRotate(touch);
  }
}

void DecorationUtil::_move(Touch* touch) {
  Vec2 next = getPosition() + touch->getDelta();
  // With x limited to 0..300, a step to (320, 150) becomes (300, 150), provided 150 lies within
  // the y range.
  if (!moveLimitRect.equals(Rect::ZERO) && !moveLimitRect.containsPoint(next)) {
    // Each axis on its own, so the holder slides along the edge.
    next.x = std::min(std::max(next.x, moveLimitRect.getMinX()), moveLimitRect.getMaxX());
    next.y = std::min(std::max(next.y, moveLimitRect.getMinY()), moveLimitRect.getMaxY());
  }
  setPosition(next);
}

void DecorationUtil::_scaleAndRotate(Touch* touch) {
  const Vec2 location = touch->getLocation();
  const Vec2 centre = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
  const float distance = location.distance(centre);
  const Size frame = frameSprite->getContentSize();
  // For a square frame this is half the diagonal: a side of 200 gives sqrt(20000), about 141, so a
  // finger on the corner means scale 1 and one 170 from the centre about 1.2.
  const float base = std::sqrt(frame.width * frame.height * 0.5f);
  float s = base > 0 ? distance / base : 1.0f;
  setScale(s);
  log(" po %f, po%f, ", location.x, location.y);
  log(" getPositionX %f, getPositionY%f, ", centre.x, centre.y);
  log("distance %f", distance);
  log("m_ScaleB %f", s);
  // Beyond a limit the scale settles a little inside it: 0.4 becomes 0.55, and 2 becomes 1.45.
  // These branches leave the rotation as it was.
  if (s < kMinScale) {
    s = kClampedMinScale;
    setScale(s);
  } else if (s >= kMaxScale) {
    s = kClampedMaxScale;
    setScale(s);
  } else {
    const Vec2 from = touch->getStartLocation() - centre;
    const Vec2 to = location - centre;
    // atan2 of the cross and dot products is the signed angle from the starting direction to the
    // current one. From (100, 0) to (0, 100) they are 10000 and 0, giving 90 degrees, which are
    // subtracted from startRotation.
    const float angle = std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
    setRotation(startRotation - angle * kDegreesPerRadian);
  }
  // The controls keep their size on screen.
  closeButton->setScale(1 / s);
  zoomHandle->setScale(1 / s);
  log("m_ScaleA %f", s);
}

void DecorationUtil::onTouchEnded(Touch*, Event*) {
  if (frameVisible) {
    scheduleOnce([this](float dt) { updateFrameStatus(dt); }, kFrameShowSeconds, kHideFrameKey);
  } else {
    updateFrameStatus(0);
  }
  touchMode = DecorationTouchMode::Idle;
}

void DecorationUtil::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void DecorationUtil::onEnter() {
  Node::onEnter();
  scheduleOnce([this](float dt) { updateFrameStatus(dt); }, kFrameShowSeconds, kHideFrameKey);
  hideFrameOnVisit = false;
  // Entering again (a scene popped back) must not stack a second listener.
  if (touchListener) getEventDispatcher()->removeEventListener(touchListener);
  touchListener = listenToTouches(this, swallowTouches);
}

void DecorationUtil::onExitTransitionDidStart() {
  hideFrameOnVisit = true;
  Node::onExitTransitionDidStart();
}

void DecorationUtil::onExit() {
  hideFrameOnVisit = true;
  Node::onExit();
}

void DecorationUtil::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  // Has to come before the base call, which draws the children.
  if (hideFrameOnVisit) updateFrameStatus(0);
  Node::visit(renderer, parentTransform, parentFlags);
}
