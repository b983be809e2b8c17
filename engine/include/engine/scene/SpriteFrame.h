#pragma once
// A picture inside a texture: the rectangle it occupies (pixels, origin at the
// texture's top-left corner), whether it is stored turned 90 degrees clockwise
// (atlases pack frames that way), and how it was trimmed: the size of the
// untrimmed picture and the offset of the trimmed rectangle's centre from the
// untrimmed centre (points, y up).

#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
 public:
  // Texture loaded through the texture cache. A missing file writes the
  // missing-file line and gives null. Autoreleased.
  static SpriteFrame* create(const std::string& filename, const Rect& rect);
  static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                             const Size& originalSize);
  // originalSize zero means the rectangle's size. Null texture gives null. Autoreleased.
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false,
                                        const Vec2& offset = Vec2::ZERO, const Size& originalSize = Size::ZERO);

  SpriteFrame() = default;
  ~SpriteFrame() override;
  bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize);

  Texture2D* getTexture() const { return _texture; }
  void setTexture(Texture2D* texture) { setRetained(_texture, texture); }
  const Rect& getRect() const { return _rect; }
  void setRect(const Rect& rect) { _rect = rect; }
  // One point is one pixel: the same values under both names.
  const Rect& getRectInPixels() const { return _rect; }
  bool isRotated() const { return _rotated; }
  void setRotated(bool rotated) { _rotated = rotated; }
  const Vec2& getOffset() const { return _offset; }
  void setOffset(const Vec2& offset) { _offset = offset; }
  const Vec2& getOffsetInPixels() const { return _offset; }
  const Size& getOriginalSize() const { return _originalSize; }
  void setOriginalSize(const Size& size) { _originalSize = size; }
  const Size& getOriginalSizeInPixels() const { return _originalSize; }

  // A new frame with the same texture and geometry. Autoreleased.
  SpriteFrame* clone() const;

 private:
  Texture2D* _texture = nullptr;
  Rect _rect;
  bool _rotated = false;
  Vec2 _offset;
  Size _originalSize;
};

// Finds a frame by name for Sprite::createWithSpriteFrameName and friends. The
// default answers null and logs "sprite frame not found: <name>"; the frame
// cache replaces it with its own lookup.
std::function<SpriteFrame*(const std::string&)>& spriteFrameLookup();

// Runs the current lookup (an empty function counts as the default).
SpriteFrame* findSpriteFrame(const std::string& name);

}  // namespace engine
