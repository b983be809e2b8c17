#pragma once
// A modal text tip: a dimmed full-screen layer with a framed text box that
// stands still or slides in from the left, stays a few seconds and then
// removes the whole layer (3.5 s after showTip, 4.5 s with the slide). While
// it is up it swallows every touch.

#include <string>

#include "engine/scene/Events.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class TipLayer : public engine::Layer {
 public:
  static TipLayer* create();
  bool init() override;
  void onEnter() override;

  // Shows the text and starts the timed removal. A second call before the
  // first has finished does not put the removal off.
  void showTip(const std::string& text, bool slide);
  // Accepts every touch, so that nothing below gets it.
  virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);

  engine::Sprite* getTipFrame() const { return tipFrame; }
  engine::Label* getTipLabel() const { return tipLabel; }

 private:
  engine::Sprite* tipFrame = nullptr;
  engine::Label* tipLabel = nullptr;
};
