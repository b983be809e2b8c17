/*
 * Collects shapes into one list of coloured vertices and 16-bit triangle indices, and hands the
 * whole list to the renderer in draw(). Filled shapes become triangle fans, lines become thin
 * quads, and segments add a round dot at each end. Colours are premultiplied as vertices go in,
 * whereas the node's opacity is applied to a copy at draw time. Shapes pile up until clear() is
 * called.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {
namespace {

// The highest index is then 65534, which fits in uint16_t.
constexpr size_t kMaxVertices = 65535;

// Inputs are clamped to 0..1 and the colour channels scaled by alpha. For example (1, 0.5, 0) at
// alpha 0.5 becomes 128, 64, 0 with alpha 128.
Color4B premultiplied(const Color4F& c) {
  float a = clampf(c.a, 0, 1);
  auto ch = [&](float v) { return static_cast<uint8_t>(std::lround(clampf(v, 0, 1) * a * 255)); };
  return Color4B(ch(c.r), ch(c.g), ch(c.b), static_cast<uint8_t>(std::lround(a * 255)));
}

// Larger circles get more sides: radius 40 gives 30. Radii below about 21 stay at 16 and those
// above about 171 at 128.
unsigned segmentsForRadius(float radius) {
  return static_cast<unsigned>(std::clamp(radius * 0.75f, 16.0f, 128.0f));
}

}  // namespace

DrawNode* DrawNode::create() { return createObject<DrawNode>(); }

// Callers ask for a shape's full vertex count before adding the first one, so a fill or line quad
// goes in whole or not at all and no index points at a missing vertex.
bool DrawNode::room(size_t vertices) {
  if (_vertices.size() + vertices <= kMaxVertices) return true;
  logWarning("draw node: more than %zu vertices, shape dropped", kMaxVertices);
  return false;
}

uint16_t DrawNode::addVertex(const Vec2& p, const Color4B& c) {
  // Zero initialisation leaves the texture coordinates at 0; draw() passes no texture.
  V3F_C4B_T2F v{};
  v.vertices = {p.x, p.y, 0};
  v.colors = c;
  _vertices.push_back(v);
  return static_cast<uint16_t>(_vertices.size() - 1);
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
  if (!room(3)) return;
  _indices.push_back(addVertex(a, color));
  _indices.push_back(addVertex(b, color));
  _indices.push_back(addVertex(c, color));
}

void DrawNode::addQuadLine(const Vec2& from, const Vec2& to, float halfWidth, const Color4B& color) {
  Vec2 d = (to - from).getNormalized();
  // Equal end points have no direction and so no perpendicular to widen along. No quad is added,
  // though drawSegment still draws its dots.
  if (d.isZero()) return;
  // The direction turned by 90 degrees. From (0,0) to (10,0) with half width 0.5, n is (0,0.5) and
  // the corners are (0,±0.5) and (10,±0.5). The two triangles share the edge between b and c.
  Vec2 n(-d.y * halfWidth, d.x * halfWidth);
  if (!room(4)) return;
  uint16_t a = addVertex(from + n, color), b = addVertex(from - n, color);
  uint16_t c = addVertex(to + n, color), e = addVertex(to - n, color);
  const uint16_t idx[6] = {a, b, c, c, b, e};
  _indices.insert(_indices.end(), idx, idx + 6);
}

void DrawNode::drawDot(const Vec2& center, float radius, const Color4F& color) {
  drawSolidCircle(center, radius, 0, segmentsForRadius(radius), color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments,
                               const Color4F& color) {
  if (radius <= 0) return;
  segments = std::max(segments, 3u);
  // One vertex for each rim point plus the centre.
  if (!room(segments + 1)) return;
  Color4B c = premultiplied(color);
  uint16_t mid = addVertex(center, c);
  uint16_t first = 0;
  for (unsigned i = 0; i < segments; ++i) {
    float a = angle + 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    uint16_t v = addVertex(center + Vec2(std::cos(a), std::sin(a)) * radius, c);
    if (i == 0) {
      first = v;
    } else {
      // From the second rim point on, each forms a triangle with the centre and its predecessor.
      // With 16 segments that makes 15 triangles, and the one after the loop closes the circle.
      _indices.insert(_indices.end(), {mid, static_cast<uint16_t>(v - 1), v});
    }
  }
  _indices.insert(_indices.end(), {mid, static_cast<uint16_t>(_vertices.size() - 1), first});
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                          const Color4F& color) {
  segments = std::max(segments, 3u);
  Vec2 prev = center + Vec2(std::cos(angle), std::sin(angle)) * radius;
  // Runs up to and including segments, so the last side ends a full turn on, back at the starting
  // point. Each side is a separate line with its own four vertices.
  for (unsigned i = 1; i <= segments; ++i) {
    float a = angle + 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    Vec2 p = center + Vec2(std::cos(a), std::sin(a)) * radius;
    drawLine(prev, p, color);
    prev = p;
  }
  if (drawLineToCenter) drawLine(center, center + Vec2(std::cos(angle), std::sin(angle)) * radius, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
  const Vec2 v[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
  drawSolidPoly(v, 4, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
  Vec2 a = origin, b(destination.x, origin.y), c = destination, d(origin.x, destination.y);
  drawLine(a, b, color);
  drawLine(b, c, color);
  drawLine(c, d, color);
  drawLine(d, a, color);
}

void DrawNode::drawSolidPoly(const Vec2* vertices, unsigned count, const Color4F& fillColor, float borderWidth,
                             const Color4F& borderColor) {
  if (!vertices || count < 3) {
    logWarning("draw node: a polygon needs at least 3 vertices");
    return;
  }
  if (fillColor.a > 0) {
    // When the fill does not fit, the border is dropped with it.
    if (!room(count)) return;
    Color4B c = premultiplied(fillColor);
    uint16_t first = addVertex(vertices[0], c);
    for (unsigned i = 1; i < count; ++i) addVertex(vertices[i], c);
    // A fan from the first vertex, which fills convex outlines correctly. Five vertices give three
    // triangles: 0-1-2, 0-2-3 and 0-3-4.
    for (unsigned i = 1; i + 1 < count; ++i)
      _indices.insert(_indices.end(), {first, static_cast<uint16_t>(first + i), static_cast<uint16_t>(first + i + 1)});
  }
  if (borderWidth > 0 && borderColor.a > 0) {
    // The modulo joins the last vertex to the first. drawSegment takes a radius, hence half the
    // width, so the border straddles the outline.
    for (unsigned i = 0; i < count; ++i) drawSegment(vertices[i], vertices[(i + 1) % count], borderWidth / 2, borderColor);
  }
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
  addTriangle(a, b, c, premultiplied(color));
}

// The radius is half the thickness, and the dots round the ends off, so the shape reaches that far
// beyond both points.
void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
  if (radius <= 0) return;
  addQuadLine(from, to, radius, premultiplied(color));
  drawDot(from, radius, color);
  drawDot(to, radius, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
  // Half a unit to each side makes the line one unit wide in the node's own coordinates, so it
  // scales with the node.
  addQuadLine(from, to, 0.5f, premultiplied(color));
}

void DrawNode::clear() {
  // Clearing keeps the vectors' capacity, so a node redrawn each frame need not allocate again.
  _vertices.clear();
  _indices.clear();
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (!renderer || _indices.empty()) return;
  const V3F_C4B_T2F* verts = _vertices.data();
  if (_displayedOpacity != 255) {
    // _vertices keeps its full-strength colours; scaling them in place would fade the shapes
    // further with each draw. The copy is a member so that its storage is reused.
    _scratch = _vertices;
    for (V3F_C4B_T2F& v : _scratch) {
      // All four channels are scaled because the colours are premultiplied. Adding 127 rounds to
      // nearest: 101 at opacity 128 gives 13055 / 255 = 51, where plain division would give 50.
      v.colors.r = static_cast<uint8_t>((v.colors.r * _displayedOpacity + 127) / 255);
      v.colors.g = static_cast<uint8_t>((v.colors.g * _displayedOpacity + 127) / 255);
      v.colors.b = static_cast<uint8_t>((v.colors.b * _displayedOpacity + 127) / 255);
      v.colors.a = static_cast<uint8_t>((v.colors.a * _displayedOpacity + 127) / 255);
    }
    verts = _scratch.data();
  }
  renderer->drawTriangles(verts, _vertices.size(), _indices.data(), _indices.size(), transform, nullptr, _glProgram,
                          _blendFunc);
}

}  // namespace engine
