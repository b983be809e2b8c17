#pragma once
// A one-line text field over a nine-slice background.
//
// A tap on the box (touch begun and lifted on it) starts editing: the box
// becomes the GL view's text input target (GLView::setTextInputTarget), so
// on a desktop typed text goes into it, Backspace deletes the last
// character, Enter returns and Escape stops editing. Tests and other input
// sources call insertText, deleteBackward, returnPressed and endEditing
// directly. A tap elsewhere, another box starting to edit, disabling the box
// or the box leaving the scene also stop editing.
//
// What typing accepts: control characters never; in NUMERIC mode digits
// only, DECIMAL digits and one point, PHONE_NUMBER digits and "+-*#() "; a
// line break ends editing as a return. The maximum length counts UTF-8
// characters (0 or less: no limit) and cuts text being typed or pasted; setText
// takes its text as given. The delegate hears of the start, of each change
// made by typing, of the end, and of a return (after the end).
//
// The text (or, while empty, the placeholder in its own colour) is drawn left
// aligned and vertically centred, inset from the box's left edge. Labels need
// a font file (setFontName / setPlaceholderFontName); without one nothing is
// drawn but the text is still kept.

#include <string>

#include "engine/platform/GLView.h"
#include "engine/scene/Node.h"

namespace engine {

class Label;
class Scale9Sprite;
class Touch;
class Event;

namespace ui {

class EditBox;

class EditBoxDelegate {
 public:
  virtual ~EditBoxDelegate() = default;
  virtual void editBoxEditingDidBegin(EditBox* editBox) {}
  virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) {}
  virtual void editBoxEditingDidEnd(EditBox* editBox) {}
  virtual void editBoxReturn(EditBox* editBox) = 0;
};

class EditBox : public Node, public TextInputTarget {
 public:
  enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
  // PASSWORD shows one '*' per character; INITIAL_CAPS_ALL_CHARACTERS turns
  // typed ASCII letters to capitals; the others are kept for the platform.
  enum class InputFlag { PASSWORD, SENSITIVE, INITIAL_CAPS_WORD, INITIAL_CAPS_SENTENCE, INITIAL_CAPS_ALL_CHARACTERS };
  enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };
  // Pixels between the box's left edge and the text.
  static constexpr float kTextInset = 8.0f;

  // The background may be null (no picture); it is stretched to the size.
  static EditBox* create(const Size& size, Scale9Sprite* normalBackground, Scale9Sprite* pressedBackground = nullptr,
                         Scale9Sprite* disabledBackground = nullptr);
  // A nine-slice background from a picture file.
  static EditBox* create(const Size& size, const std::string& normalBackgroundFile);

  EditBox();
  ~EditBox() override;
  bool init() override;
  virtual bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed,
                                               Scale9Sprite* disabled);

  void setText(const std::string& text);
  const std::string& getText() const { return _text; }
  void setPlaceHolder(const std::string& text);
  const std::string& getPlaceHolder() const { return _placeHolder; }

  void setFont(const std::string& fontName, float fontSize);
  void setFontName(const std::string& fontName);
  void setFontSize(float fontSize);
  void setFontColor(const Color3B& color);
  void setFontColor(const Color4B& color);
  const Color4B& getFontColor() const { return _fontColor; }
  void setPlaceholderFont(const std::string& fontName, float fontSize);
  void setPlaceholderFontName(const std::string& fontName);
  void setPlaceholderFontSize(float fontSize);
  void setPlaceholderFontColor(const Color3B& color);
  void setPlaceholderFontColor(const Color4B& color);
  const Color4B& getPlaceholderFontColor() const { return _placeholderColor; }

  void setMaxLength(int maxLength) { _maxLength = maxLength; }
  int getMaxLength() const { return _maxLength; }
  void setInputMode(InputMode mode) { _inputMode = mode; }
  InputMode getInputMode() const { return _inputMode; }
  void setInputFlag(InputFlag flag);
  InputFlag getInputFlag() const { return _inputFlag; }
  void setReturnType(KeyboardReturnType type) { _returnType = type; }
  KeyboardReturnType getReturnType() const { return _returnType; }

  void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
  EditBoxDelegate* getDelegate() const { return _delegate; }

  void setEnabled(bool enabled);
  bool isEnabled() const { return _enabled; }

  // Editing.
  void openKeyboard();
  bool isEditing() const { return _editing; }
  // Filtered and cut as typing is; a line break returns.
  void insertText(const std::string& utf8) override;
  void deleteBackward() override;
  // Ends editing, then tells the delegate of the return.
  void returnPressed() override;
  // Ends editing without a return.
  void endEditing();
  void escapePressed() override { endEditing(); }
  void closeKeyboard() { endEditing(); }

  Label* getTextLabel() const { return _textLabel; }
  Label* getPlaceholderLabel() const { return _placeholderLabel; }
  Scale9Sprite* getBackground() const { return _background; }

  void setContentSize(const Size& size) override;
  void onExit() override;

 private:
  bool onTouchBegan(Touch* touch, Event* event);
  void onTouchEnded(Touch* touch, Event* event);
  bool isTouchInside(Touch* touch) const;
  // The part of `utf8` the box accepts now, after the filter and the length limit.
  std::string acceptable(const std::string& utf8) const;
  void refreshLabels();
  void updateBackground();

  std::string _text;
  std::string _placeHolder;
  std::string _fontName, _placeholderFontName;
  float _fontSize = 20, _placeholderFontSize = 20;
  Color4B _fontColor = Color4B::WHITE;
  Color4B _placeholderColor = Color4B(170, 170, 170, 255);
  int _maxLength = -1;
  InputMode _inputMode = InputMode::ANY;
  InputFlag _inputFlag = InputFlag::INITIAL_CAPS_SENTENCE;
  KeyboardReturnType _returnType = KeyboardReturnType::DEFAULT;
  EditBoxDelegate* _delegate = nullptr;
  bool _enabled = true;
  bool _editing = false;
  bool _touchStartedInside = false;

  Scale9Sprite* _background = nullptr;  // children
  Scale9Sprite* _pressedBackground = nullptr;
  Scale9Sprite* _disabledBackground = nullptr;
  Label* _textLabel = nullptr;
  Label* _placeholderLabel = nullptr;
};

}  // namespace ui
}  // namespace engine
