#pragma once
// The doneness timer of the grilling and frying steps.
//
// A coloured fill slides into a masked bar by a fixed step per frame update
// (L / duration x 0.03, L the fill's length), whatever the frame time: the
// bar fills in duration / 0.03 updates, duration / 1.8 s at 60 frames per
// second. The bar's length is cut into three stages (raw, done, burning),
// each into a number of equal marks; the owner hears every mark with its
// running number and swaps the food's picture, decides when it is done and
// when it burns. The fill changes colour at the stage ends.
//
//     auto* bar = ProgressBarNew::create("content/common/progress/progress.png",
//                                        "content/common/progress/progress_bar.png",
//                                        "content/common/progress/p_mask.png",
//                                        ProgressBarNew::kHorizontal);
//     bar->setFlag(70, 104, 4, 2, 3);
//     bar->setColorSegment(yellow, green, red);
//     bar->progressCallback = [this](ProgressBarNew* b, int mark) { _onProgressCallback(b, mark); };
//     bar->targetNode = sausage;
//     layer->addChild(bar);
//     bar->beginProgress(18);
//
// Marks. Mark k lies at filled length t_k; the last mark of each stage at the
// stage's end. Each mark is reported once per run, by the first update whose
// filled length comes within less than one step below it (filled > t_k - step):
// normally the last update before the fill passes the mark, and the one that
// lands on it when the mark falls exactly on a step boundary (that mark is not
// heard a second time). A mark that rounding lets the fill jump over is
// reported by the update that passes it. Marks arrive in order, before the
// fill moves in that update.
//
// Lifetime. At full length the bar stops and removes itself from its parent:
// in the update of the last mark when that mark lands on the bar's end, else
// one update later. The parent held the only reference, so the bar is gone
// when that update returns. An owner that keeps a pointer to it (in the
// food's user data, in a member) holds it one of two ways:
//   - retain it (engine::RefPtr<ProgressBarNew>) and drop it when done; the
//     finished bar stays valid, isFinished() is true and it does nothing more;
//   - or keep a plain pointer and clear it in progressCallback at the last
//     mark (mark == getMarkCount()), after which it never touches the bar.

#include <functional>
#include <string>

#include "engine/scene/ClippingNode.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class ProgressBarNew : public engine::Node {
 public:
  enum Direction : int { kHorizontal = 1, kVertical = 2 };

  // Fill, frame and stencil pictures; null when one of them is missing.
  static ProgressBarNew* create(const std::string& fillImage, const std::string& frameImage,
                                const std::string& stencilImage, Direction direction);

  ProgressBarNew() = default;
  ~ProgressBarNew() override;

  using engine::Node::init;
  bool init(const std::string& fillImage, const std::string& frameImage, const std::string& stencilImage,
            Direction direction);

  // Stage 1 covers filled lengths [0, firstEnd] in firstSteps marks, stage 2
  // (firstEnd, secondEnd] in secondSteps, stage 3 (secondEnd, L] in thirdSteps.
  void setFlag(float firstEnd, float secondEnd, int firstSteps, int secondSteps, int thirdSteps);
  void setColorSegment(const engine::Color3B& first, const engine::Color3B& second, const engine::Color3B& third);

  // Starts the fill from empty; a new run hears every mark again. A duration
  // of 0 or less fills the bar at the next update.
  void beginProgress(float duration);
  // Stops the updates and hides the bar; resume goes on from the same length.
  void pauseProgress();
  // Restarts the updates and shows the bar. A bar that is not running (not
  // begun, or finished) is only shown.
  void resumeProgress();
  // Stops the updates only.
  void stopProgress();
  // One update step at once.
  void doSchedule();
  // The frame time is ignored: every update is one step.
  void update(float dt) override;

  // The number of the last mark: the sum of the three stages' marks.
  int getMarkCount() const;
  // How far the fill has travelled from empty, in points.
  float getFilledLength() const;
  // L: the fill picture's width (horizontal) or height (vertical).
  float getLength() const;
  float getStepLength() const { return stepLength; }
  // Reached full length (and removed itself) in the current run.
  bool isFinished() const { return finished; }

  std::function<void(ProgressBarNew*, int mark)> progressCallback;
  // The food this bar times; set and read by the owner only.
  engine::Node* targetNode = nullptr;

 private:
  float _axis(const engine::Vec2& p) const;
  // Filled length of mark k (1-based) and the colour it gives the fill.
  float _markLength(int mark) const;
  void _colourAtMark(int mark);

  Direction direction = kHorizontal;
  engine::ClippingNode* clipNode = nullptr;
  engine::Sprite* fillSprite = nullptr;
  engine::Sprite* frameSprite = nullptr;
  float stepLength = 0;
  float firstStageEnd = 0;
  float secondStageEnd = 0;
  int firstStageSteps = 0;
  int secondStageSteps = 0;
  int thirdStageSteps = 0;
  engine::Color3B firstColor = engine::Color3B::BLACK;
  engine::Color3B secondColor = engine::Color3B::BLACK;
  engine::Color3B thirdColor = engine::Color3B::BLACK;
  // Marks reported in this run; the next one to report is reportedMarks + 1.
  int reportedMarks = 0;
  bool started = false;
  bool finished = false;
  // Counts runs, so that an update notices a restart made by its callback.
  unsigned runNumber = 0;
};
