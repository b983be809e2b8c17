#pragma once
// Nodes shared by the widget tests: a solid box and a touch-recording widget.

#include <string>
#include <vector>

#include "ColorBox.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Widget.h"

namespace widget_test {

using Box = testing_support::ColorBox;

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
