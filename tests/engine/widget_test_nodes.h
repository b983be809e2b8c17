#pragma once
// Nodes shared by the widget tests: a solid box and a touch-recording widget.

#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/ui/Widget.h"

namespace widget_test {

// A solid rectangle over the node's content.
struct Box : engine::Node {
  engine::Color4B color;
  static Box* make(engine::Size s, engine::Color4B c) {
    auto* b = engine::createObject<Box>();
    b->setContentSize(s);
    b->color = c;
    return b;
  }
  void draw(engine::Renderer* r, const engine::Mat4& t, uint32_t) override {
    engine::V3F_C4B_T2F_Quad q{};
    float w = _contentSize.width, h = _contentSize.height;
    q.bl.vertices = {0, 0, 0};
    q.br.vertices = {w, 0, 0};
    q.tl.vertices = {0, h, 0};
    q.tr.vertices = {w, h, 0};
    q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = color;
    r->drawQuad(q, t, nullptr, nullptr, engine::BlendFunc::ALPHA_PREMULTIPLIED);
  }
};

// A touchable widget (a stand-in for a button) that writes down its events
// as "B", "M", "E", "C" and clicks as "click".
struct Probe : engine::ui::Widget {
  std::vector<std::string> events;
  static Probe* make(engine::Size s) {
    auto* p = engine::createObject<Probe>();
    p->setContentSize(s);
    p->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    p->setTouchEnabled(true);
    p->addTouchEventListener([p](engine::Ref*, TouchEventType type) {
      static const char* names[] = {"B", "M", "E", "C"};
      p->events.push_back(names[static_cast<int>(type)]);
    });
    p->addClickEventListener([p](engine::Ref*) { p->events.push_back("click"); });
    return p;
  }
  // The events without the moves.
  std::string phases() const {
    std::string out;
    for (const auto& e : events)
      if (e != "M") out += (out.empty() ? "" : " ") + e;
    return out;
  }
};

}  // namespace widget_test
