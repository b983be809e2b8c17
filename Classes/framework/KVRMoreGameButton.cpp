/*
 * Runs a picture button that prepares itself in stages. init registers it for the host's notices
 * and for touches, then leaves the loading to an action on a later frame, which gives the owner
 * time to set sizes and position. initButton loads and scales the pictures, and the showButton
 * without arguments plays the entrance once. A download notice repeats initButton, so a button
 * that had no pictures gets another chance. The image source, the icon index and the manager's
 * single delegate slot are shared between buttons.
 */
#include "framework/KVRMoreGameButton.h"

#include <new>

#include "app/RWVisibleRect.h"
#include "bridges/KVRInternalLibManager.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ActionsEase.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Events.h"

using namespace engine;

const Size KVRMoreGameButton::kDefaultSmallButtonSize(90, 96);
const Size KVRMoreGameButton::kDefaultButtonSize(103, 142);
const Size KVRMoreGameButton::kDefaultIconSize(160, 160);
// Starts at 1 because initButton begins with the first app icon; the first change then takes the
// second entry of the list.
unsigned KVRMoreGameButton::iconIndex = 1;

namespace {

const char* const kMaskImage = "moregames/moregame_mask.png";
// 166 of 255 leaves about 65% of the brightness while the button is pressed.
const Color3B kPressedTint(166, 166, 166);
constexpr float kHorizontalMargin = 18.0f;

KVRMoreGameButton::ImageSource& imageSource() {
  // Created on first use, so setting a source does not depend on the order in which static objects
  // are initialised.
  static KVRMoreGameButton::ImageSource source;
  return source;
}

std::string smallButtonImagePath() {
  auto& s = imageSource();
  return s.smallButtonImagePath ? s.smallButtonImagePath()
                                : KVRMoreGameManager::getInstance()->getSmallButtonImagePath();
}
std::string buttonImagePath() {
  auto& s = imageSource();
  return s.buttonImagePath ? s.buttonImagePath() : KVRMoreGameManager::getInstance()->getButtonImagePath();
}
std::string firstAppIconPath() {
  auto& s = imageSource();
  return s.firstAppIconPath ? s.firstAppIconPath() : KVRMoreGameManager::getInstance()->getFirstAppIconPath();
}
std::vector<std::string> iconsPath() {
  auto& s = imageSource();
  return s.iconsPath ? s.iconsPath() : KVRMoreGameManager::getInstance()->getIconsPath();
}

}  // namespace

// Replaces the whole source for all buttons: a member left empty in the new one goes back to the
// manager, even if the previous source had filled it.
void KVRMoreGameButton::setImageSource(ImageSource source) { imageSource() = std::move(source); }

KVRMoreGameButton* KVRMoreGameButton::create(bool small) {
  auto* button = new (std::nothrow) KVRMoreGameButton(small);
  if (button && button->init()) {
    // The caller gets an autoreleased object and must add it to a parent or retain it to keep it.
    button->autorelease();
    return button;
  }
  delete button;
  return nullptr;
}

KVRMoreGameButton::KVRMoreGameButton(bool isSmall) : small(isSmall) {}

KVRMoreGameButton::~KVRMoreGameButton() {
  // The scheduled lambda holds a bare this and must not run once the object is gone.
  unscheduleAllCallbacks();
  // Only its own registration: a newer button keeps the host's notices.
  auto* manager = KVRMoreGameManager::getInstance();
  if (manager->moreGameDelegate == static_cast<KVRMoreGameDelegate*>(this)) manager->moreGameDelegate = nullptr;
}

bool KVRMoreGameButton::init() {
  if (!Sprite::init()) return false;
  setVisible(false);
  // Defaults go in before the delayed initButton reads them, so setters called right after create
  // still decide the first scale.
  smallButtonSize = kDefaultSmallButtonSize;
  buttonSize = kDefaultButtonSize;
  iconSize = kDefaultIconSize;
  updateButtonInfo();
  // Only the large button has an icon. Ticks that come before its icon sprite exists are ignored
  // by changeIcon.
  if (!small) schedule([this](float) { changeIcon(); }, kIconInterval, "changeIcon");
  return true;
}

