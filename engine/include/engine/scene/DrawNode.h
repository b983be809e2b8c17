#pragma once
// Shapes kept as coloured triangles in the node's own space (stencils,
// markers, debugging). Colours are straight alpha; they are premultiplied on
// the way in and drawn with premultiplied blending, and the node's displayed
// opacity fades them.

#include <cstdint>
#include <vector>

#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class DrawNode : public Node {
 public:
  static DrawNode* create();

  void drawDot(const Vec2& center, float radius, const Color4F& color);
  // angle: radians of the first vertex; segments: at least 3.
  void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, const Color4F& color);
  void drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                  const Color4F& color);
  // Rectangle between two opposite corners.
  void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
  void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
  // Convex polygon, filled, with an optional border of the given width (points).
  void drawSolidPoly(const Vec2* vertices, unsigned count, const Color4F& fillColor, float borderWidth = 0,
                     const Color4F& borderColor = Color4F(0, 0, 0, 0));
  void drawPolygon(const Vec2* vertices, unsigned count, const Color4F& fillColor, float borderWidth,
                   const Color4F& borderColor) {
    drawSolidPoly(vertices, count, fillColor, borderWidth, borderColor);
  }
  void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
  // A line `radius` points either side of the segment, with round ends.
  void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
  // A one-point-wide line.
  void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
  void clear();

  bool isEmpty() const { return _vertices.empty(); }
  void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
  const BlendFunc& getBlendFunc() const { return _blendFunc; }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 private:
  uint16_t addVertex(const Vec2& p, const Color4B& c);
  bool room(size_t vertices);
  void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
  void addQuadLine(const Vec2& from, const Vec2& to, float halfWidth, const Color4B& color);

  std::vector<V3F_C4B_T2F> _vertices;
  std::vector<uint16_t> _indices;
  std::vector<V3F_C4B_T2F> _scratch;
  BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
