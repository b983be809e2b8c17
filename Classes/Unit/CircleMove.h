#pragma once
// Carries its target around a centre, on a circle or (with an end radius
// other than the start distance) a spiral, sweeping totalAngle degrees
// anticlockwise from the positive x axis.
//
// The move counts frames instead of reading the progress: it reaches
// totalAngle and endRadius exactly when the engine runs at its frame
// interval, and falls short when frames are slower. It never sweeps past
// them, however many updates the duration takes.

#include "engine/base/Math.h"
#include "engine/scene/Action.h"

class CircleMove : public engine::ActionInterval {
 public:
  static CircleMove* create(float duration, const engine::Vec2& center, float endRadius, float totalAngle);
  bool initWithDuration(float duration, const engine::Vec2& center, float endRadius, float totalAngle);
  bool init(float duration, const engine::Vec2& center, float endRadius, float totalAngle) {
    return initWithDuration(duration, center, endRadius, totalAngle);
  }

  CircleMove* clone() const override;
  // Not supported: logs and returns null.
  CircleMove* reverse() const override;
  void startWithTarget(engine::Node* target) override;
  void stop() override;
  void update(float t) override;

  int getFrameCount() const { return frameCount; }
  float getDegreesPerFrame() const { return degreesPerFrame; }
  float getRadiusPerFrame() const { return radiusPerFrame; }

 private:
  float moveDuration = 0;
  engine::Vec2 circleCenter;
  float totalAngle = 0;
  float degreesPerFrame = 0;
  int frameCount = 0;
  int lastFrame = 0;  // the frame that completes the sweep at the nominal rate
  engine::Vec2 startPosition;
  float startRadius = 0;
  float endRadius = 0;
  float radiusPerFrame = 0;
};
