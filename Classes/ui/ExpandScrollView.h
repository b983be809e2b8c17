#pragma once
// The widget kit's scroll view, telling its owner the phase of every touch
// it follows and whether the current touch has travelled far enough along
// the scroll direction to count as a scroll (more than 15 points), so that
// the items of a list can ignore a tap that really started a swipe.
//
// The phase-2 callback runs before the view lets go of the touch, so an
// owner reading isScrolled() there still sees the finished touch's value;
// once the view has let go it reads false again.

#include <functional>

#include "engine/ui/ScrollView.h"

class ExpandScrollView : public engine::ui::ScrollView {
 public:
  enum TouchPhase { kPhaseBegan = 0, kPhaseMoved = 1, kPhaseEnded = 2 };
  // Travel along the scroll direction beyond which a touch is a scroll.
  static constexpr float kScrollThreshold = 15.0f;

  // Told the phase of each touch the view follows: 0 began, 1 moved,
  // 2 ended or cancelled. Empty: not called.
  std::function<void(ExpandScrollView*, int)> touchPhaseCallback;

  static ExpandScrollView* create();
  bool init() override;

  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

  bool isScrolled() const { return scrolled; }

 protected:
  void handleReleaseLogic(engine::Touch* touch) override;

 private:
  void _reportPhase(int phase);

  bool scrolled = false;
  engine::Vec2 touchBeganLocation;
};
