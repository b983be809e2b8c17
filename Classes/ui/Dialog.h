#pragma once
// The game's modal question and message box: dims the whole screen, shows a
// nine-slice panel of the caller's size with a title line, a message and
// either one OK button (button type 1) or YES and NO (any other type), and
// lets no touch through to the scene below. A press shrinks the panel away in
// 0.3 s, runs onConfirm (OK, YES) or onCancel (NO) with the pointer given to
// create, and removes the dialog.
//
//     auto* dialog = Dialog::create(engine::Size(500, 360), nullptr, 2);
//     dialog->setContentText("Start over?");
//     scene->addChild(dialog, 9999, 9999);
//     dialog->setPosition(director->getVisibleOrigin());
//     dialog->onConfirm = [](void*) { ... };
//
// A dialog removed by someone else (the back key removes the running scene's
// child with tag 9999) runs neither callback.

#include <functional>
#include <string>

#include "engine/scene/LayerColor.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class Ref;
class Scale9Sprite;
}  // namespace engine

class Dialog : public engine::LayerColor {
 public:
  // Tag and z-order under which callers put a dialog on the running scene.
  static constexpr int kDialogTag = 9999;
  // Markers in the buttons' user-data slot.
  static constexpr intptr_t kConfirmMarker = 99;
  static constexpr intptr_t kCancelMarker = 1;

  std::function<void(void*)> onCancel;
  std::function<void(void*)> onConfirm;

  static Dialog* create(const engine::Size& size, void* userPointer, int buttonType);
  // The game's way to ask: a dialog with the text, added to the running scene
  // with z-order and tag kDialogTag at the visible origin. Null without a
  // running scene.
  static Dialog* showOnRunningScene(const engine::Size& size, int buttonType, const char* text);
  ~Dialog() override;
  bool init() override;

  virtual void setContentText(const char* text);
  virtual void setPositiveBtnText(const char* text);
  virtual void setNegativeBtnText(const char* text);
  // A new pair of buttons from "dialog/" + each image name.
  virtual void setSelectBtn(const char* confirmImage, const char* cancelImage);
  virtual void setTitleText(const char* text);

  // The message's place: (W/2, 0.6 H) of the panel.
  void refreshPosition();

  engine::Scale9Sprite* getPanel() const { return bgSprite; }
  engine::Label* getTitleLabel() const { return titleLabel; }
  engine::Label* getContentLabel() const { return contentLabel; }
  engine::Label* getPositiveLabel() const { return positiveLabel; }
  engine::Label* getNegativeLabel() const { return negativeLabel; }
  engine::LayerColor* getMaskLayer() const { return maskLayer; }
  engine::Menu* getMenu() const { return menu; }
  int getButtonType() const { return buttonType; }

 protected:
  void onClick(engine::Ref* item);
  // The cancel ending and the confirm ending.
  void dismiss();
  void onBack();

 private:
  float _fontScale() const;
  // A menu item from two sprites of the image, with its label (font 30).
  engine::MenuItem* _makeButton(const std::string& image, intptr_t marker, engine::Label** label);
  // Runs one of the callbacks, then leaves the parent.
  void _finish(const std::function<void(void*)>& callback);

  engine::Scale9Sprite* bgSprite = nullptr;
  engine::Label* titleLabel = nullptr;
  engine::LayerColor* maskLayer = nullptr;
  engine::Label* contentLabel = nullptr;
  engine::Label* positiveLabel = nullptr;
  engine::Label* negativeLabel = nullptr;
  engine::Size dialogSize;
  int buttonType = 0;
  void* userPointer = nullptr;
  engine::Menu* menu = nullptr;
};
