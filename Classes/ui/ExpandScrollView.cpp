#include "ui/ExpandScrollView.h"

#include <cmath>

#include "engine/scene/Events.h"

using engine::Event;
using engine::Touch;
using engine::Vec2;

ExpandScrollView* ExpandScrollView::create() { return engine::createObject<ExpandScrollView>(); }

bool ExpandScrollView::init() { return ScrollView::init(); }

void ExpandScrollView::_reportPhase(int phase) {
  // A copy: the owner may replace the callback while it runs.
  if (auto callback = touchPhaseCallback) callback(this, phase);
}

bool ExpandScrollView::onTouchBegan(Touch* touch, Event* event) {
  scrolled = false;
  touchBeganLocation = touch->getLocation();
  // Only a touch the view takes is reported: one it refuses (outside the
  // view, or while it is hidden or disabled) would never see its end.
  if (!ScrollView::onTouchBegan(touch, event)) return false;
  _reportPhase(kPhaseBegan);
  return true;
}

void ExpandScrollView::onTouchMoved(Touch* touch, Event* event) {
  Vec2 d = touch->getLocation() - touchBeganLocation;
  bool alongX = std::fabs(d.x) > kScrollThreshold;
  bool alongY = std::fabs(d.y) > kScrollThreshold;
  switch (getDirection()) {
    case Direction::VERTICAL:
      if (alongY) scrolled = true;
      break;
    case Direction::HORIZONTAL:
      if (alongX) scrolled = true;
      break;
    case Direction::BOTH:
      if (alongX || alongY) scrolled = true;
      break;
    case Direction::NONE:
      break;
  }
  _reportPhase(kPhaseMoved);
  ScrollView::onTouchMoved(touch, event);
}

void ExpandScrollView::onTouchEnded(Touch* touch, Event* event) {
  _reportPhase(kPhaseEnded);
  ScrollView::onTouchEnded(touch, event);
}

void ExpandScrollView::onTouchCancelled(Touch* touch, Event* event) {
  _reportPhase(kPhaseEnded);
  ScrollView::onTouchCancelled(touch, event);
}

void ExpandScrollView::handleReleaseLogic(Touch* touch) {
  scrolled = false;
  ScrollView::handleReleaseLogic(touch);
}
