/*
 * A push button built from three stacked pictures and a title, all children of one inner node that
 * is scaled for the press effect. Loading a picture records whether it succeeded, then
 * updateLayout sizes and centres the parts and refreshState chooses the picture to show. A pressed
 * or disabled picture that is absent falls back to the normal one. Touch state arrives through the
 * onPressStateChanged methods, which show one picture and set the zoom.
 */
#include "engine/ui/Button.h"

#include "engine/actions/Actions.h"
#include "engine/actions/ActionsEase.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine::ui {
namespace {
// Lets zoomTo stop its own earlier zoom without touching other actions on the node.
constexpr int kZoomActionTag = 0x3e1c;
}

Button* Button::create() { return createObject<Button>(); }

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType texType) {
  auto* button = new (std::nothrow) Button();
  if (button && button->init(normalImage, selectedImage, disableImage, texType)) {
    button->autorelease();
    return button;
  }
  delete button;
  return nullptr;
}

Button::Button() = default;
Button::~Button() = default;

bool Button::init() { return init("", "", "", TextureResType::LOCAL); }

bool Button::init(const std::string& normalImage, const std::string& selectedImage, const std::string& disableImage,
                  TextureResType texType) {
  if (!Widget::init()) return false;
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
  // Null until here; updateLayout and the press handlers return early on null, so calls that come
  // before this point do nothing to the children.
  _zoomNode = Node::create();
  _zoomNode->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  _zoomNode->setCascadeOpacityEnabled(true);
  _zoomNode->setCascadeColorEnabled(true);
  addChild(_zoomNode);
  for (Scale9Sprite** slot : {&_normalRenderer, &_pressedRenderer, &_disabledRenderer}) {
    *slot = Scale9Sprite::create();
    (*slot)->setScale9Enabled(false);
    // Pictures sit at -1 and the title at 1, which keeps the text on top.
    _zoomNode->addChild(*slot, -1);
  }
  _titleRenderer = Label::create();
  _titleRenderer->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
  _zoomNode->addChild(_titleRenderer, 1);
  // Comes after all children exist, because each load runs updateLayout, which positions the
  // pictures and the title.
  loadTextures(normalImage, selectedImage, disableImage, texType);
  setTouchEnabled(true);
  return true;
}

// --- Pictures --------------------------------------------------------------

void Button::loadInto(Scale9Sprite* renderer, const std::string& name, TextureResType texType, bool& loaded) {
  // Cleared first, so a failed or empty name leaves the flag false and the state handlers use
  // their fallback.
  loaded = false;
  if (!name.empty()) {
    if (texType == TextureResType::PLIST) {
      // The lookup logs an unknown name.
      if (SpriteFrame* frame = findSpriteFrame(name)) {
        renderer->setSpriteFrame(frame);
        loaded = true;
      }
    } else if (Texture2D* texture = TextureCache::getInstance()->addImage(name)) {
      renderer->setTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
      loaded = true;
    }
  }
  // Removes the previous picture, which would otherwise stay in the renderer after a failed load.
  if (!loaded) renderer->setTexture(nullptr, Rect::ZERO);
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType texType) {
  loadTextureNormal(normal, texType);
  loadTexturePressed(selected, texType);
  loadTextureDisabled(disabled, texType);
}

void Button::loadTextureNormal(const std::string& normal, TextureResType texType) {
  loadInto(_normalRenderer, normal, texType, _normalLoaded);
  // Read before updateLayout, which takes the button's size from it unless a custom size applies.
  _normalTextureSize = _normalRenderer->getOriginalSize();
  updateLayout();
  refreshState();
}

void Button::loadTexturePressed(const std::string& selected, TextureResType texType) {
  loadInto(_pressedRenderer, selected, texType, _pressedLoaded);
  updateLayout();
  refreshState();
}

void Button::loadTextureDisabled(const std::string& disabled, TextureResType texType) {
  loadInto(_disabledRenderer, disabled, texType, _disabledLoaded);
  updateLayout();
  refreshState();
}

// --- Size ------------------------------------------------------------------

void Button::setContentSize(const Size& size) {
  // Remembered even while scale-9 is off, but applied only when it is on. Asking for 200x60 on a
  // button with a 120x40 picture keeps 120x40 until setScale9Enabled(true).
  _customSize = size;
  _customSizeSet = true;
  updateLayout();
}

