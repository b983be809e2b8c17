/*
 * Moves a node along an arc by stepping a frame counter. The angle step is fixed at
 * initialisation, the radius step only when the action starts, since it depends on where the
 * target then stands. Each update computes the position afresh from the counter, so rounding
 * errors do not build up from frame to frame.
 */
#include "Unit/CircleMove.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {
float frameInterval() { return static_cast<float>(Director::getInstance()->getAnimationInterval()); }
}  // namespace

CircleMove* CircleMove::create(float duration, const Vec2& center, float endRadius, float totalAngle) {
  return createObject<CircleMove>(duration, center, endRadius, totalAngle);
}

bool CircleMove::initWithDuration(float duration, const Vec2& center, float radius, float angle) {
  if (!ActionInterval::initWithDuration(duration)) return false;
  moveDuration = duration;
  circleCenter = center;
  endRadius = radius;
  totalAngle = angle;
  // A duration of 0 sweeps everything in one frame.
  const float frames = duration > 0 ? duration / frameInterval() : 1;
  // A sweep of 360 degrees in 2 s at 1/60 s a frame gives 120 frames of 3 degrees.
  degreesPerFrame = totalAngle / frames;
  lastFrame = std::max(1, static_cast<int>(std::lround(frames)));
  frameCount = 0;
  return true;
}

CircleMove* CircleMove::clone() const { return create(moveDuration, circleCenter, endRadius, totalAngle); }

CircleMove* CircleMove::reverse() const {
  log("reverse() not supported in CircleMove");
  return nullptr;
}

void CircleMove::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startPosition = target->getPosition();
  startRadius = startPosition.distance(circleCenter);
  frameCount = 0;
  const float frames = moveDuration > 0 ? moveDuration / frameInterval() : 1;
  // Negative when the target starts outside endRadius, which makes the path wind inward: from 100
  // to 40 over 120 frames it is -0.5.
  radiusPerFrame = (endRadius - startRadius) / frames;
}

void CircleMove::update(float t) {
  if (!_target) return;
  // Once the counter has reached lastFrame, further updates set the same end position again.
  if (frameCount < lastFrame) ++frameCount;
  const float radius = startRadius + radiusPerFrame * static_cast<float>(frameCount);
  const float degrees = static_cast<float>(frameCount) * degreesPerFrame;
  const float radians = degrees * static_cast<float>(M_PI) / 180.0f;
  log("=====angle==%f,%f", t, degrees);
  _target->setPosition(circleCenter + Vec2(radius * std::cos(radians), radius * std::sin(radians)));
}

void CircleMove::stop() {
  frameCount = 0;
  if (_target) startPosition = _target->getPosition();
  ActionInterval::stop();
}
