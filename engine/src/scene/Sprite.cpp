/*
 * Shows one rectangle of a texture as a four-corner quad in node space. The init functions and the
 * frame setters end in setTextureRect, which stores the rectangle and recomputes positions and
 * texture coordinates, while colours are filled in only when drawing. draw then picks the blend
 * and, where the result stays the same, replaces the full quad with a smaller one over the
 * texture's visible rectangle. That smaller quad is cached between draws, so a change of geometry
 * or texture has to clear _visibleQuadValid, which both quad updaters do first.
 */
#include "engine/scene/Sprite.h"

#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {
namespace {

// Allocates a sprite, runs one of its init functions and autoreleases it.
template <class Init>
Sprite* makeSprite(Init&& init) {
  auto* sprite = new (std::nothrow) Sprite();
  if (sprite && std::forward<Init>(init)(sprite)) {
    // Only a sprite whose init succeeded goes to the autorelease pool; a failed one is still owned
    // here and is deleted directly.
    sprite->autorelease();
    return sprite;
  }
  // Also reached when the nothrow new returned null, and deleting null does nothing.
  delete sprite;
  return nullptr;
}

// A null texture gives an empty rectangle, which draw later skips.
Rect wholeTexture(Texture2D* texture) {
  return texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
}

}  // namespace

Sprite* Sprite::create() { return makeSprite([](Sprite* s) { return s->init(); }); }