void Button::setScale9Enabled(bool enabled) {
  if (_scale9Enabled == enabled) return;
  _scale9Enabled = enabled;
  for (Scale9Sprite* r : {_normalRenderer, _pressedRenderer, _disabledRenderer}) r->setScale9Enabled(enabled);
  updateLayout();
}

void Button::setCapInsets(const Rect& capInsets) {
  for (Scale9Sprite* r : {_normalRenderer, _pressedRenderer, _disabledRenderer}) r->setCapInsets(capInsets);
}

void Button::updateLayout() {
  if (!_zoomNode) return;
  Size size = _scale9Enabled && _customSizeSet ? _customSize : _normalTextureSize;
  // Calls the base version on purpose: the button's own setContentSize would record this as a
  // custom size and call updateLayout again without end.
  Widget::setContentSize(size);
  Vec2 centre(size.width / 2, size.height / 2);
  _zoomNode->setContentSize(size);
  _zoomNode->setPosition(centre);
  for (Scale9Sprite* r : {_normalRenderer, _pressedRenderer, _disabledRenderer}) {
    r->setPreferredSize(size);
    r->setPosition(centre);
  }
  _titleRenderer->setPosition(centre);
}

// --- States ----------------------------------------------------------------

void Button::showRenderer(Scale9Sprite* shown) {
  for (Scale9Sprite* r : {_normalRenderer, _pressedRenderer, _disabledRenderer}) r->setVisible(r == shown);
}

void Button::zoomTo(float scale, bool animated) {
  // An earlier zoom still running would keep overwriting the new scale.
  _zoomNode->stopActionByTag(kZoomActionTag);
  // A button that is not running gets its final scale at once instead of waiting on an action.
  if (!animated || !isRunning()) {
    _zoomNode->setScale(scale);
    return;
  }
  Action* zoom = EaseSineOut::create(ScaleTo::create(kZoomDuration, scale));
  zoom->setTag(kZoomActionTag);
  _zoomNode->runAction(zoom);
}

void Button::onPressStateChangedToNormal() {
  if (!_zoomNode) return;
  // A button that is enabled but not bright shows the disabled picture if there is one.
  showRenderer(_bright ? _normalRenderer : (_disabledLoaded ? _disabledRenderer : _normalRenderer));
  zoomTo(1.0f, _pressedActionEnabled);
}

void Button::onPressStateChangedToPressed() {
  if (!_zoomNode) return;
  showRenderer(_pressedLoaded ? _pressedRenderer : _normalRenderer);
  // With _zoomScale at 0.1 the target is 1.1. With the press effect off, the scale is left as it
  // is.
  if (_pressedActionEnabled) zoomTo(1.0f + _zoomScale, true);
}

void Button::onPressStateChangedToDisabled() {
  if (!_zoomNode) return;
  showRenderer(_disabledLoaded ? _disabledRenderer : _normalRenderer);
  // Without animation, which also ends a press zoom still in progress.
  zoomTo(1.0f, false);
}

void Button::refreshState() {
  // Disabled wins over highlighted, and highlighted over normal. Loads call this too, because a
  // changed loaded flag can change which picture is shown.
  if (!_enabled)
    onPressStateChangedToDisabled();
  else if (_highlighted)
    onPressStateChangedToPressed();
  else
    onPressStateChangedToNormal();
}

void Button::setBright(bool bright) {
  if (_bright == bright) return;
  _bright = bright;
  refreshState();
}

// --- Title -----------------------------------------------------------------

void Button::setTitleText(const std::string& text) { _titleRenderer->setString(text); }

const std::string& Button::getTitleText() const { return _titleRenderer->getString(); }

void Button::setTitleFontName(const std::string& fontName) {
  _titleFontName = fontName;
  // An empty name is stored but the label keeps its current font.
  if (!fontName.empty()) _titleRenderer->setTTFFont(fontName, _titleFontSize);
}

void Button::setTitleFontSize(float size) {
  // Zero or a negative size keeps the old one. Without a font name the size is only stored, and
  // setTitleFontName applies it later.
  _titleFontSize = size > 0 ? size : _titleFontSize;
  if (!_titleFontName.empty()) _titleRenderer->setTTFFont(_titleFontName, _titleFontSize);
}

void Button::setTitleColor(const Color3B& color) {
  // Replaces the colour channels and keeps the title's current alpha.
  _titleRenderer->setTextColor(Color4B(color, _titleRenderer->getTextColor().a));
}

Color3B Button::getTitleColor() const { return Color3B(_titleRenderer->getTextColor()); }

}  // namespace engine::ui
