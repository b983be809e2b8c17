/*
 * A node that shows one picture and turns a touch that both starts and finishes on it into a call
 * of tapCallback with itself. init registers for touches, initWithName supplies the picture and
 * the item's size, and hitsPicture is the one test shared by the start and the end of a touch.
 */
#include "ui/ChooserItem.h"

#include "engine/scene/Sprite.h"
#include "ui/HitArea.h"
#include "ui/TouchListening.h"

using namespace engine;

ChooserItem* ChooserItem::create() { return createObject<ChooserItem>(); }

ChooserItem::~ChooserItem() {
  if (touchListener) getEventDispatcher()->removeEventListener(touchListener);
}

bool ChooserItem::init() {
  if (!Node::init()) return false;
  touchListener = listenToTouches(this, false);
  return true;
}

void ChooserItem::initWithName(const std::string& fileName) {
  if (fileName.empty()) return;
  Sprite* sprite = Sprite::create(fileName);
  if (!sprite) return;
  // The old picture leaves only once its replacement has loaded, so a failed load keeps what was
  // shown.
  if (picture) picture->removeFromParent();
  picture = sprite;
  addChild(picture);
  setContentSize(picture->getContentSize());
}

bool ChooserItem::hitsPicture(Touch* touch) const {
  return picture && HitArea::contains(this, getContentSize(), picture->getAnchorPointInPoints(), touch->getLocation());
}

bool ChooserItem::onTouchBegan(Touch* touch, Event*) { return itemTouchEnabled && hitsPicture(touch); }

void ChooserItem::onTouchMoved(Touch*, Event*) {}

// The end is tested against this item's own picture, so a touch that wanders
// onto the other item taps nobody.
void ChooserItem::onTouchEnded(Touch* touch, Event*) {
  if (hitsPicture(touch) && tapCallback) tapCallback(this);
}

void ChooserItem::onTouchCancelled(Touch*, Event*) {}