Sprite* Sprite::create(const std::string& filename) {
  return makeSprite([&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
  return makeSprite([&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  return makeSprite([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite::Sprite() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

Sprite::~Sprite() {
  if (_texture) _texture->release();
}

// A sprite without a texture is valid: its zero rectangle draws nothing, and the first setTexture
// gives it the whole texture's size.
bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO, false); }

bool Sprite::initWithFile(const std::string& filename) {
  // The cache writes the missing-file line.
  Texture2D* texture = TextureCache::getInstance()->addImage(filename);
  // Failing here makes the matching create return null instead of an empty sprite.
  if (!texture) return false;
  return initWithTexture(texture, wholeTexture(texture), false);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
  Texture2D* texture = TextureCache::getInstance()->addImage(filename);
  if (!texture) return false;
  return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture) { return initWithTexture(texture, wholeTexture(texture), false); }

// The other init functions end here. Flips, offset and the blend flag are reset before the calls
// below because updateBlendFuncForTexture and setTextureRect read them, so initialising again
// starts from a clean state.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  _flippedX = _flippedY = false;
  _unflippedOffsetPositionFromCenter = Vec2::ZERO;
  _blendFuncSet = false;
  setRetained(_texture, texture);
  updateBlendFuncForTexture();
  setTextureRect(rect, rotated, rect.size);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    logWarning("sprite: no sprite frame");
    return false;
  }
  if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
  // initWithTexture sized the sprite to the trimmed rectangle; this adds the frame's offset and
  // original size. A 40x30 picture cut from a 64x64 original goes from content size 40x30 to
  // 64x64.
  setSpriteFrame(frame);
  return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
  SpriteFrame* frame = findSpriteFrame(name);
  if (!frame) return false;
  return initWithSpriteFrame(frame);
}

// --- Texture ---------------------------------------------------------------

void Sprite::updateBlendFuncForTexture() {
  // A blend chosen through setBlendFunc survives texture changes until initWithTexture clears the
  // flag.
  if (_blendFuncSet) return;
  bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
  _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
  // Premultiplied texels carry their alpha in the colour channels, so fading has to scale the
  // vertex colour as well; updateQuadColor does that when this is set.
  _opacityModifyRGB = premultiplied;
}

void Sprite::setTexture(Texture2D* texture) {
  if (texture == _texture) return;
  setRetained(_texture, texture);
  updateBlendFuncForTexture();
  // Only a sprite with no size yet takes the whole texture. Otherwise the rectangle stays and its
  // coordinates are recomputed for the new texture: 32 texels from the left edge end at 0.25 in a
  // 128-wide texture but at 0.5 in a 64-wide one.
  if (_rect.size.width <= 0 && _rect.size.height <= 0 && texture)
    setTextureRect(wholeTexture(texture));
  else
    updateQuadTexCoords();
}

void Sprite::setTexture(const std::string& filename) {
  Texture2D* texture = TextureCache::getInstance()->addImage(filename);
  // A file that fails to load leaves the current texture in place.
  if (texture) setTexture(texture);
}

void Sprite::setBlendFunc(const BlendFunc& blend) {
  _blendFunc = blend;
  _blendFuncSet = true;
}

// --- Geometry --------------------------------------------------------------

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// rect.size is the upright size even when rotated is true. The content size has to be set before
// updateQuadVertices, which centres the rectangle inside it.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  _rect = rect;
  _rectRotated = rotated;
  setContentSize(untrimmedSize);
  updateQuadVertices();
  updateQuadTexCoords();
}

// Places the trimmed picture inside the untrimmed content box. With content 100x80, a rectangle of
// 60x40 and offset (5, -3), x runs from 5 + 20 = 25 to 85 and y from -3 + 20 = 17 to 57. Flipped
// in x the offset becomes -5 and x runs from 15 to 75, the mirror image about the centre at 50.
void Sprite::updateQuadVertices() {
  _visibleQuadValid = false;
  Vec2 offset = _unflippedOffsetPositionFromCenter;
  if (_flippedX) offset.x = -offset.x;
  if (_flippedY) offset.y = -offset.y;
  _offsetPosition.x = offset.x + (_contentSize.width - _rect.size.width) / 2;
  _offsetPosition.y = offset.y + (_contentSize.height - _rect.size.height) / 2;
  float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
  float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
  _quad.bl.vertices = {x1, y1, 0};
  _quad.br.vertices = {x2, y1, 0};
  _quad.tl.vertices = {x1, y2, 0};
  _quad.tr.vertices = {x2, y2, 0};
}

void Sprite::updateQuadTexCoords() {
  // Cleared before the early returns, so a trimmed quad built for the previous texture is not
  // reused.
  _visibleQuadValid = false;
  if (!_texture) return;
  float w = static_cast<float>(_texture->getPixelsWide());
  float h = static_cast<float>(_texture->getPixelsHigh());
  // A texture without pixels would make the divisions below divide by zero.
  if (w <= 0 || h <= 0) return;
  // Texture rows run top-down: t = 0 is the top edge of the texture.
  if (_rectRotated) {
    // Stored turned clockwise: the picture's left column is the stored top row.
    float left = _rect.origin.x / w, right = (_rect.origin.x + _rect.size.height) / w;
    // In the sheet the rectangle spans its height across and its width down. An upright 60x20
    // picture at (10, 30) in a 100x100 sheet gives left 0.1, right 0.3, top 0.3 and bottom 0.9.
    float top = _rect.origin.y / h, bottom = (_rect.origin.y + _rect.size.width) / h;
    // The picture's horizontal axis runs down the sheet, so a flip in x swaps the vertical pair
    // and a flip in y the horizontal one.
    if (_flippedX) std::swap(top, bottom);
    if (_flippedY) std::swap(left, right);
    _quad.bl.texCoords = {left, top};
    _quad.br.texCoords = {left, bottom};
    _quad.tl.texCoords = {right, top};
    _quad.tr.texCoords = {right, bottom};
  } else {
    float left = _rect.origin.x / w, right = (_rect.origin.x + _rect.size.width) / w;
    float top = _rect.origin.y / h, bottom = (_rect.origin.y + _rect.size.height) / h;
    if (_flippedX) std::swap(left, right);
    if (_flippedY) std::swap(top, bottom);
    // Node y grows upwards while t grows downwards, so the lower corners take the larger t.
    _quad.bl.texCoords = {left, bottom};
    _quad.br.texCoords = {right, bottom};
    _quad.tl.texCoords = {left, top};
    _quad.tr.texCoords = {right, top};
  }
}

void Sprite::updateQuadColor() {
  Color4B c(_displayedColor, _displayedOpacity);
  // At full opacity the premultiplied colour is the colour itself.
  if (_opacityModifyRGB && _displayedOpacity != 255) {
    // Integer scaling with rounding: 200 at opacity 128 gives (25600 + 127) / 255 = 100. The
    // product is computed as int, so it cannot overflow the byte before the division.
    c.r = static_cast<uint8_t>((c.r * _displayedOpacity + 127) / 255);
    c.g = static_cast<uint8_t>((c.g * _displayedOpacity + 127) / 255);
    c.b = static_cast<uint8_t>((c.b * _displayedOpacity + 127) / 255);
  }
  // Left alone when it is the same: most sprites keep their colour, and a
  // write would dirty the quad's memory every frame.
  if (_quad.bl.colors == c && _quad.br.colors == c && _quad.tl.colors == c && _quad.tr.colors == c) return;
  _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = c;
}

void Sprite::setFlippedX(bool flipped) {
  if (_flippedX == flipped) return;
  _flippedX = flipped;
  // Positions change as well as texture coordinates, because the offset of a trimmed frame is
  // mirrored with its picture.
  updateQuadVertices();
  updateQuadTexCoords();
}

void Sprite::setFlippedY(bool flipped) {
  if (_flippedY == flipped) return;
  _flippedY = flipped;
  updateQuadVertices();
  updateQuadTexCoords();
}

// --- Frames ----------------------------------------------------------------

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    logWarning("sprite: no sprite frame");
    return;
  }
  // Stored before setTextureRect, whose vertex update reads it. Flips are not touched, so they
  // carry over from frame to frame.
  _unflippedOffsetPositionFromCenter = frame->getOffset();
  if (frame->getTexture() != _texture) {
    setRetained(_texture, frame->getTexture());
    updateBlendFuncForTexture();
  }
  setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
  if (SpriteFrame* frame = findSpriteFrame(name)) setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
  if (!_texture) return nullptr;
  // The sprite keeps a frame's values, not the frame, so each call builds a new autoreleased
  // object. It is not the pointer once passed to setSpriteFrame.
  return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _unflippedOffsetPositionFromCenter,
                                        _contentSize);
}

