#pragma once
// A marker timer: a marker picture slides along a bar at a fixed pace per
// frame update (L / duration x 0.03, L the bar's length), pulsing as it goes,
// and changes its picture at two stage points given in percent of the bar.
// The owner hears 0 when the marker starts, 1 and 2 at the stage points and
// 3 at the end, where the marker stays; the bar does not remove itself.
//
// Each report comes from the update whose new marker position lies in the
// window from the point to one step past it; the very first update already
// lies one step in, so the start (0) and a stage point at 0 % are passed
// without a report.
//
//     auto* bar = ProgressBar::create("bar.png", "raw.png", "golden.png", "burnt.png",
//                                     ProgressBar::kHorizontal);
//     bar->setPercentStage(60, 90, 100);
//     bar->stageCallback = [](int stage) { ... };
//     bar->beginProgress(6);

#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class ProgressBar : public engine::Node {
 public:
  enum Direction : int { kHorizontal = 1, kVertical = 2 };

  // Null when a picture of the bar or the running marker is missing.
  static ProgressBar* create(const std::string& backgroundImage, const std::string& progressImage,
                             const std::string& firstStageImage, const std::string& secondStageImage,
                             Direction direction);
  ~ProgressBar() override;
  using engine::Node::init;
  bool init(const std::string& backgroundImage, const std::string& progressImage,
            const std::string& firstStageImage, const std::string& secondStageImage, Direction direction);

  // The stage points in percent of the bar's length; the third is not used.
  void setPercentStage(int first, int second, int third);
  // From the start of the bar; a duration of 0 or less crosses it in one update.
  void beginProgress(float duration);
  // Stops the movement and the pulse; resume restarts both.
  void pauseProgress();
  void resumeProgress();
  // Stops the updates only.
  void stopProgress();
  // One update step at once.
  void doSchedule();
  void update(float dt) override;

  std::function<void(int)> stageCallback;

  int getFirstStagePercent() const { return firstStagePercent; }
  int getSecondStagePercent() const { return secondStagePercent; }
  engine::Sprite* getMarker() const { return progressSprite; }
  engine::Sprite* getBackground() const { return backgroundSprite; }
  float getStepLength() const { return stepLength; }

 private:
  float _length() const;
  engine::Vec2 _startPosition() const;
  void _showMarker(const std::string& image);
  void _tell(int stage);

  std::string backgroundImage;
  std::string progressImage;
  std::string firstStageImage;
  std::string secondStageImage;
  int direction = kHorizontal;
  int firstStagePercent = 100;
  int secondStagePercent = 0;
  engine::Sprite* backgroundSprite = nullptr;
  engine::Sprite* progressSprite = nullptr;
  float stepLength = 0;
};
