// The staged marker bar in a running scene: one update per frame at 1/60 s,
// reports by update number, the marker's picture at each stage, pause and
// resume of both the movement and the pulse.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "TestApp.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "ui/ProgressBar.h"

using namespace engine;
using testing_support::TestApp;

namespace {

const char* const kBar = "content/common/progress/stage_bar.png";  // 400 long
const char* const kRaw = "content/common/progress/stage_marker_raw.png";
const char* const kGolden = "content/common/progress/stage_marker_golden.png";
const char* const kBurnt = "content/common/progress/stage_marker_burnt.png";
// 400 / 2 x 0.03: six points per update; the 67th update reaches the end.
const float kDuration = 2;

struct Report {
  int update;
  int stage;
  bool operator==(const Report& o) const { return update == o.update && stage == o.stage; }
};
std::ostream& operator<<(std::ostream& out, const Report& r) {
  return out << "{update " << r.update << ", stage " << r.stage << "}";
}

struct StagedBarTest : ::testing::Test {
  TestApp app;
  Scene* scene = nullptr;
  ProgressBar* bar = nullptr;
  std::vector<Report> reports;
  int updates = 0;

  void SetUp() override {
    scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 236, 200, 255)));  // a light table, for the picture
    app.director()->runWithScene(scene);
    bar = ProgressBar::create(kBar, kRaw, kGolden, kBurnt, ProgressBar::kHorizontal);
    ASSERT_NE(bar, nullptr);
    bar->setPosition(320, 480);
    bar->stageCallback = [this](int stage) { reports.push_back({updates, stage}); };
    scene->addChild(bar);
    app.tick();
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++updates;
      app.tick();
    }
  }
  Texture2D* texture(const char* path) { return TextureCache::getInstance()->getTextureForKey(path); }
  float markerX() const { return bar->getMarker()->getPositionX(); }
};

TEST_F(StagedBarTest, DefaultStagesReportAtTheEnd) {
  EXPECT_EQ(bar->getFirstStagePercent(), 100);
  EXPECT_EQ(bar->getSecondStagePercent(), 0);
  EXPECT_EQ(bar->getMarker()->getPosition(), Vec2(0, 17));
  bar->beginProgress(kDuration);
  EXPECT_FLOAT_EQ(bar->getStepLength(), 6);
  run(90);
  // The start and the 0 % point lie behind the first update: not heard.
  EXPECT_EQ(reports, (std::vector<Report>{{67, 1}, {67, 3}}));
  EXPECT_EQ(bar->getParent(), scene);  // stays where it ended
  EXPECT_FLOAT_EQ(markerX(), 396);
  EXPECT_EQ(bar->getMarker()->getTexture(), texture(kGolden));
}

TEST_F(StagedBarTest, StagePointsChangeTheMarker) {
  bar->setPercentStage(50, 75, 100);
  bar->beginProgress(kDuration);
  run(33);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(bar->getMarker()->getTexture(), texture(kRaw));
  run(1);
  EXPECT_EQ(bar->getMarker()->getTexture(), texture(kGolden));
  run(22);
  EXPECT_EQ(bar->getMarker()->getTexture(), texture(kBurnt));
  app.saveScreenshot("staged-progress-bar.png");
  run(20);
  EXPECT_EQ(reports, (std::vector<Report>{{34, 1}, {50, 2}, {67, 3}}));

  // A new run starts over with the running picture and reports again.
  reports.clear();
  updates = 0;
  bar->beginProgress(kDuration);
  EXPECT_EQ(bar->getMarker()->getTexture(), texture(kRaw));
  EXPECT_FLOAT_EQ(markerX(), 0);
  run(70);
  EXPECT_EQ(reports, (std::vector<Report>{{34, 1}, {50, 2}, {67, 3}}));
}

TEST_F(StagedBarTest, PauseStopsMovementAndPulse) {
  bar->beginProgress(kDuration);
  run(20);
  EXPECT_FLOAT_EQ(markerX(), 120);
  bar->pauseProgress();
  float scale = bar->getMarker()->getScale();
  EXPECT_GT(scale, 1.0f);  // mid-pulse
  run(30);
  EXPECT_FLOAT_EQ(markerX(), 120);
  EXPECT_FLOAT_EQ(bar->getMarker()->getScale(), scale);
  bar->resumeProgress();
  run(10);
  EXPECT_FLOAT_EQ(markerX(), 180);
  EXPECT_NE(bar->getMarker()->getScale(), scale);
  bar->stopProgress();
  run(5);
  EXPECT_FLOAT_EQ(markerX(), 180);
  bar->doSchedule();
  EXPECT_FLOAT_EQ(markerX(), 186);
}

TEST_F(StagedBarTest, VerticalBarsAndOddDurations) {
  ProgressBar* up = ProgressBar::create(kBar, kRaw, "", "", ProgressBar::kVertical);
  ASSERT_NE(up, nullptr);
  scene->addChild(up);
  EXPECT_EQ(up->getMarker()->getPosition(), Vec2(200, 0));
  up->beginProgress(kDuration);
  EXPECT_FLOAT_EQ(up->getStepLength(), 34.0f / 2 * 0.03f);
  // No duration: across in one update, no division by zero.
  std::vector<int> heard;
  bar->stageCallback = [&heard](int stage) { heard.push_back(stage); };
  bar->beginProgress(0);
  run(2);
  EXPECT_EQ(heard, (std::vector<int>{1, 3}));
  game_testing::allowMissingAssets();
  EXPECT_EQ(ProgressBar::create("kit/none.png", kRaw, kGolden, kBurnt, ProgressBar::kHorizontal), nullptr);
}

}  // namespace
