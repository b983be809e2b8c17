#pragma once
// Layers filled with one colour or a two-colour gradient over their content size.

#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

// The colour is the node colour and its alpha the node opacity, so tints and
// fades apply as for any node. Straight alpha blending by default.
class LayerColor : public Layer {
 public:
  // Transparent black over the whole window.
  static LayerColor* create();
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);

  bool init() override;
  virtual bool initWithColor(const Color4B& color);
  virtual bool initWithColor(const Color4B& color, float width, float height);

  void changeWidth(float width);
  void changeHeight(float height);
  void changeWidthAndHeight(float width, float height);

  void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
  const BlendFunc& getBlendFunc() const { return _blendFunc; }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 protected:
  // Colours of the four corners for the current displayed colour and opacity.
  virtual void cornerColors(Color4B& bl, Color4B& br, Color4B& tl, Color4B& tr) const;
  BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

// A linear gradient from the start colour to the end colour along a direction
// (default (0, -1): start at the top, end at the bottom). With compressed
// interpolation (the default) the two colours sit exactly on the extreme
// corners for diagonal directions too.
class LayerGradient : public LayerColor {
 public:
  static LayerGradient* create();
  static LayerGradient* create(const Color4B& start, const Color4B& end);
  static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& direction);

  bool init() override;
  using LayerColor::initWithColor;
  virtual bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction = Vec2(0, -1));

  void setStartColor(const Color3B& c) { _startColor = c; }
  const Color3B& getStartColor() const { return _startColor; }
  void setEndColor(const Color3B& c) { _endColor = c; }
  const Color3B& getEndColor() const { return _endColor; }
  void setStartOpacity(uint8_t o) { _startOpacity = o; }
  uint8_t getStartOpacity() const { return _startOpacity; }
  void setEndOpacity(uint8_t o) { _endOpacity = o; }
  uint8_t getEndOpacity() const { return _endOpacity; }
  void setVector(const Vec2& v) { _direction = v; }
  const Vec2& getVector() const { return _direction; }
  void setCompressedInterpolation(bool on) { _compressed = on; }
  bool isCompressedInterpolation() const { return _compressed; }

 protected:
  void cornerColors(Color4B& bl, Color4B& br, Color4B& tl, Color4B& tr) const override;

  Color3B _startColor = Color3B::BLACK;
  Color3B _endColor = Color3B::BLACK;
  uint8_t _startOpacity = 255;
  uint8_t _endOpacity = 255;
  Vec2 _direction{0, -1};
  bool _compressed = true;
};

}  // namespace engine
