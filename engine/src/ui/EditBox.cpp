/*
 * A one-line text field with switchable backgrounds, a text label and a placeholder. A touch
 * released inside calls openKeyboard, which registers the box as the single GLView text input
 * target; typed text then passes through acceptable into _text, and refreshLabels shows it.
 * endEditing undoes the registration and is also reached from the return key, a touch elsewhere,
 * disabling and leaving the scene. The delegate hears of typed changes, not of setText.
 */
#include "engine/ui/EditBox.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/scene/Events.h"
#include "engine/scene/Label.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine::ui {
namespace {

bool visibleInTree(const Node* node) {
  for (; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Counts all bytes except UTF-8 continuation bytes (10xxxxxx): "aé" is three bytes and gives 2.
size_t countCharacters(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed, Scale9Sprite* disabled) {
  auto* box = new (std::nothrow) EditBox();
  if (box && box->initWithSizeAndBackgroundSprite(size, normal, pressed, disabled)) {
    box->autorelease();
    return box;
  }
  delete box;
  return nullptr;
}

EditBox* EditBox::create(const Size& size, const std::string& normalBackgroundFile) {
  return create(size, Scale9Sprite::create(normalBackgroundFile));
}

EditBox::EditBox() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

// Clears the shared input target so that GLView is not left pointing at a dead box; the delegate
// is not told.
EditBox::~EditBox() {
  if (GLView::getTextInputTarget() == this) GLView::setTextInputTarget(nullptr);
}

bool EditBox::init() { return initWithSizeAndBackgroundSprite(Size::ZERO, nullptr, nullptr, nullptr); }

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed,
                                              Scale9Sprite* disabled) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  setCascadeOpacityEnabled(true);
  // Missing sprites still use up a step, so normal, pressed and disabled keep -3, -2 and -1, all
  // behind the labels at 1.
  int z = -3;
  for (Scale9Sprite* bg : {normal, pressed, disabled}) {
    if (!bg) {
      ++z;
      continue;
    }
    bg->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addChild(bg, z++);
  }
  _background = normal;
  _pressedBackground = pressed;
  _disabledBackground = disabled;

  _textLabel = Label::create();
  _placeholderLabel = Label::create();
  for (Label* label : {_textLabel, _placeholderLabel}) {
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    addChild(label, 1);
  }

  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
  listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
  listener->onTouchCancelled = [this](Touch*, Event*) {
    _touchStartedInside = false;
    updateBackground();
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

  // Runs after the sprites and labels are stored in the members, because setContentSize lays out
  // what it finds there.
  setContentSize(size);
  refreshLabels();
  return true;
}

void EditBox::setContentSize(const Size& size) {
  Node::setContentSize(size);
  Vec2 centre(size.width / 2, size.height / 2);
  for (Scale9Sprite* bg : {_background, _pressedBackground, _disabledBackground}) {
    if (!bg) continue;
    bg->setPreferredSize(size);
    bg->setPosition(centre);
  }
  for (Label* label : {_textLabel, _placeholderLabel})
    if (label) label->setPosition(kTextInset, size.height / 2);
  updateBackground();
}

// --- Text and looks --------------------------------------------------------

void EditBox::setText(const std::string& text) {
  _text = text;
  refreshLabels();
}

void EditBox::setPlaceHolder(const std::string& text) {
  _placeHolder = text;
  refreshLabels();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
  _fontName = fontName;
  _fontSize = fontSize;
  // With no font name the size is only remembered; it takes effect once setFontName passes it in
  // again.
  if (!_fontName.empty()) {
    _textLabel->setTTFFont(_fontName, _fontSize);
    // The placeholder uses the text font until it has one of its own.
    if (_placeholderFontName.empty()) _placeholderLabel->setTTFFont(_fontName, _fontSize);
  }
  refreshLabels();
}

void EditBox::setFontName(const std::string& fontName) { setFont(fontName, _fontSize); }
void EditBox::setFontSize(float fontSize) { setFont(_fontName, fontSize); }
void EditBox::setFontColor(const Color3B& color) { setFontColor(Color4B(color, 255)); }

void EditBox::setFontColor(const Color4B& color) {
  _fontColor = color;
  refreshLabels();
}

void EditBox::setPlaceholderFont(const std::string& fontName, float fontSize) {
  _placeholderFontName = fontName;
  _placeholderFontSize = fontSize;
  if (!_placeholderFontName.empty()) _placeholderLabel->setTTFFont(_placeholderFontName, _placeholderFontSize);
  refreshLabels();
}

void EditBox::setPlaceholderFontName(const std::string& fontName) { setPlaceholderFont(fontName, _placeholderFontSize); }
void EditBox::setPlaceholderFontSize(float fontSize) { setPlaceholderFont(_placeholderFontName, fontSize); }
void EditBox::setPlaceholderFontColor(const Color3B& color) { setPlaceholderFontColor(Color4B(color, 255)); }

void EditBox::setPlaceholderFontColor(const Color4B& color) {
  _placeholderColor = color;
  refreshLabels();
}

void EditBox::setInputFlag(InputFlag flag) {
  _inputFlag = flag;
  refreshLabels();
}

void EditBox::refreshLabels() {
  if (!_textLabel) return;
  std::string shown = _text;
  // One star per character, not per byte, so a two-byte letter does not show as two.
  if (_inputFlag == InputFlag::PASSWORD) shown.assign(countCharacters(_text), '*');
  _textLabel->setString(shown);
  _textLabel->setTextColor(_fontColor);
  _textLabel->setVisible(!_text.empty());
  _placeholderLabel->setString(_placeHolder);
  _placeholderLabel->setTextColor(_placeholderColor);
  _placeholderLabel->setVisible(_text.empty());
}

// Shows at most one background and falls back to the normal one when the sprite for the present
// state is missing.
void EditBox::updateBackground() {
  Scale9Sprite* shown = _background;
  if (!_enabled && _disabledBackground)
    shown = _disabledBackground;
  else if (_enabled && _touchStartedInside && _pressedBackground)
    shown = _pressedBackground;
  for (Scale9Sprite* bg : {_background, _pressedBackground, _disabledBackground})
    if (bg) bg->setVisible(bg == shown);
}

void EditBox::setEnabled(bool enabled) {
  // Set before endEditing, so a delegate that reacts to the end by calling openKeyboard is
  // refused.
  _enabled = enabled;
  if (!enabled) {
    _touchStartedInside = false;
    endEditing();
  }
  updateBackground();
}

// --- Editing ---------------------------------------------------------------

void EditBox::openKeyboard() {
  if (_editing || !_enabled) return;
  // The former target is dismissed before this box registers, so whatever it does to the shared
  // target cannot undo the registration below.
  if (TextInputTarget* other = GLView::getTextInputTarget(); other && other != this) other->escapePressed();
  RefPtr<EditBox> keep(this);
  _editing = true;
  GLView::setTextInputTarget(this);
  if (_delegate) _delegate->editBoxEditingDidBegin(this);
}

void EditBox::endEditing() {
  if (!_editing) return;
  RefPtr<EditBox> keep(this);
  // Cleared first, so a nested call from the delegate returns at once and the end is reported
  // once.
  _editing = false;
  // Another box may have taken the target already, and its registration must stay.
  if (GLView::getTextInputTarget() == this) GLView::setTextInputTarget(nullptr);
  if (_delegate) _delegate->editBoxEditingDidEnd(this);
}

void EditBox::returnPressed() {
  if (!_editing) return;
  RefPtr<EditBox> keep(this);
  endEditing();
  if (_delegate) _delegate->editBoxReturn(this);
}

// Filters typed text against the length limit, the flag and the mode, and returns the part to
// append. The text already in _text is not checked, so what setText stored may break these rules.
std::string EditBox::acceptable(const std::string& utf8) const {
  std::string out;
  size_t room = _maxLength > 0 ? static_cast<size_t>(_maxLength) : SIZE_MAX;
  size_t have = countCharacters(_text);
  // The values are unsigned, so the comparison must come first to avoid wrapping below zero when
  // _text is already over the limit. With a limit of 5 and 3 characters present, "abc" is cut to
  // "ab".
  room = have >= room ? 0 : room - have;
  bool hasPoint = _text.find('.') != std::string::npos;
  for (size_t i = 0; i < utf8.size() && room > 0;) {
    // Cut to the bytes left, so a sequence broken off at the end is not counted past the string.
    size_t n = std::min(sequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    std::string ch = utf8.substr(i, n);
    i += n;
    if (n == 1) {
      char c = ch[0];
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) continue;
      if (_inputFlag == InputFlag::INITIAL_CAPS_ALL_CHARACTERS && c >= 'a' && c <= 'z') ch[0] = c - 'a' + 'A';
    }
    bool ok = true;
    switch (_inputMode) {
      case InputMode::NUMERIC: ok = n == 1 && isDigit(ch[0]); break;
      case InputMode::DECIMAL:
        // hasPoint also covers points accepted in this call: "1.2.3" typed into an empty box
        // becomes "1.23".
        ok = n == 1 && (isDigit(ch[0]) || (ch[0] == '.' && !hasPoint));
        if (ok && ch[0] == '.') hasPoint = true;
        break;
      // strchr would also find the terminating zero, but control characters were skipped above.
      case InputMode::PHONE_NUMBER: ok = n == 1 && (isDigit(ch[0]) || std::strchr("+-*#() ", ch[0])); break;
      default: break;
    }
    if (!ok) continue;
    out += ch;
    --room;
  }
  return out;
}

void EditBox::insertText(const std::string& utf8) {
  if (!_editing) return;
  RefPtr<EditBox> keep(this);
  // Only the text before the first line break is used: "12", a line break and "34" insert 12, then
  // act as return, and 34 is dropped.
  size_t lineBreak = utf8.find_first_of("\r\n");
  std::string accepted = acceptable(utf8.substr(0, lineBreak));
  if (!accepted.empty()) {
    _text += accepted;
    refreshLabels();
    if (_delegate) _delegate->editBoxTextChanged(this, _text);
  }
  if (lineBreak != std::string::npos) returnPressed();
}

void EditBox::deleteBackward() {
  if (!_editing || _text.empty()) return;
  // Steps back over continuation bytes to the lead byte, so a whole character goes: "aé" becomes
  // "a".
  size_t i = _text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(_text[i]) & 0xC0) == 0x80) --i;
  _text.erase(i);
  refreshLabels();
  RefPtr<EditBox> keep(this);
  if (_delegate) _delegate->editBoxTextChanged(this, _text);
}

// --- Touches ---------------------------------------------------------------

bool EditBox::isTouchInside(Touch* touch) const {
  return Rect(Vec2::ZERO, _contentSize).containsPoint(convertToNodeSpace(touch->getLocation()));
}

bool EditBox::onTouchBegan(Touch* touch, Event*) {
  bool inside = _enabled && visibleInTree(this) && isTouchInside(touch);
  if (!inside) {
    // A touch elsewhere ends editing and goes on to whoever wants it.
    endEditing();
    return false;
  }
  _touchStartedInside = true;
  updateBackground();
  return true;
}

void EditBox::onTouchEnded(Touch* touch, Event*) {
  bool wasPressed = _touchStartedInside;
  _touchStartedInside = false;
  updateBackground();
  // The release must be inside too, so sliding off the box before lifting does not open the
  // keyboard.
  if (wasPressed && _enabled && isTouchInside(touch)) openKeyboard();
}

void EditBox::onExit() {
  // Ends editing first, so a box off the stage does not stay the input target and the delegate
  // still gets its end call.
  endEditing();
  _touchStartedInside = false;
  Node::onExit();
}

}  // namespace engine::ui
