/*
 * Clickable menu entries: a base item that runs a callback, a sprite version that swaps pictures
 * by state, an image version that loads those pictures from files, and a label version that zooms
 * and recolours. Selecting and enabling change flags and looks; the callback runs from activate
 * alone. MenuItemSprite ends its flag and picture changes in updateImagesVisibility, while
 * MenuItemLabel relies on _originalScale and _colorBackup to find its way back to its normal
 * looks.
 */
#include "engine/ui/MenuItem.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"

namespace engine {

// --- MenuItem --------------------------------------------------------------

MenuItem* MenuItem::create() { return create(nullptr); }

MenuItem* MenuItem::create(const Callback& callback) {
  auto* item = new (std::nothrow) MenuItem();
  if (item && item->initWithCallback(callback)) {
    item->autorelease();
    return item;
  }
  delete item;
  return nullptr;
}

MenuItem::MenuItem() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

bool MenuItem::init() { return initWithCallback(nullptr); }

bool MenuItem::initWithCallback(const Callback& callback) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  _callback = callback;
  _enabled = true;
  _selected = false;
  return true;
}

void MenuItem::activate() {
  if (!_enabled || !_callback) return;
  // The callback may remove the item (and the menu) from the tree.
  RefPtr<MenuItem> keep(this);
  // The copy keeps the function alive if it replaces the item's callback while running.
  Callback callback = _callback;
  callback(this);
}

// --- MenuItemSprite --------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
  return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
  auto* item = new (std::nothrow) MenuItemSprite();
  if (item && item->initWithNormalSprite(normal, selected, disabled, callback)) {
    item->autorelease();
    return item;
  }
  delete item;
  return nullptr;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
  if (!initWithCallback(callback)) return false;
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  return true;
}

// Swaps the node behind one image member, passed by reference so that the three setters share this
// code. The member is a plain pointer to a child of the item, so it has to change together with
// the child list.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int z) {
  // Going on with the same node would add it a second time and then remove it, leaving the slot
  // pointing at a removed child.
  if (slot == image) return;
  if (image) {
    addChild(image, z);
    image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    image->setPosition(Vec2::ZERO);
  }
  if (slot) removeChild(slot, true);
  slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
  replaceImage(_normalImage, image, 0);
  // The normal picture alone gives the item its size, and with it the area that Menu tests for
  // touches; larger selected or disabled pictures do not extend it.
  setContentSize(_normalImage ? _normalImage->getContentSize() : Size::ZERO);
  updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
  replaceImage(_selectedImage, image, 0);
  updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
  replaceImage(_disabledImage, image, 0);
  updateImagesVisibility();
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateImagesVisibility();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImagesVisibility();
}

// At most one picture is visible. An item without a selected or disabled picture keeps showing the
// normal one in that state, and a selection is not shown while the item is disabled.
void MenuItemSprite::updateImagesVisibility() {
  Node* shown = _normalImage;
  if (!_enabled && _disabledImage)
    shown = _disabledImage;
  else if (_enabled && _selected && _selectedImage)
    shown = _selectedImage;
  for (Node* image : {_normalImage, _selectedImage, _disabledImage})
    if (image) image->setVisible(image == shown);
}

// --- MenuItemImage ---------------------------------------------------------

namespace {

// An image of a state: null for an empty name, an empty sprite for a missing file.
Node* stateImage(const std::string& file) {
  if (file.empty()) return nullptr;
  if (Sprite* sprite = Sprite::create(file)) return sprite;
  return Sprite::create();
}

}  // namespace

MenuItemImage* MenuItemImage::create() { return createObject<MenuItemImage>(); }

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const Callback& callback) {
  return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback) {
  auto* item = new (std::nothrow) MenuItemImage();
  if (item && item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback)) {
    item->autorelease();
    return item;
  }
  delete item;
  return nullptr;
}

// Empty names give null images, so a default item has zero size until a normal image is set.
bool MenuItemImage::init() { return initWithNormalImage("", "", "", nullptr); }

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const Callback& callback) {
  return initWithNormalSprite(stateImage(normalImage), stateImage(selectedImage), stateImage(disabledImage),
                              callback);
}

// --- MenuItemLabel ---------------------------------------------------------

namespace {
constexpr int kZoomActionTag = 0x3e1a;
}

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
  auto* item = new (std::nothrow) MenuItemLabel();
  if (item && item->initWithLabel(label, callback)) {
    item->autorelease();
    return item;
  }
  delete item;
  return nullptr;
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback) {
  if (!initWithCallback(callback)) return false;
  _originalScale = 1.0f;
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  setLabel(label);
  return true;
}

void MenuItemLabel::setLabel(Node* label) {
  if (label == _label) return;
  if (label) {
    addChild(label);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(Vec2::ZERO);
    // The item takes its size, and so its touch area, from the label at this moment.
    setContentSize(label->getContentSize());
  } else {
    setContentSize(Size::ZERO);
  }
  if (_label) removeChild(_label, true);
  _label = label;
}

void MenuItemLabel::setDisabledColor(const Color3B& color) {
  _disabledColor = color;
  // While the item is enabled the colour is only stored; setEnabled applies it later.
  if (!_enabled) setColor(color);
}

void MenuItemLabel::selected() {
  if (!_enabled) return;
  MenuItem::selected();
  // A zoom in progress means getScale is an in-between value, so the stored resting scale is kept.
  // If the item is shrinking through 1.1 towards 1 when pressed again, _originalScale stays 1;
  // reading 1.1 would make it grow with each quick tap.
  if (Action* zoom = getActionByTag(kZoomActionTag))
    stopAction(zoom);
  else
    _originalScale = getScale();
  Action* zoom = ScaleTo::create(0.1f, _originalScale * kSelectedZoom);
  zoom->setTag(kZoomActionTag);
  runAction(zoom);
}

void MenuItemLabel::unselected() {
  if (!_enabled) return;
  MenuItem::unselected();
  // Two zooms running together would both write the scale, so the old one is stopped first.
  stopActionByTag(kZoomActionTag);
  Action* zoom = ScaleTo::create(0.1f, _originalScale);
  zoom->setTag(kZoomActionTag);
  runAction(zoom);
}

void MenuItemLabel::setEnabled(bool enabled) {
  // A second disable would save the disabled colour as the backup, and enabling could then not
  // bring the real colour back.
  if (_enabled == enabled) return;
  if (enabled) {
    setColor(_colorBackup);
  } else {
    _colorBackup = getColor();
    setColor(_disabledColor);
  }
  MenuItem::setEnabled(enabled);
}

}  // namespace engine
