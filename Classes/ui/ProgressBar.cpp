/*
 * Moves a marker sprite along a background sprite by one fixed step per update and reports stage
 * numbers through a callback. beginProgress works out the step from the bar's length and the
 * duration, puts the marker back at the start and schedules update. From then on update advances
 * the marker's position, compares it with the two stage points and stops scheduling at the end.
 * The pulse is a separate action on the marker, so movement and pulse are stopped by different
 * calls.
 */
#include "ui/ProgressBar.h"

#include "engine/actions/Actions.h"
#include "engine/actions/ActionsEase.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {
// The pace is per update, not per second: a frame interval of 1/60 s makes
// the marker cross the bar in duration / 1.8 seconds.
constexpr double kPaceFactor = 0.03;
constexpr int kMarkerZOrder = 10;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseGrow = 1.0f, kPulseHold = 0.5f, kPulseShrink = 0.5f;
}  // namespace

ProgressBar* ProgressBar::create(const std::string& backgroundImage, const std::string& progressImage,
                                 const std::string& firstStageImage, const std::string& secondStageImage,
                                 Direction direction) {
  return createObject<ProgressBar>(backgroundImage, progressImage, firstStageImage, secondStageImage, direction);
}

ProgressBar::~ProgressBar() = default;

bool ProgressBar::init(const std::string& background, const std::string& progress, const std::string& firstStage,
                        const std::string& secondStage, Direction dir) {
  if (!Node::init()) return false;
  backgroundImage = background;
  progressImage = progress;
  firstStageImage = firstStage;
  secondStageImage = secondStage;
  direction = dir;
  backgroundSprite = Sprite::create(backgroundImage);
  progressSprite = Sprite::create(progressImage);
  if (!backgroundSprite || !progressSprite) return false;
  addChild(backgroundSprite);
  // The marker is a child of the background, so its position counts from the background's lower
  // left corner, as _startPosition and update assume.
  backgroundSprite->addChild(progressSprite, kMarkerZOrder);
  progressSprite->setPosition(_startPosition());
  return true;
}

float ProgressBar::_length() const {
  const Size& size = backgroundSprite->getContentSize();
  return direction == kHorizontal ? size.width : size.height;
}

Vec2 ProgressBar::_startPosition() const {
  const Size& size = backgroundSprite->getContentSize();
  return direction == kHorizontal ? Vec2(0, size.height / 2) : Vec2(size.width / 2, 0);
}

// The percentages are read anew in update, so a change during a run takes effect at the next step.
void ProgressBar::setPercentStage(int first, int second, int /*third*/) {
  firstStagePercent = first;
  secondStagePercent = second;
}

void ProgressBar::_showMarker(const std::string& image) {
  if (!image.empty()) progressSprite->setTexture(image);
}

void ProgressBar::_tell(int stage) {
  // Calls a copy, so the callback may replace or clear stageCallback while it runs.
  if (auto callback = stageCallback) callback(stage);
}

void ProgressBar::beginProgress(float duration) {
  _showMarker(progressImage);
  progressSprite->setPosition(_startPosition());
  if (duration > 0) {
    // A length of 300 and a duration of 6 give 300 / 6 x 0.03 = 1.5 per update, 200 updates in
    // all.
    stepLength = static_cast<float>(_length() / duration * kPaceFactor);
  } else {
    log("ProgressBar: duration %f, the marker crosses the bar at once", duration);
    stepLength = _length();
  }
  // A second run would otherwise add another endless pulse to the first, starting from whatever
  // scale that one had reached.
  progressSprite->stopAllActions();
  progressSprite->setScale(1);
  progressSprite->runAction(RepeatForever::create(Sequence::create(
      EaseBackOut::create(ScaleTo::create(kPulseGrow, kPulseScale)), DelayTime::create(kPulseHold),
      ScaleTo::create(kPulseShrink, 1.0f))));
  scheduleUpdate();
}

void ProgressBar::update(float /*dt*/) {
  // The owner may let go of the bar from inside its callback.
  RefPtr<ProgressBar> keep(this);
  const float length = _length();
  Vec2 next = progressSprite->getPosition();
  float& along = direction == kHorizontal ? next.x : next.y;
  along += stepLength;
  const float p = along;
  if (p >= length) unscheduleUpdate();
  if (p >= 0 && p < stepLength) {
    _showMarker(progressImage);
    _tell(0);
  }
  const float first = firstStagePercent * length / 100;
  // With length 300, step 1.5 and a first stage of 60 %, the point is 180 and the window 180 up to
  // but not including 181.5, so one step lands in it.
  if (p >= first && p < first + stepLength) {
    _showMarker(firstStageImage);
    _tell(1);
  }
  const float second = secondStagePercent * length / 100;
  if (p >= second && p < second + stepLength) {
    _showMarker(secondStageImage);
    _tell(2);
  }
  if (p >= length) {
    // Comes before the last report, so a beginProgress made in that callback keeps its new
    // schedule. The position is not written on this path either, which leaves the restarted marker
    // at the start.
    unscheduleUpdate();
    _tell(3);
  } else {
    progressSprite->setPosition(next);
  }
}

void ProgressBar::pauseProgress() {
  backgroundSprite->pause();
  progressSprite->pause();
  unscheduleUpdate();
}

void ProgressBar::resumeProgress() {
  backgroundSprite->resume();
  progressSprite->resume();
  scheduleUpdate();
}

void ProgressBar::stopProgress() { unscheduleUpdate(); }

void ProgressBar::doSchedule() { update(0.1f); }
