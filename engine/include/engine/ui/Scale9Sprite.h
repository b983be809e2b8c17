#pragma once
// A picture cut into nine parts that stretches to any size without blurring
// its border: the four corners keep their size, the top and bottom edges
// stretch sideways, the left and right edges stretch upwards and the centre
// both ways.
//
// The cap insets are the centre part, as a rectangle in the picture's own
// pixels with the origin at its top-left corner (as texture rectangles are);
// the zero rectangle means the middle third both ways. The preferred size is
// the content size. When the preferred size is smaller than the two borders
// of an axis together, those borders shrink in proportion and the centre
// vanishes. A trimmed sprite frame is cut along its stored rectangle (the
// transparent margin it lost is not restored).
//
// Colour and opacity tint the picture as for a sprite. The anchor defaults to
// the centre. A missing file writes the missing-file line and gives an empty
// sprite that draws nothing, so callers can go on setting sizes and insets.

#include <string>
#include <vector>

#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Scale9Sprite : public Node {
 public:
  // No picture: draws nothing until it gets one.
  static Scale9Sprite* create();
  static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect::ZERO);
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
  // Through spriteFrameLookup(); an unknown name gives an empty sprite.
  static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);

  Scale9Sprite();
  ~Scale9Sprite() override;
  bool init() override;
  // These answer false only when the node itself cannot be set up; a missing
  // picture leaves the sprite empty (logged).
  virtual bool initWithFile(const std::string& file, const Rect& capInsets = Rect::ZERO);
  virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
  virtual bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);

  // A new picture; the content size becomes the picture's size unless a
  // preferred size was set, and the insets are kept.
  void setSpriteFrame(SpriteFrame* frame);
  // texture rect in pixels, origin top-left; rotated as for sprite frames.
  void setTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
  Texture2D* getTexture() const { return _texture; }
  // Size of the picture itself.
  const Size& getOriginalSize() const { return _originalSize; }

  void setCapInsets(const Rect& insets);
  // The centre rectangle in use (the default third when none was set).
  Rect getCapInsets() const;
  void setInsetLeft(float v);
  void setInsetRight(float v);
  void setInsetTop(float v);
  void setInsetBottom(float v);
  float getInsetLeft() const;
  float getInsetRight() const;
  float getInsetTop() const;
  float getInsetBottom() const;

  void setPreferredSize(const Size& size) { setContentSize(size); }
  const Size& getPreferredSize() const { return _contentSize; }
  void setContentSize(const Size& size) override;

  // Off: the whole picture is stretched as one quad.
  void setScale9Enabled(bool enabled);
  bool isScale9Enabled() const { return _scale9Enabled; }

  void setBlendFunc(const BlendFunc& blend);
  const BlendFunc& getBlendFunc() const { return _blendFunc; }
  void setOpacityModifyRGB(bool modify) override { _opacityModifyRGB = modify; }
  bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

  // The quads of the last layout (9, or 1 with nine-slicing off; fewer when parts are empty).
  const std::vector<V3F_C4B_T2F_Quad>& getQuads() const { return _quads; }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 protected:
  void updateQuads();
  void setInset(float& member, float v);
  // Texture coordinate of a point of the picture (pixels, origin top-left).
  Vec2 texCoord(float px, float py) const;

  Texture2D* _texture = nullptr;
  Rect _rect;
  bool _rotated = false;
  Size _originalSize;
  // Border widths; the default third of the picture while none was set.
  float _left = 0, _right = 0, _top = 0, _bottom = 0;
  bool _insetsSet = false;
  bool _preferredSizeSet = false;
  bool _scale9Enabled = true;
  BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  bool _blendFuncSet = false;
  bool _opacityModifyRGB = false;
  std::vector<V3F_C4B_T2F_Quad> _quads;
};

}  // namespace engine
