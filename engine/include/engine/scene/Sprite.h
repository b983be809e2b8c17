#pragma once
// A node that shows a rectangle of a texture as one quad.
//
// The content size is the untrimmed size of the picture; a trimmed rectangle
// is drawn at its offset inside it. The anchor defaults to the centre. Colour
// and opacity tint the texture; with a premultiplied texture the vertex colour
// is premultiplied too (rgb x opacity), and the default blend function follows
// the texture (premultiplied or straight alpha) until one is set explicitly.
// The node's program (getGLProgram) draws the quad when set, else the
// built-in texture-colour program.
//
// A sprite showing a whole texture that knows where its picture can show
// (Texture2D::getVisibleRect) draws only that part of its quad when the
// result is the same: built-in program, a blend that keeps the target under
// blank texels, no stencil being drawn, and a transform that keeps the axes
// with a scale of a power of two, so the texture coordinates interpolate to
// the very same values. Fewer blank pixels are filled. Likewise an opaque
// texture at full opacity draws without blending, which gives the same.

#include <string>

#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
 public:
  // No texture: draws nothing until it gets one.
  static Sprite* create();
  // Through the texture cache; null (after one missing-file line) when absent.
  static Sprite* create(const std::string& filename);
  static Sprite* create(const std::string& filename, const Rect& rect);
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  // Through spriteFrameLookup(); null when the frame is unknown.
  static Sprite* createWithSpriteFrameName(const std::string& name);

  Sprite();
  ~Sprite() override;
  bool init() override;
  virtual bool initWithFile(const std::string& filename);
  virtual bool initWithFile(const std::string& filename, const Rect& rect);
  virtual bool initWithTexture(Texture2D* texture);
  virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
  virtual bool initWithSpriteFrame(SpriteFrame* frame);
  virtual bool initWithSpriteFrameName(const std::string& name);

  // Keeps the texture rectangle, except that a sprite without one (zero
  // rectangle) takes the whole texture.
  virtual void setTexture(Texture2D* texture);
  // Through the texture cache; a missing file leaves the sprite as it was.
  virtual void setTexture(const std::string& filename);
  Texture2D* getTexture() const { return _texture; }

  // The rectangle of the texture shown (pixels, origin top-left). rotated: the
  // rectangle is stored turned 90 degrees clockwise in the texture, so it
  // covers rect.height x rect.width texels. untrimmedSize becomes the content size.
  void setTextureRect(const Rect& rect);
  virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  const Rect& getTextureRect() const { return _rect; }
  bool isTextureRectRotated() const { return _rectRotated; }
  // Where the trimmed rectangle sits inside the content (after flipping).
  const Vec2& getOffsetPosition() const { return _offsetPosition; }

  virtual void setSpriteFrame(SpriteFrame* frame);
  void setSpriteFrame(const std::string& name);
  // A new frame of the current texture and rectangle. Autoreleased.
  SpriteFrame* getSpriteFrame() const;
  bool isFrameDisplayed(SpriteFrame* frame) const;

  void setFlippedX(bool flipped);
  void setFlippedY(bool flipped);
  bool isFlippedX() const { return _flippedX; }
  bool isFlippedY() const { return _flippedY; }

  void setBlendFunc(const BlendFunc& blend);
  const BlendFunc& getBlendFunc() const { return _blendFunc; }

  void setOpacityModifyRGB(bool modify) override { _opacityModifyRGB = modify; }
  bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

  // Corners in the sprite's own space, texture coordinates, and the colours of the last draw.
  const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  // Whether the last draw left out the blank part of the texture.
  bool wasLastDrawTrimmed() const { return _lastDrawTrimmed; }

 protected:
  void updateBlendFuncForTexture();
  void updateQuadVertices();
  void updateQuadTexCoords();
  void updateQuadColor();
  bool mayTakeShortcuts(const Renderer* renderer) const;
  BlendFunc blendToDraw(bool shortcuts) const;
  // The part of the texture to draw instead of the whole quad, or null.
  const Rect* visibleRectToDraw(bool shortcuts, const Mat4& transform) const;
  void updateVisibleQuad(const Rect& visible);

  // What every draw reads comes first, right after the node's own (see Node).
  Texture2D* _texture = nullptr;
  Rect _rect;
  BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  bool _rectRotated = false;
  bool _flippedX = false;
  bool _flippedY = false;
  bool _opacityModifyRGB = false;
  bool _lastDrawTrimmed = false;
  // The quad cut to the texture's visible rectangle, kept until the quad or
  // the texture's pixels change.
  bool _visibleQuadValid = false;
  unsigned _visibleQuadPixelsVersion = 0;
  V3F_C4B_T2F_Quad _quad{};
  V3F_C4B_T2F_Quad _visibleQuad{};
  bool _blendFuncSet = false;
  // Offset of the trimmed rectangle's centre from the untrimmed centre, as the frame gives it.
  Vec2 _unflippedOffsetPositionFromCenter;
  Vec2 _offsetPosition;
};

}  // namespace engine
