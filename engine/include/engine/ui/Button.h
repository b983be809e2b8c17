#pragma once
// A push button: a widget showing a normal, a pressed and a disabled picture
// and an optional title, taking touches from its creation.
//
// Pictures are image files (LOCAL, through the texture cache) or sprite-frame
// names (PLIST). An empty name means no picture of that state: the pressed
// and disabled states then show the normal picture. A missing file writes
// the missing-file line and leaves that picture empty. The content size is
// the normal picture's; with nine-slicing on, it is the size set with
// setContentSize (the normal picture's until one is set). The pressed and
// disabled pictures are stretched to it.
//
// While the finger is on an enabled button it shows the pressed picture and,
// with the pressed action on, grows to 1 + zoom scale (eased, 0.05 s) and
// eases back on release. The zoom acts on the pictures and the title, not on
// the button node, so actions that scale the button itself keep working.
// Touch events are the widget's: BEGAN on a press inside, MOVED, ENDED when
// the finger is lifted inside, CANCELED when lifted outside or taken over by
// a scrolling container. Hidden or disabled buttons take no touches.
// setBright(false) shows the disabled picture on a button that still works.

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Label;
class Scale9Sprite;

namespace ui {

enum class TextureResType { LOCAL, PLIST };

class Button : public Widget {
 public:
  using TextureResType = ui::TextureResType;
  static constexpr float kDefaultZoomScale = 0.1f;
  static constexpr float kZoomDuration = 0.05f;

  static Button* create();
  static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                        const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);

  Button();
  ~Button() override;
  bool init() override;
  virtual bool init(const std::string& normalImage, const std::string& selectedImage,
                    const std::string& disableImage, TextureResType texType);

  void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                    TextureResType texType = TextureResType::LOCAL);
  void loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
  void loadTexturePressed(const std::string& selected, TextureResType texType = TextureResType::LOCAL);
  void loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);
  const Size& getNormalTextureSize() const { return _normalTextureSize; }

  // --- Title -----------------------------------------------------------
  void setTitleText(const std::string& text);
  const std::string& getTitleText() const;
  // A font file; the title draws nothing until it has one.
  void setTitleFontName(const std::string& fontName);
  const std::string& getTitleFontName() const { return _titleFontName; }
  void setTitleFontSize(float size);
  float getTitleFontSize() const { return _titleFontSize; }
  void setTitleColor(const Color3B& color);
  Color3B getTitleColor() const;
  Label* getTitleRenderer() const { return _titleRenderer; }

  // --- Looks -----------------------------------------------------------
  void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
  bool isPressedActionEnabled() const { return _pressedActionEnabled; }
  // How much the pictures grow while pressed (0.1 = 10 %).
  void setZoomScale(float scale) { _zoomScale = scale; }
  float getZoomScale() const { return _zoomScale; }
  void setBright(bool bright);
  bool isBright() const { return _bright; }
  void setScale9Enabled(bool enabled);
  bool isScale9Enabled() const { return _scale9Enabled; }
  void setCapInsets(const Rect& capInsets);
  void setContentSize(const Size& size) override;

  Scale9Sprite* getRendererNormal() const { return _normalRenderer; }
  Scale9Sprite* getRendererClicked() const { return _pressedRenderer; }
  Scale9Sprite* getRendererDisabled() const { return _disabledRenderer; }
  // The node the pictures and the title sit on; it carries the pressed zoom.
  Node* getPressedZoomNode() const { return _zoomNode; }

 protected:
  void onPressStateChangedToNormal() override;
  void onPressStateChangedToPressed() override;
  void onPressStateChangedToDisabled() override;
  void loadInto(Scale9Sprite* renderer, const std::string& name, TextureResType texType, bool& loaded);
  void updateLayout();
  void showRenderer(Scale9Sprite* shown);
  void zoomTo(float scale, bool animated);
  void refreshState();

  Node* _zoomNode = nullptr;  // child; holds the renderers and the title
  Scale9Sprite* _normalRenderer = nullptr;
  Scale9Sprite* _pressedRenderer = nullptr;
  Scale9Sprite* _disabledRenderer = nullptr;
  Label* _titleRenderer = nullptr;
  bool _normalLoaded = false, _pressedLoaded = false, _disabledLoaded = false;
  Size _normalTextureSize;
  Size _customSize;
  bool _customSizeSet = false;
  bool _scale9Enabled = false;
  bool _pressedActionEnabled = false;
  float _zoomScale = kDefaultZoomScale;
  bool _bright = true;
  std::string _titleFontName;
  float _titleFontSize = 14;
};

}  // namespace ui
}  // namespace engine
