/*
 * Slides a tinted fill sprite through a clipping node and reports numbered marks on the way.
 * setFlag and setColorSegment supply the mark layout and the colours, and belong before
 * beginProgress, which places the fill one full length back and schedules update. There the next
 * filled length is compared with the marks still due, the callback and the colour change follow
 * for those reached, and only then does the fill move or the bar remove itself.
 */
#include "ui/ProgressBarNew.h"

#include <algorithm>

#include "engine/base/Log.h"

using namespace engine;

ProgressBarNew* ProgressBarNew::create(const std::string& fillImage, const std::string& frameImage,
                                       const std::string& stencilImage, Direction direction) {
  return createObject<ProgressBarNew>(fillImage, frameImage, stencilImage, direction);
}

ProgressBarNew::~ProgressBarNew() = default;

bool ProgressBarNew::init(const std::string& fillImage, const std::string& frameImage,
                          const std::string& stencilImage, Direction dir) {
  if (!Node::init()) return false;
  direction = dir;
  Sprite* stencil = Sprite::create(stencilImage);
  Sprite* fill = Sprite::create(fillImage);
  Sprite* frame = Sprite::create(frameImage);
  if (!stencil || !fill || !frame) {
    logWarning("cooking timer: a picture of the bar is missing");
    return false;
  }
  clipNode = ClippingNode::create(stencil);
  // Stencil pixels at or below half alpha hide the fill, so the mask's shape decides where it
  // shows.
  clipNode->setAlphaThreshold(0.5f);
  addChild(clipNode, 2);
  fillSprite = fill;
  clipNode->addChild(fill);
  frameSprite = frame;
  addChild(frame, 0);
  const Size& size = fill->getContentSize();
  fill->setPosition(direction == kHorizontal ? Vec2(0, size.height / 2) : Vec2(size.width / 2, 0));
  fill->setLocalZOrder(10);
  return true;
}

// The stage ends are lengths in the fill's own units, not percentages, and stage 3 takes what is
// left up to getLength().
void ProgressBarNew::setFlag(float firstEnd, float secondEnd, int firstSteps, int secondSteps, int thirdSteps) {
  firstStageEnd = firstEnd;
  secondStageEnd = secondEnd;
  firstStageSteps = firstSteps;
  secondStageSteps = secondSteps;
  thirdStageSteps = thirdSteps;
}

// Only stores the colours; the fill takes them in beginProgress and at the colour marks.
void ProgressBarNew::setColorSegment(const Color3B& first, const Color3B& second, const Color3B& third) {
  firstColor = first;
  secondColor = second;
  thirdColor = third;
}

float ProgressBarNew::_axis(const Vec2& p) const { return direction == kHorizontal ? p.x : p.y; }

float ProgressBarNew::getLength() const {
  if (!fillSprite) return 0;
  const Size& size = fillSprite->getContentSize();
  return direction == kHorizontal ? size.width : size.height;
}

float ProgressBarNew::getFilledLength() const {
  // The fill's coordinate runs from -L (empty) to 0 (full), so adding L gives the filled part.
  // Before the first run the fill still stands at 0, which would read as full, hence the test of
  // started.
  return started && fillSprite ? _axis(fillSprite->getPosition()) + getLength() : 0;
}

int ProgressBarNew::getMarkCount() const {
  return std::max(0, firstStageSteps) + std::max(0, secondStageSteps) + std::max(0, thirdStageSteps);
}

// Expects a mark from 1 to getMarkCount(); a stage without steps is then passed over before its
// division by zero. With setFlag(70, 104, 4, 2, 3) and a length of 134, the marks lie at 17.5, 35,
// 52.5, 70, 87, 104, 114, 124 and 134.
float ProgressBarNew::_markLength(int mark) const {
  const int p = std::max(0, firstStageSteps), q = std::max(0, secondStageSteps);
  if (mark <= p) return static_cast<float>(mark) * (firstStageEnd / static_cast<float>(p));
  if (mark <= p + q)
    return firstStageEnd + static_cast<float>(mark - p) * ((secondStageEnd - firstStageEnd) / static_cast<float>(q));
  const int r = std::max(0, thirdStageSteps);
  return secondStageEnd + static_cast<float>(mark - p - q) * ((getLength() - secondStageEnd) / static_cast<float>(r));
}

// With 4, 2 and 3 steps, mark 1 gives the first colour, marks 4 and 5 the second, marks 6 and 7
// the third; the others change nothing. In a stage of one step the test for its first mark wins,
// so the next colour waits for the following stage.
void ProgressBarNew::_colourAtMark(int mark) {
  const int p = std::max(0, firstStageSteps), q = std::max(0, secondStageSteps);
  if (mark <= p) {
    if (mark == 1) {
      fillSprite->setColor(firstColor);
    } else if (mark == p) {
      fillSprite->setColor(secondColor);
    }
  } else if (mark <= p + q) {
    if (mark - p == 1) {
      fillSprite->setColor(secondColor);
    } else if (mark - p == q) {
      fillSprite->setColor(thirdColor);
    }
  } else if (mark - p - q == 1) {
    fillSprite->setColor(thirdColor);
  }
}

void ProgressBarNew::beginProgress(float duration) {
  if (!fillSprite) return;
  const float length = getLength();
  fillSprite->setPosition(direction == kHorizontal ? Vec2(-length, 0) : Vec2(0, -length));
  fillSprite->setColor(firstColor);
  if (duration > 0) {
    stepLength = static_cast<float>(static_cast<double>(length) / duration * 0.03);
  } else {
    logWarning("cooking timer: duration %g is not positive, the bar fills at once", static_cast<double>(duration));
    stepLength = length;
  }
  reportedMarks = 0;
  started = true;
  finished = false;
  ++runNumber;
  scheduleUpdate();
}

void ProgressBarNew::pauseProgress() {
  unscheduleUpdate();
  setVisible(false);
}

void ProgressBarNew::resumeProgress() {
  setVisible(true);
  if (started && !finished) scheduleUpdate();
}

void ProgressBarNew::stopProgress() { unscheduleUpdate(); }

void ProgressBarNew::doSchedule() { update(0.1f); }

void ProgressBarNew::update(float) {
  if (!fillSprite || !started || finished) return;
  RefPtr<ProgressBarNew> keep(this);
  const float length = getLength();
  Vec2 next = fillSprite->getPosition();
  if (direction == kHorizontal) {
    next.x += stepLength;
  } else {
    next.y += stepLength;
  }
  const float filled = _axis(next) + length;
  const bool full = filled >= length;
  // Done ahead of the callbacks, so a run started inside one stays scheduled.
  if (full) unscheduleUpdate();
  const unsigned run = runNumber;
  const int total = getMarkCount();
  while (reportedMarks < total) {
    const int mark = reportedMarks + 1;
    // With a step of 2 and a mark at 17.5, a filled length of 14 stops here and 16 reports the
    // mark, since 16 > 15.5.
    if (filled <= _markLength(mark) - stepLength) break;
    // Counted before the callback, so a beginProgress inside it can reset the count to 0 without
    // being overwritten.
    reportedMarks = mark;
    if (progressCallback) progressCallback(this, mark);
    // Going on would tint the new run and write the old run's position over its empty start.
    if (run != runNumber) return;  // the callback started a new run
    _colourAtMark(mark);
  }
  if (full) {
    finished = true;
    removeFromParent();
  } else {
    fillSprite->setPosition(next);
  }
}