void KVRMoreGameButton::updateButtonInfo() {
  auto* manager = KVRMoreGameManager::getInstance();
  // The manager has one delegate slot, so the newest button takes it over. It is filled before
  // refresh so that a notice sent during that call would find this button.
  manager->moreGameDelegate = this;
  manager->refresh();

  auto* listener = EventListenerTouchOneByOne::create();
  // A touch that onTouchBegan accepts goes no further; a refused one still reaches the nodes
  // underneath.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
  listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
  // A touch taken away from the button clicks nothing but must not leave it grey.
  listener->onTouchCancelled = [this](Touch*, Event*) { tint(Color3B::WHITE); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

  // The pictures are looked at on the next frame, once the owner has placed the button.
  runAction(Sequence::create(DelayTime::create(0), CallFunc::create([this] { initButton(); })));
}

bool KVRMoreGameButton::loadPicture(Sprite* sprite, const std::string& path) {
  Texture2D* texture = TextureCache::getInstance()->addImage(path);
  // Rejecting empty sizes here protects the callers, which divide by the width and height of the
  // loaded picture.
  if (!texture || texture->getContentSize().width <= 0 || texture->getContentSize().height <= 0) return false;
  sprite->setTexture(texture);
  // Sets the content size to the full new picture; the scale calculations read it from there.
  sprite->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
  return true;
}

void KVRMoreGameButton::initButton() {
  if (small) {
    std::string path = smallButtonImagePath();
    // A picture that cannot be read counts as none: the button stays as it is.
    if (path.empty() || !loadPicture(this, path)) return;
    const Size& image = getContentSize();
    // Each axis is scaled on its own, so the picture fills the target size whatever its
    // proportions. An image of 180 x 192 at the default 90 x 96 gets 0.5 on both.
    setScale(smallButtonSize.width / image.width, smallButtonSize.height / image.height);
    showButton();
    return;
  }

  std::string iconPath = firstAppIconPath();
  std::string imagePath = buttonImagePath();
  // The large button needs both pictures. With either missing it stays hidden until a later
  // download notice brings it back here.
  if (iconPath.empty() || imagePath.empty()) return;
  if (!loadPicture(this, imagePath)) return;
  const Size& image = getContentSize();
  setScale(buttonSize.width / image.width, buttonSize.height / image.height);

  // The clip, mask and icon nodes are built once; later calls only exchange the icon's picture.
  if (!iconSprite) {
    iconSprite = Sprite::create();
    loadPicture(iconSprite, iconPath);
    Sprite* mask = Sprite::create(kMaskImage);
    if (!mask) logWarning("Can not find %s", kMaskImage);
    iconClip = ClippingNode::create(mask);
    iconClip->setInverted(false);
    iconClip->setAlphaThreshold(0);
    iconClip->addChild(iconSprite);
    // Measured in the button's unscaled image, since the clip is its child. With an image 284
    // points high shown at 142, the 176 appears 88 points above the bottom edge.
    iconClip->setPosition(image.width / 2, 176);
    addChild(iconClip);
  } else {
    loadPicture(iconSprite, iconPath);
  }
  showButton();
}

void KVRMoreGameButton::showButton() {
  if (small) {
    // After the first entrance a repeated initButton only renews picture and scale. The width
    // check keeps the division below away from zero.
    if (smallShown || getContentSize().width <= 0) return;
    smallShown = true;
    setScale(0);
    setRotation(-180);
    setVisible(true);
    // The steps run one after the other, 0.6 s in all, and end at the same scale that initButton
    // computed.
    runAction(Sequence::create(RotateTo::create(0.3f, 0),
                               ScaleTo::create(0.3f, smallButtonSize.width / getContentSize().width,
                                               smallButtonSize.height / getContentSize().height)));
    return;
  }

  restPosition = getPosition();
  // A position of (0, 0) counts as not placed yet. iconShown then stays false, so a later
  // initButton can still start the entrance.
  if (iconShown || restPosition == Vec2::ZERO || !iconSprite) return;
  iconShown = true;
  iconSprite->setScale(0);
  setVisible(true);
  float iconWidth = iconSprite->getContentSize().width;
  // The width is 0 when the icon file could not be loaded, and 1 then stands in for the quotient.
  // iconSize is in the button's own units: 160 in a button scaled by 0.5 appears 80 wide.
  float iconScale = iconWidth > 0 ? iconSize.width / iconWidth : 1.0f;
  // The sequence runs on the button, while TargetedAction applies the scaling to the icon alone.
  runAction(Sequence::create(MoveTo::create(0, restPosition),
                             TargetedAction::create(iconSprite, EaseBackInOut::create(ScaleTo::create(0.2f, iconScale)))));
}

void KVRMoreGameButton::changeIcon() {
  if (!iconSprite) return;
  std::vector<std::string> icons = iconsPath();
  // Wraps around, and also copes with a list that has become shorter: with three icons the index
  // goes 1, 2, then 3 becomes 0.
  if (iconIndex >= icons.size()) iconIndex = 0;
  // The empty-list test must come first, because index 0 does not exist in an empty list. An empty
  // entry falls back to the first app icon too.
  std::string path = icons.empty() || icons[iconIndex].empty() ? firstAppIconPath() : icons[iconIndex];
  if (!path.empty() && loadPicture(iconSprite, path)) {
    // Worked out again for each picture, as icons may differ in size: 320 wide gives 0.5.
    // loadPicture has already ruled out a zero width.
    iconSprite->setScale(iconSize.width / iconSprite->getContentSize().width);
    iconSprite->setVisible(true);
    iconSprite->setOpacity(255);
  }
  // Advances even when loading failed, so one unreadable icon does not hold up the rotation.
  ++iconIndex;
}

void KVRMoreGameButton::showButton(Node* parent, bool withBanner) {
  if (!parent) return;
  Size margin = getMarginSize(withBanner);
  const Size& parentSize = parent->getContentSize();
  // Places the centre, hence the half sizes. In a parent 640 wide, the default large button gets x
  // = 640 - 18 - 51.5 = 570.5.
  setPosition(parentSize.width - margin.width - buttonSize.width / 2, margin.height + buttonSize.height / 2);
  // Only placement happens here; visibility is left to the entrance. A button that already has a
  // parent stays with it.
  if (!getParent()) parent->addChild(this, kZOrder);
}

bool KVRMoreGameButton::isLandscape() {
  GLView* view = Director::getInstance()->getOpenGLView();
  if (!view) return false;
  const Size& frame = view->getFrameSize();
  return frame.width > frame.height;
}

Size KVRMoreGameButton::getMarginSize(bool withBanner) {
  float m = 10;
  if (withBanner) {
    if (KVRInternalLibManager::getInstance()->isTablet())
      m = 100;
    else
      m = isLandscape() ? 92 : 60;
  }
  // m density-independent pixels in design points.
  float vertical = 0;
  GLView* view = Director::getInstance()->getOpenGLView();
  float frameHeight = view ? view->getFrameSize().height : 0;
  // Without a view the margin is 0 instead of a division by zero. Example: design height 1136, m =
  // 60, density 3 and a frame of 1920 pixels give 1136 * 180 / 1920 = 106.5.
  if (frameHeight > 0)
    vertical = RWVisibleRect::getDesignSize().height * m * KVRInternalLibManager::getInstance()->densityScale() /
               frameHeight;
  return Size(kHorizontalMargin, vertical);
}

// Only stores the size; a picture already on screen keeps its scale until initButton runs again.
void KVRMoreGameButton::setSmallButtonSize(const Size& size) {
  smallButtonSize = size == Size::ZERO ? kDefaultSmallButtonSize : size;
}
void KVRMoreGameButton::setButtonSize(const Size& size) {
  buttonSize = size == Size::ZERO ? kDefaultButtonSize : size;
}
void KVRMoreGameButton::setIconSize(const Size& size) { iconSize = size == Size::ZERO ? kDefaultIconSize : size; }

// Tests only that paths are given, not that the files can be read.
bool KVRMoreGameButton::hasImages() {
  if (small) return !smallButtonImagePath().empty();
  return !firstAppIconPath().empty() && !buttonImagePath().empty();
}

void KVRMoreGameButton::tint(const Color3B& color) {
  setColor(color);
  // The icon hangs below the clipping node and gets the colour explicitly; a small button has
  // none.
  if (iconSprite) iconSprite->setColor(color);
}

bool KVRMoreGameButton::onTouchBegan(Touch* touch, Event*) {
  // Without its pictures the button is hidden and has no size: nothing to press.
  if (!isVisible() || getContentSize().width <= 0) return false;
  // The bounding box is in the parent's coordinates, so the touch is converted to that space
  // first.
  Vec2 p = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
  if (!getBoundingBox().containsPoint(p)) return false;
  tint(kPressedTint);
  return true;
}

void KVRMoreGameButton::onTouchEnded(Touch* touch, Event*) {
  // The click call may remove the button from its parent; this reference keeps it alive for the
  // tint at the end. The call is copied too, so it may replace clickCall while running.
  RefPtr<KVRMoreGameButton> keep(this);
  if (hasImages()) {
    Vec2 p = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    // Letting go outside the button cancels the click, but the tint is still taken back.
    if (getBoundingBox().containsPoint(p))
      if (auto call = clickCall) call(this);
  }
  tint(Color3B::WHITE);
}

void KVRMoreGameButton::downloadImagesFinished() {
  log("downloadImagesFinished");
  // Loading waits for an action instead of running inside the host's notice. If the entrance has
  // already played, this only refreshes the pictures.
  runAction(Sequence::create(DelayTime::create(0), CallFunc::create([this] { initButton(); })));
}