// Compares values rather than pointers, so a different frame object with the same texture,
// rectangle and offset counts as displayed.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
  return frame && frame->getTexture() == _texture && frame->getRect() == _rect &&
         frame->getOffset() == _unflippedOffsetPositionFromCenter;
}

// --- Drawing ---------------------------------------------------------------

namespace {

// Under a blank source texel (0, 0, 0, 0) the target keeps its colour.
bool keepsTargetUnderBlank(const BlendFunc& blend) {
  // With a zero source each of these factors equals 1, so the target is multiplied by one and
  // nothing is added to it.
  return blend.dst == GL_ONE || blend.dst == GL_ONE_MINUS_SRC_ALPHA || blend.dst == GL_ONE_MINUS_SRC_COLOR;
}

bool isPowerOfTwo(float f) {
  int exponent = 0;
  // frexp splits a number into a fraction in [0.5, 1) and an exponent, and only powers of two have
  // the fraction 0.5. 4 is 0.5 * 2^3 and passes, 3 is 0.75 * 2^2 and fails, and zero fails too.
  // fabs lets mirrored scales through.
  return std::frexp(std::fabs(f), &exponent) == 0.5f;
}

// Axes kept (flips and quarter turns allowed) and scaled by powers of two.
bool keepsCoordinatesExact(const Mat4& t) {
  const float* m = t.m;
  // x and y must not feed depth or w, and w must stay 1, so no perspective divide alters the
  // corners.
  if (m[2] != 0 || m[6] != 0 || m[3] != 0 || m[7] != 0 || m[15] != 1) return false;
  // x stays x and y stays y, each with its own scale: 2 and -0.5 pass, 1.5 does not.
  if (m[1] == 0 && m[4] == 0) return isPowerOfTwo(m[0]) && isPowerOfTwo(m[5]);
  // Quarter turn: x and y change places, so the scales sit off the diagonal.
  if (m[0] == 0 && m[5] == 0) return isPowerOfTwo(m[1]) && isPowerOfTwo(m[4]);
  return false;
}

}  // namespace

// Either shortcut needs the built-in program (another may colour blank
// texels or make opaque ones translucent) and a renderer that allows them.
bool Sprite::mayTakeShortcuts(const Renderer* renderer) const {
  // The null check also protects blendToDraw and visibleRectToDraw, which use _texture without a
  // check once shortcuts is true.
  if (!_texture || renderer->isPlainSprites()) return false;
  return !_glProgram || _glProgram == GLProgramCache::getInstance()->getBuiltInProgram(BuiltInProgram::TextureColor);
}

