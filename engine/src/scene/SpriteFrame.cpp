/*
 * Describes a named picture as a texture plus the rectangle, rotation, offset and original size
 * needed to place it. The create functions end in initWithTexture, which refuses a null texture.
 * Lookup by name goes through a replaceable function, so callers of findSpriteFrame need not know
 * which store answers.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
  return create(filename, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
  Texture2D* texture = TextureCache::getInstance()->addImage(filename);
  if (!texture) return nullptr;  // the cache wrote the missing-file line
  return createWithTexture(texture, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
  auto* frame = new SpriteFrame();
  if (!frame->initWithTexture(texture, rect, rotated, offset, originalSize)) {
    // Not yet autoreleased at this point, so it is deleted directly.
    delete frame;
    return nullptr;
  }
  frame->autorelease();
  return frame;
}

SpriteFrame::~SpriteFrame() {
  if (_texture) _texture->release();
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
  if (!texture) {
    logWarning("sprite frame: no texture");
    return false;
  }
  setRetained(_texture, texture);
  _rect = rect;
  _rotated = rotated;
  _offset = offset;
  // A size with neither side positive means untrimmed, so the rectangle's own size is used.
  _originalSize = (originalSize.width > 0 || originalSize.height > 0) ? originalSize : rect.size;
  return true;
}

SpriteFrame* SpriteFrame::clone() const {
  // The copy is a separate object that shares the texture.
  return createWithTexture(_texture, _rect, _rotated, _offset, _originalSize);
}

namespace {

SpriteFrame* defaultLookup(const std::string& name) {
  logWarning("sprite frame not found: %s", name.c_str());
  return nullptr;
}

}  // namespace

std::function<SpriteFrame*(const std::string&)>& spriteFrameLookup() {
  // A function-local static is built on first use, so the hook can be replaced from another file's
  // start-up code.
  static std::function<SpriteFrame*(const std::string&)> lookup = defaultLookup;
  return lookup;
}

SpriteFrame* findSpriteFrame(const std::string& name) {
  auto& lookup = spriteFrameLookup();
  // An emptied hook falls back to the default, which logs and returns null; calling an empty
  // std::function would throw.
  return lookup ? lookup(name) : defaultLookup(name);
}

}  // namespace engine
