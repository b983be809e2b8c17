#pragma once
// Items of a menu: nodes that a Menu selects while a finger rests on them and
// activates when the finger is lifted on them. Activation runs the item's
// callback with the item as sender. Anchor at the centre; the touch area is
// the content rectangle.

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Label;
class Sprite;

class MenuItem : public Node {
 public:
  using Callback = std::function<void(Ref*)>;

  static MenuItem* create();
  static MenuItem* create(const Callback& callback);

  MenuItem();
  bool init() override;
  virtual bool initWithCallback(const Callback& callback);

  void setCallback(const Callback& callback) { _callback = callback; }
  // Runs the callback when the item is enabled.
  virtual void activate();
  virtual void selected() { _selected = true; }
  virtual void unselected() { _selected = false; }
  bool isSelected() const { return _selected; }
  virtual void setEnabled(bool enabled) { _enabled = enabled; }
  bool isEnabled() const { return _enabled; }

  // The content rectangle in the parent's space.
  Rect rect() const { return getBoundingBox(); }

 protected:
  Callback _callback;
  bool _selected = false;
  bool _enabled = true;
};

// Shows one of three nodes: the normal one, the selected one while selected,
// the disabled one while disabled; a missing selected or disabled node leaves
// the normal one showing. The content size is the normal node's.
class MenuItemSprite : public MenuItem {
 public:
  static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback = nullptr);
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& callback = nullptr);

  virtual bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback);

  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  Node* getNormalImage() const { return _normalImage; }
  Node* getSelectedImage() const { return _selectedImage; }
  Node* getDisabledImage() const { return _disabledImage; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 protected:
  void replaceImage(Node*& slot, Node* image, int z);
  void updateImagesVisibility();

  // Children of the item.
  Node* _normalImage = nullptr;
  Node* _selectedImage = nullptr;
  Node* _disabledImage = nullptr;
};

// A sprite item from image files (through the texture cache). An empty name
// means no image for that state; a missing file writes the missing-file line
// and leaves an empty picture.
class MenuItemImage : public MenuItemSprite {
 public:
  static MenuItemImage* create();
  static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                               const Callback& callback = nullptr);
  static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                               const std::string& disabledImage, const Callback& callback = nullptr);

  bool init() override;
  virtual bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                   const std::string& disabledImage, const Callback& callback);
};

// A label item: grows to 1.2 times its scale while selected, shows the
// disabled colour (grey by default) while disabled.
class MenuItemLabel : public MenuItem {
 public:
  static constexpr float kSelectedZoom = 1.2f;
  static MenuItemLabel* create(Node* label, const Callback& callback = nullptr);

  virtual bool initWithLabel(Node* label, const Callback& callback);

  void setLabel(Node* label);
  Node* getLabel() const { return _label; }
  void setDisabledColor(const Color3B& color);
  const Color3B& getDisabledColor() const { return _disabledColor; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 protected:
  Node* _label = nullptr;
  Color3B _colorBackup = Color3B::WHITE;
  Color3B _disabledColor = Color3B(126, 126, 126);
  float _originalScale = 1.0f;
};

}  // namespace engine
