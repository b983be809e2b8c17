/*
 * Draws a picture stretched to a chosen size while its borders keep their own size, by cutting it
 * into up to nine quads. Changes to the texture, borders, size or scale9 switch are stored in
 * members and followed by updateQuads, which rebuilds the whole quad list from that shared state;
 * draw then colours the list and hands it to the renderer. The picture has to be in place before
 * the cap insets, because the right and bottom borders are measured from its far edges. A sprite
 * whose picture was not found is still created, but has no quads to draw.
 */
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {
namespace {

// Runs init on a fresh sprite. If it fails, the sprite is deleted before autorelease is ever
// called, so callers get either an autoreleased sprite or null.
template <class Init>
Scale9Sprite* makeScale9(Init&& init) {
  auto* sprite = new (std::nothrow) Scale9Sprite();
  if (sprite && std::forward<Init>(init)(sprite)) {
    sprite->autorelease();
    return sprite;
  }
  delete sprite;
  return nullptr;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() { return makeScale9([](Scale9Sprite* s) { return s->init(); }); }

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
  return makeScale9([&](Scale9Sprite* s) { return s->initWithFile(file, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  return makeScale9([&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
  return makeScale9([&](Scale9Sprite* s) { return s->initWithSpriteFrameName(name, capInsets); });
}

Scale9Sprite::Scale9Sprite() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

Scale9Sprite::~Scale9Sprite() {
  if (_texture) _texture->release();
}

bool Scale9Sprite::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& capInsets) {
  if (!init()) return false;
  // The cache writes the missing-file line.
  if (Texture2D* texture = TextureCache::getInstance()->addImage(file))
    setTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
  setCapInsets(capInsets);
  return true;
}

// False means only that init failed. A null frame is logged and the insets are still applied.
bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  if (!init()) return false;
  if (frame)
    setSpriteFrame(frame);
  else
    logWarning("scale9 sprite: no sprite frame");
  setCapInsets(capInsets);
  return true;
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
  return initWithSpriteFrame(findSpriteFrame(name), capInsets);
}

// A null frame leaves the current picture untouched.
void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    logWarning("scale9 sprite: no sprite frame");
    return;
  }
  setTexture(frame->getTexture(), frame->getRect(), frame->isRotated());
}

void Scale9Sprite::setTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  setRetained(_texture, texture);
  _rect = rect;
  _rotated = rotated;
  // The size is that of the upright picture even when rotated is true; texCoord does the turning.
  _originalSize = rect.size;
  // A blend mode given through setBlendFunc outlasts texture changes. Otherwise the mode follows
  // the alpha format of each new texture, and so does the colour scaling in draw.
  if (!_blendFuncSet) {
    bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
    _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    _opacityModifyRGB = premultiplied;
  }
  // Calls the Node version on purpose: the override would mark the size as chosen by the caller,
  // and later pictures could no longer resize the sprite.
  if (!_preferredSizeSet) Node::setContentSize(_originalSize);
  updateQuads();
}

void Scale9Sprite::setBlendFunc(const BlendFunc& blend) {
  _blendFunc = blend;
  _blendFuncSet = true;
}

// --- Insets ----------------------------------------------------------------

void Scale9Sprite::setCapInsets(const Rect& insets) {
  // The rectangle is the stretchable centre, y down, and is stored as four border widths. For a 30
  // x 30 picture, (10, 8, 12, 10) gives left 10, top 8, right 30 - 22 = 8 and bottom 30 - 18 = 12.
  // A zero rectangle returns to borders of one third each.
  if (insets.isZero()) {
    _insetsSet = false;
  } else {
    _insetsSet = true;
    _left = std::max(0.0f, insets.getMinX());
    _top = std::max(0.0f, insets.getMinY());
    _right = std::max(0.0f, _originalSize.width - insets.getMaxX());
    _bottom = std::max(0.0f, _originalSize.height - insets.getMaxY());
  }
  updateQuads();
}

Rect Scale9Sprite::getCapInsets() const {
  float l = getInsetLeft(), t = getInsetTop();
  return Rect(l, t, _originalSize.width - l - getInsetRight(), _originalSize.height - t - getInsetBottom());
}

float Scale9Sprite::getInsetLeft() const { return _insetsSet ? _left : _originalSize.width / 3; }
float Scale9Sprite::getInsetRight() const { return _insetsSet ? _right : _originalSize.width / 3; }
float Scale9Sprite::getInsetTop() const { return _insetsSet ? _top : _originalSize.height / 3; }
float Scale9Sprite::getInsetBottom() const { return _insetsSet ? _bottom : _originalSize.height / 3; }

// Setting one border fixes the other three at their current values.
void Scale9Sprite::setInset(float& member, float v) {
  // The thirds are written out before member is assigned, since member refers to one of these same
  // four fields and would be overwritten. With a 30 wide picture on default borders,
  // setInsetLeft(5) gives left 5 and right 10.
  if (!_insetsSet) {
    _left = getInsetLeft();
    _right = getInsetRight();
    _top = getInsetTop();
    _bottom = getInsetBottom();
    _insetsSet = true;
  }
  member = std::max(0.0f, v);
  updateQuads();
}

void Scale9Sprite::setInsetLeft(float v) { setInset(_left, v); }
void Scale9Sprite::setInsetRight(float v) { setInset(_right, v); }
void Scale9Sprite::setInsetTop(float v) { setInset(_top, v); }
void Scale9Sprite::setInsetBottom(float v) { setInset(_bottom, v); }

// --- Layout ----------------------------------------------------------------

void Scale9Sprite::setContentSize(const Size& size) {
  // From here on a new texture no longer changes the size.
  _preferredSizeSet = true;
  Node::setContentSize(Size(std::max(0.0f, size.width), std::max(0.0f, size.height)));
  updateQuads();
}

void Scale9Sprite::setScale9Enabled(bool enabled) {
  if (_scale9Enabled == enabled) return;
  _scale9Enabled = enabled;
  updateQuads();
}

// Maps a point of the upright picture (pixels, y down) to texture coordinates. It divides by the
// texture size without a check, so updateQuads rules out a missing or empty texture first.
Vec2 Scale9Sprite::texCoord(float px, float py) const {
  float tw = static_cast<float>(_texture->getPixelsWide());
  float th = static_cast<float>(_texture->getPixelsHigh());
  // A rotated rectangle is stored turned clockwise: the picture's left column is the stored top row.
  if (_rotated) return Vec2((_rect.origin.x + _originalSize.height - py) / tw, (_rect.origin.y + px) / th);
  return Vec2((_rect.origin.x + px) / tw, (_rect.origin.y + py) / th);
}

void Scale9Sprite::updateQuads() {
  // Cleared before the early returns, so a sprite that has lost its texture or area does not go on
  // drawing old quads.
  _quads.clear();
  if (!_texture || _texture->getPixelsWide() <= 0 || _texture->getPixelsHigh() <= 0) return;
  const float w = _originalSize.width, h = _originalSize.height;
  const float W = _contentSize.width, H = _contentSize.height;
  if (w <= 0 || h <= 0 || W <= 0 || H <= 0) return;

  // Columns and rows: destination edges (points, y up) and picture edges (pixels, y down).
  float xs[4], us[4], ys[4], vs[4];
  if (_scale9Enabled) {
    // Left and top are served first and the opposite border gets what remains: for w = 30, borders
    // 20 and 15 become 20 and 10.
    float l = std::min(getInsetLeft(), w), r = std::min(getInsetRight(), w - l);
    float t = std::min(getInsetTop(), h), b = std::min(getInsetBottom(), h - t);
    // When the sprite is narrower than both borders together, they shrink in proportion. Borders
    // of 10 and 10 in a width of 10 give kx = 0.5, so xs is 0, 5, 5, 10 and the empty middle
    // column is skipped below. The picture edges in us stay unscaled.
    float kx = l + r > W ? W / (l + r) : 1.0f;
    float ky = t + b > H ? H / (t + b) : 1.0f;
    float dl = l * kx, dr = r * kx, dt = t * ky, db = b * ky;
    xs[0] = 0, xs[1] = dl, xs[2] = W - dr, xs[3] = W;
    us[0] = 0, us[1] = l, us[2] = w - r, us[3] = w;
    ys[0] = 0, ys[1] = db, ys[2] = H - dt, ys[3] = H;
    // Row 0 is the bottom of the sprite but the end of the picture, so vs runs from h down to 0.
    vs[0] = h, vs[1] = h - b, vs[2] = t, vs[3] = 0;
  } else {
    // Doubled edges leave the outer rows and columns empty, so the loop below emits just the
    // middle cell as one quad over the whole picture.
    xs[0] = xs[1] = 0, xs[2] = xs[3] = W;
    us[0] = us[1] = 0, us[2] = us[3] = w;
    ys[0] = ys[1] = 0, ys[2] = ys[3] = H;
    vs[0] = vs[1] = h, vs[2] = vs[3] = 0;
  }
  for (int row = 0; row < 3; ++row) {
    if (ys[row + 1] - ys[row] <= 0) continue;
    for (int col = 0; col < 3; ++col) {
      if (xs[col + 1] - xs[col] <= 0) continue;
      V3F_C4B_T2F_Quad q{};
      float x1 = xs[col], x2 = xs[col + 1], y1 = ys[row], y2 = ys[row + 1];
      q.bl.vertices = {x1, y1, 0};
      q.br.vertices = {x2, y1, 0};
      q.tl.vertices = {x1, y2, 0};
      q.tr.vertices = {x2, y2, 0};
      q.bl.texCoords = texCoord(us[col], vs[row]);
      q.br.texCoords = texCoord(us[col + 1], vs[row]);
      q.tl.texCoords = texCoord(us[col], vs[row + 1]);
      q.tr.texCoords = texCoord(us[col + 1], vs[row + 1]);
      _quads.push_back(q);
    }
  }
}

void Scale9Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (!renderer || _quads.empty()) return;
  Color4B c(_displayedColor, _displayedOpacity);
  // Premultiplied textures need the colour scaled by opacity as well. Adding 127 rounds to
  // nearest: 200 at opacity 128 gives 25727 / 255 = 100. c is built anew for each draw, so the
  // scaling does not add up.
  if (_opacityModifyRGB) {
    c.r = static_cast<uint8_t>((c.r * _displayedOpacity + 127) / 255);
    c.g = static_cast<uint8_t>((c.g * _displayedOpacity + 127) / 255);
    c.b = static_cast<uint8_t>((c.b * _displayedOpacity + 127) / 255);
  }
  // Colours are filled in at draw time, so a change of colour or opacity needs no new quads.
  for (auto& q : _quads) q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = c;
  renderer->drawQuads(_quads.data(), _quads.size(), transform, _texture, _glProgram, _blendFunc);
}

}  // namespace engine
