/*
 * Draws a rectangle in one colour or a gradient set by its four corners, without a texture.
 * Creation goes through make, which runs an init method; those set the size, the window's unless
 * one is given, and the starting colour and opacity. At draw time LayerColor builds one quad and
 * asks cornerColors for the vertex colours; the gradient supplies its own version of that method
 * and reuses the rest.
 */
#include "engine/scene/LayerColor.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"

namespace engine {
namespace {

// The init call comes in as a function, so different argument lists share one path. A failed init
// deletes the object and yields null; success returns it autoreleased.
template <class T, class Init>
T* make(Init&& init) {
  auto* layer = new (std::nothrow) T();
  if (layer && init(layer)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// Holding t in 0 to 1 keeps small float errors in the caller from pushing the result out of range.
// mix(200, 100, 0.25) gives 175.
uint8_t mix(uint8_t a, uint8_t b, float t) {
  return static_cast<uint8_t>(std::lround(a + (b - a) * clampf(t, 0, 1)));
}

// Rounded product on a 0 to 255 scale: 255 leaves the other value unchanged, and 128 with 128
// gives 64.
uint8_t scale(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

}  // namespace

LayerColor* LayerColor::create() { return make<LayerColor>([](LayerColor* l) { return l->init(); }); }

LayerColor* LayerColor::create(const Color4B& color) {
  return make<LayerColor>([&](LayerColor* l) { return l->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  return make<LayerColor>([&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
  Size win = Director::getInstance()->getWinSize();
  return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  if (!Layer::init()) return false;
  // The vertex colours are not multiplied by alpha, so the blending has to do it.
  _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  _displayedColor = _realColor = Color3B(color);
  _displayedOpacity = _realOpacity = color.a;
  // Must follow Layer::init, which sets the window's size and would overwrite this one.
  setContentSize(Size(width, height));
  return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, _contentSize.height)); }
void LayerColor::changeHeight(float height) { setContentSize(Size(_contentSize.width, height)); }
void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

void LayerColor::cornerColors(Color4B& bl, Color4B& br, Color4B& tl, Color4B& tr) const {
  bl = br = tl = tr = Color4B(_displayedColor, _displayedOpacity);
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (!renderer || _contentSize.width <= 0 || _contentSize.height <= 0) return;
  V3F_C4B_T2F_Quad q{};
  float w = _contentSize.width, h = _contentSize.height;
  q.bl.vertices = {0, 0, 0};
  q.br.vertices = {w, 0, 0};
  q.tl.vertices = {0, h, 0};
  q.tr.vertices = {w, h, 0};
  cornerColors(q.bl.colors, q.br.colors, q.tl.colors, q.tr.colors);
  renderer->drawQuad(q, transform, nullptr, _glProgram, _blendFunc);
}

// --- Gradient --------------------------------------------------------------

LayerGradient* LayerGradient::create() { return make<LayerGradient>([](LayerGradient* l) { return l->init(); }); }

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
  return make<LayerGradient>([&](LayerGradient* l) { return l->initWithColor(start, end); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& direction) {
  return make<LayerGradient>([&](LayerGradient* l) { return l->initWithColor(start, end, direction); });
}

bool LayerGradient::init() { return initWithColor(Color4B::BLACK, Color4B::BLACK); }

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction) {
  // White keeps the node's tint neutral at first; the gradient's own alphas are held apart in
  // _startOpacity and _endOpacity.
  if (!LayerColor::initWithColor(Color4B::WHITE)) return false;
  _startColor = Color3B(start);
  _endColor = Color3B(end);
  _startOpacity = start.a;
  _endOpacity = end.a;
  _direction = direction;
  return true;
}

void LayerGradient::cornerColors(Color4B& bl, Color4B& br, Color4B& tl, Color4B& tr) const {
  Vec2 u = _direction.getNormalized();
  // A zero direction falls back to straight down, with the start colour at the top.
  if (u.isZero()) u = Vec2(0, -1);
  // Corners at (+-1, +-1); the projection onto the direction runs from -reach to +reach.
  float reach = _compressed ? std::fabs(u.x) + std::fabs(u.y) : std::sqrt(2.0f);
  auto at = [&](float cx, float cy) {
    // For direction (0, -1) the compressed reach is 1, so the top corners get t = 0 and the bottom
    // ones t = 1. The uncompressed reach of about 1.414 gives 0.146 and 0.854, so the corners show
    // partly mixed colours.
    float t = 0.5f + (cx * u.x + cy * u.y) / (2 * reach);
    // The node's colour and opacity tint the gradient.
    Color4B c(mix(_startColor.r, _endColor.r, t), mix(_startColor.g, _endColor.g, t),
              mix(_startColor.b, _endColor.b, t), mix(_startOpacity, _endOpacity, t));
    c.r = scale(c.r, _displayedColor.r);
    c.g = scale(c.g, _displayedColor.g);
    c.b = scale(c.b, _displayedColor.b);
    c.a = scale(c.a, _displayedOpacity);
    return c;
  };
  bl = at(-1, -1);
  br = at(1, -1);
  tl = at(-1, 1);
  tr = at(1, 1);
}

}  // namespace engine