// An opaque picture at full opacity over-blended by its own alpha comes out
// as itself: the blending's read of the target can be skipped.
BlendFunc Sprite::blendToDraw(bool shortcuts) const {
  // At source alpha 1 both source factors equal 1 and the target factor equals 0, which is what a
  // disabled blend writes.
  const bool overBlend = (_blendFunc.src == GL_ONE || _blendFunc.src == GL_SRC_ALPHA) &&
                         _blendFunc.dst == GL_ONE_MINUS_SRC_ALPHA;
  if (shortcuts && overBlend && _texture->isOpaque() && _displayedOpacity == 255) return BlendFunc::DISABLE;
  return _blendFunc;
}

// Null means the full quad has to be drawn. A rectangle comes back only if the skipped texels
// would leave the target unchanged, the sprite shows the whole unrotated texture, and the
// transform adds no rounding that could shift the trimmed edges.
const Rect* Sprite::visibleRectToDraw(bool shortcuts, const Mat4& transform) const {
  if (!shortcuts || !keepsTargetUnderBlank(_blendFunc)) return nullptr;
  // The rectangle is the whole texture's: a rectangle of an atlas has its own.
  const Size texels(static_cast<float>(_texture->getPixelsWide()), static_cast<float>(_texture->getPixelsHigh()));
  if (_rectRotated || _rect.origin != Vec2::ZERO || _rect.size != texels) return nullptr;
  const Rect* visible = _texture->getVisibleRect();
  if (!visible || !keepsCoordinatesExact(transform)) return nullptr;
  return visible;
}

// The corners of the visible rectangle, mapped the way the quad maps the
// texture (flips included).
void Sprite::updateVisibleQuad(const Rect& visible) {
  const float texW = static_cast<float>(_texture->getPixelsWide());
  const float texH = static_cast<float>(_texture->getPixelsHigh());
  const float x1 = _quad.bl.vertices.x, y1 = _quad.bl.vertices.y;
  const float x2 = _quad.tr.vertices.x, y2 = _quad.tr.vertices.y;
  auto corner = [&](float u, float v) {
    V3F_C4B_T2F c{};
    // Products before the division keep whole texels exact.
    const float across = u * (x2 - x1) / texW, down = v * (y2 - y1) / texH;
    // u and v count texels from the texture's top-left. For a 64x64 texture on a quad from (0, 0)
    // to (64, 64), the texel corner (8, 16) lands at (8, 48), or at (56, 48) when flipped in x.
    c.vertices = {_flippedX ? x2 - across : x1 + across, _flippedY ? y1 + down : y2 - down, 0};
    // Not swapped for flips, because the positions above already mirror the corner.
    c.texCoords = {u / texW, v / texH};
    return c;
  };
  const float left = visible.getMinX(), right = visible.getMaxX();
  const float top = visible.getMinY(), bottom = visible.getMaxY();
  _visibleQuad.tl = corner(left, top);
  _visibleQuad.tr = corner(right, top);
  _visibleQuad.bl = corner(left, bottom);
  _visibleQuad.br = corner(right, bottom);
  _visibleQuadValid = true;
  // The visible rectangle depends on the pixels, so draw rebuilds the quad once the texture
  // reports another version.
  _visibleQuadPixelsVersion = _texture->getPixelsVersion();
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (!renderer || _rect.size.width <= 0 || _rect.size.height <= 0) return;
  // Must run before the trimmed quad copies its colour from _quad below.
  updateQuadColor();
  const bool shortcuts = mayTakeShortcuts(renderer);
  const BlendFunc blend = blendToDraw(shortcuts);
  const Rect* visible = visibleRectToDraw(shortcuts, transform);
  _lastDrawTrimmed = visible != nullptr;
  if (!visible) {
    renderer->drawQuad(_quad, transform, _texture, _glProgram, blend);
    return;
  }
  if (!_visibleQuadValid || _visibleQuadPixelsVersion != _texture->getPixelsVersion()) updateVisibleQuad(*visible);
  // Copied on each trimmed draw, since a colour or opacity change does not invalidate the cached
  // geometry.
  _visibleQuad.tl.colors = _visibleQuad.bl.colors = _visibleQuad.tr.colors = _visibleQuad.br.colors = _quad.bl.colors;
  renderer->drawQuad(_visibleQuad, transform, _texture, _glProgram, blend);
}

}  // namespace engine
