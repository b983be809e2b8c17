/*
 * Stacks one list entry from picture files and turns a touch on its icon into a call of
 * selectCallback. init builds the pictures, sizes the cell and registers a listener on it. That
 * listener takes a touch only if it begins inside the icon's box, and its end hands the cell to
 * the callback. The owner sets the callback after create and shows the choice through setSelected.
 */
#include "scenes/ItemCell.h"

#include "engine/base/Log.h"

using namespace engine;

namespace {
constexpr int kFrameZ = 2;
constexpr int kBadgeZ = 5;
const Vec2 kBadgePosition(30, -30);
}  // namespace

ItemCell* ItemCell::create(const std::string& backgroundPath, const std::string& highlightPath,
                           const std::string& framePath, const std::string& iconPath, const std::string& badgePath,
                           int badgeTag) {
  return createObject<ItemCell>(backgroundPath, highlightPath, framePath, iconPath, badgePath, badgeTag);
}

bool ItemCell::init(const std::string& bgPath, const std::string& hlPath, const std::string& frPath,
                    const std::string& iconPath, const std::string& badgePath, int badgeTag) {
  if (!Node::init()) return false;
  recordIndex = 0;
  selectCallback = nullptr;
  backgroundPath = bgPath;
  highlightPath = hlPath;
  framePath = frPath;

  // An empty path or a picture that fails to load leaves its pointer null, which setSelected
  // allows for.
  if (!backgroundPath.empty() && (background = Sprite::create(backgroundPath))) addChild(background);
  if (!highlightPath.empty() && (highlight = Sprite::create(highlightPath))) {
    highlight->setVisible(false);
    addChild(highlight);
  }
  if (!framePath.empty() && (selectionFrame = Sprite::create(framePath))) {
    selectionFrame->setVisible(false);
    addChild(selectionFrame, kFrameZ);
  }
  // The icon is a picture only: the cell's own listener decides on the touch.
  iconButton = ui::Button::create(iconPath, iconPath, iconPath);
  iconButton->setZoomScale(0);
  iconButton->setPressedActionEnabled(false);
  iconButton->setTouchEnabled(false);
  addChild(iconButton);
  if (!badgePath.empty() && (badge = Sprite::create(badgePath))) {
    badge->setTag(badgeTag);
    badge->setPosition(kBadgePosition);
    addChild(badge, kBadgeZ);
  }

  // A wider background gives its whole size, height included: 120 x 90 behind a 100 x 100 icon
  // makes a 120 x 90 cell.
  const Size icon = iconButton->getContentSize();
  const bool widerBackground = background && background->getContentSize().width > icon.width;
  setContentSize(widerBackground ? background->getContentSize() : icon);

  auto* listener = EventListenerTouchOneByOne::create();
  // Unswallowed, so the scrolling view can follow the same finger.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](Touch* t, Event* e) { return _onTouchBegan(t, e); };
  listener->onTouchEnded = [this](Touch* t, Event* e) { _onTouchEnded(t, e); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

bool ItemCell::_onTouchBegan(Touch* touch, Event*) {
  if (!iconButton->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) return false;
  log("contain");
  return true;
}

void ItemCell::_onTouchEnded(Touch*, Event*) {
  // Runs a copy, so the callback may replace selectCallback while it is running.
  if (auto callback = selectCallback) callback(this);
}

void ItemCell::setSelected(bool selected) {
  if (background) background->setVisible(!selected);
  if (highlight) highlight->setVisible(selected);
  if (selectionFrame) selectionFrame->setVisible(selected);
}
