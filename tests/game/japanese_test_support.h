#pragma once
// What the Japanese cooking tests add to the regular line's helpers: waiting
// for the next step or for a condition, and a finger that drags an item to a
// point in small moves.

#include <algorithm>
#include <string>

#include "app/GameUIEvent.h"
#include "regular_test_support.h"
#include "ui/GuideLayer.h"

// The steps are played on a small screen (the 640 x 960 design area shown at
// half size): every frame is drawn, and a quarter of the pixels keeps the
// long cooking timelines quick.
namespace japanese_testing {

using namespace regular_testing;

// Ticks until the running scene holds a T (the fade has ended), at most `seconds`.
template <class T>
T* waitForStep(testing_support::TestApp& app, float seconds) {
  for (int frames = 0; frames < seconds * 60; ++frames) {
    if (T* t = runningLayer<T>(app)) return t;
    app.tick();
  }
  return runningLayer<T>(app);
}

// Ticks until `done` holds, at most `seconds`; whether it held.
template <class Pred>
bool tickUntil(testing_support::TestApp& app, float seconds, Pred done) {
  for (int frames = 0; frames < seconds * 60; ++frames) {
    if (done()) return true;
    app.tick();
  }
  return done();
}

// Finger down at `from`, moves of at most `step` points to `to`, a frame each;
// up at the end when `lift`.
inline void fingerTo(testing_support::TestApp& app, engine::Vec2 from, engine::Vec2 to, bool lift = true,
                     float step = 8) {
  app.touchDown(from);
  app.tick();
  const engine::Vec2 d = to - from;
  const int n = std::max(1, static_cast<int>(d.length() / step));
  for (int i = 1; i <= n; ++i) {
    app.touchMove(from + d * (static_cast<float>(i) / n));
    app.tick();
  }
  if (lift) {
    app.touchUp(to);
    app.tick();
  }
}

}  // namespace japanese_testing
