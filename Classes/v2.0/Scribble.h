#pragma once
// The reveal brush: a sprite drawn with a program of its own that copies,
// where the brush image has alpha, the texels of a hidden target picture
// lying under it. It keeps the blend mode, the target, the shader's settings
// (in its own program, so two brushes never share them) and the stamping loop.
//
// Points handed to paint() are world points; they are turned into canvas
// coordinates (origin at the canvas picture's bottom-left corner), and a
// point outside the canvas is skipped whole.

#include <vector>

#include "engine/base/Math.h"

namespace engine {
class RenderTexture;
class Sprite;
class Texture2D;
}  // namespace engine

class Scribble {
 public:
  // How a stamp meets the canvas (the brush's blend function).
  enum class BrushType : int {
    Replace = 0,             // (ONE, ZERO); (ONE, ONE_MINUS_SRC_ALPHA) when anti-aliased
    PremultipliedBlend = 1,  // (ONE, ONE_MINUS_SRC_ALPHA)
    AlphaBlend = 2,          // (SRC_ALPHA, ONE_MINUS_SRC_ALPHA)
    Fade = 3,                // (ZERO, SRC_ALPHA): the canvas is multiplied by the alpha
    Erase = 4,               // (ZERO, ZERO): the canvas is cleared under the brush
  };

  // Keeps a reference on the brush sprite.
  explicit Scribble(engine::Sprite* brush);
  virtual ~Scribble();
  Scribble(const Scribble&) = delete;
  Scribble& operator=(const Scribble&) = delete;

  // A new program for this brush, cached under a name of its own for as long
  // as the brush lives, with the alpha tests at 0 and the target solid at rate 1.
  virtual void setBrushShader();
  // Any other value is kept as the type and leaves the blend function alone.
  virtual void setBrushType(BrushType type);
  // Ignored when the new target shows the texture of the current one.
  virtual void setTarget(engine::Sprite* target);
  virtual engine::Sprite* getTarget() const { return target; }

  engine::Sprite* getBrush() const { return brush; }
  BrushType getBrushType() const { return brushType; }
  bool isAntiAliasingBrush() const { return antiAliasingBrush; }

  // The brush shows the whole texture.
  void setBrush(engine::Texture2D* texture);
  void setBrushTexture();
  // Values in [0, 1]; others are logged and applied all the same.
  void setBrushAlphaTestValue(float value);
  void setTargetAlphaTestValue(float value);
  void setTargetTexture(engine::Sprite* sprite);
  // Solid: the target's colour; otherwise black with alpha 1 - rate.
  void setTargetSolid(bool solid, float rate);
  // The output times the brush's alpha; takes effect on the blend function
  // only when the type is set again.
  void setAntiAliasingBrush(bool on);
  static void antiAliasing(engine::RenderTexture* canvas);
  static void disAntiAliasing(engine::RenderTexture* canvas);
  // The brush's top-left corner for a stamp at the canvas point.
  void setPaintPosition(const engine::Vec2& canvasPoint);

  void paint(engine::RenderTexture* canvas, const engine::Vec2& worldPoint);
  // Stamps every quarter brush width from `from`, end point excluded.
  void paint(engine::RenderTexture* canvas, const engine::Vec2& from, const engine::Vec2& to);
  void paint(engine::RenderTexture* canvas, const std::vector<engine::Vec2>& worldPoints);

  // The canvas is no longer kept across background and foreground.
  static void removeTargetObserver(engine::RenderTexture* canvas);

 private:
  void releaseBrushShader();

  engine::Sprite* brush = nullptr;
  BrushType brushType = BrushType::Replace;
  engine::Sprite* target = nullptr;
  bool antiAliasingBrush = false;
};
