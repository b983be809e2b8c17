#pragma once
// A solid rectangle over a node's content, drawn through the renderer: the
// simplest thing tests can put on screen and find again in read-back pixels.

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace testing_support {

// Draws one premultiplied quad of `color` over the content size.
inline void drawSolidQuad(engine::Renderer* r, const engine::Mat4& t, engine::Size size, engine::Color4B color) {
  engine::V3F_C4B_T2F_Quad q{};
  q.bl.vertices = {0, 0, 0};
  q.br.vertices = {size.width, 0, 0};
  q.tl.vertices = {0, size.height, 0};
  q.tr.vertices = {size.width, size.height, 0};
  q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = color;
  r->drawQuad(q, t, nullptr, nullptr, engine::BlendFunc::ALPHA_PREMULTIPLIED);
}

struct ColorBox : engine::Node {
  engine::Color4B color;
  static ColorBox* make(engine::Size s, engine::Color4B c) {
    auto* b = engine::createObject<ColorBox>();
    b->setContentSize(s);
    b->color = c;
    return b;
  }
  void draw(engine::Renderer* r, const engine::Mat4& t, uint32_t) override { drawSolidQuad(r, t, _contentSize, color); }
};

}  // namespace testing_support
