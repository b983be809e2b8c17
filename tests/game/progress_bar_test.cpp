// The cooking timer in a running scene: one update per frame at 1/60 s,
// marks counted per update, colours read back from the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestApp.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "ui/ProgressBarNew.h"

using namespace engine;
using testing_support::TestApp;

namespace {

const char* const kFill = "content/common/progress/progress.png";  // 130 long
const char* const kFrame = "content/common/progress/progress_bar.png";
const char* const kMask = "content/common/progress/p_mask.png";

const Color3B kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255);

// An opaque white picture known to the texture cache by its key.
std::string picture(int w, int h) {
  std::string key = "test/bar_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
  if (!TextureCache::getInstance()->getTextureForKey(key)) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, 255);
    RefPtr<Image> image(new Image());
    image->release();
    image->initWithRawData(pixels.data(), pixels.size(), w, h, 8);
    TextureCache::getInstance()->addImage(image.get(), key);
  }
  return key;
}

struct Report {
  int update;
  int mark;
};

struct BarFixture : ::testing::Test {
  TestApp app;
  Scene* scene = nullptr;
  std::vector<Report> reports;
  int updates = 0;  // frames since beginProgress
  // The tests look at bars after they have taken themselves away.
  std::vector<RefPtr<ProgressBarNew>> held;

  void SetUp() override {
    scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
  }
  // A bar at the middle of the screen that records its marks.
  ProgressBarNew* bar(ProgressBarNew* made) {
    made->progressCallback = [this](ProgressBarNew*, int mark) { reports.push_back({updates, mark}); };
    made->setPosition(320, 480);
    scene->addChild(made);
    held.emplace_back(made);
    return made;
  }
  ProgressBarNew* fryingBar(int firstSteps = 4) {
    ProgressBarNew* b = bar(ProgressBarNew::create(kFill, kFrame, kMask, ProgressBarNew::kHorizontal));
    b->setFlag(70, 104, firstSteps, 2, 3);
    b->setColorSegment(kRed, kGreen, kBlue);
    return b;
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++updates;
      app.tick();
    }
  }
  // Runs until the bar has left its parent; the update that removed it.
  int runToEnd(ProgressBarNew* b, int limit) {
    while (b->getParent() && updates < limit) run(1);
    return updates;
  }
  std::vector<int> marks() const {
    std::vector<int> m;
    for (const Report& r : reports) m.push_back(r.mark);
    return m;
  }
  // Which of the three colours tints the screen at (x, 476), if any.
  std::string tint(int x) {
    Color4B c = app.screenPixel(x, 476);
    if (c.r > 120 && c.g < 60 && c.b < 60) return "red";
    if (c.g > 120 && c.r < 60 && c.b < 60) return "green";
    if (c.b > 120 && c.r < 60 && c.g < 60) return "blue";
    return "none";
  }
};

std::vector<int> oneToN(int n) {
  std::vector<int> v;
  for (int i = 1; i <= n; ++i) v.push_back(i);
  return v;
}

}  // namespace

// The frying timer: 130 long, 18 s, marks at 17.5, 35, 52.5, 70 | 87, 104 |
// 112.67, 121.33, 130. Each is heard once, by the update that comes within
// one step of it; the bar fills in 600 updates (10 s at 60 frames a second)
// and takes itself away.
TEST_F(BarFixture, FryingTimerMarksAndColours) {
  ProgressBarNew* b = fryingBar();
  b->beginProgress(18);
  const double step = 130.0 / 18 * 0.03;
  EXPECT_NEAR(b->getStepLength(), step, 1e-6);
  EXPECT_EQ(b->getMarkCount(), 9);

  run(300);  // filled 65
  EXPECT_EQ(tint(262), "red");
  run(120);  // filled 91, past mark 5
  EXPECT_EQ(tint(262), "green");
  run(120);  // filled 117, past mark 7
  EXPECT_EQ(tint(262), "blue");
  const int end = runToEnd(b, 700);
  EXPECT_TRUE(end == 600 || end == 601) << end;
  EXPECT_TRUE(b->isFinished());

  ASSERT_EQ(marks(), oneToN(9));
  const double at[] = {17.5, 35, 52.5, 70, 87, 104, 104 + 26.0 / 3, 104 + 52.0 / 3, 130};
  for (const Report& r : reports) {
    const double filled = r.update * step;
    EXPECT_GT(filled, at[r.mark - 1] - step - 1e-3) << "mark " << r.mark << " at update " << r.update;
    EXPECT_LE(filled, at[r.mark - 1] + 1e-3) << "mark " << r.mark << " at update " << r.update;
  }
  EXPECT_LE(reports.back().update, end);
}

// With a step of exactly 0.25 every mark falls on a step boundary: it is
// heard once, by the update that lands on it, and the last mark comes in the
// update in which the bar takes itself away.
TEST_F(BarFixture, MarksOnStepBoundariesAreHeardOnce) {
  struct Case {
    const char* name;
    ProgressBarNew::Direction direction;
    int w, h;
  } cases[] = {
      {"horizontal", ProgressBarNew::kHorizontal, 100, 20},
      {"vertical", ProgressBarNew::kVertical, 20, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports.clear();
    updates = 0;
    ProgressBarNew* b = bar(ProgressBarNew::create(picture(c.w, c.h), picture(c.w + 10, c.h + 10),
                                                   picture(c.w, c.h), c.direction));
    ASSERT_NE(b, nullptr);
    b->setFlag(50, 75, 2, 1, 4);  // 25, 50 | 75 | 81.25, 87.5, 93.75, 100
    bool attachedAtLastMark = false;
    b->progressCallback = [&](ProgressBarNew* self, int mark) {
      reports.push_back({updates, mark});
      if (mark == 7) attachedAtLastMark = self->getParent() != nullptr;
    };
    b->beginProgress(12);
    EXPECT_EQ(b->getStepLength(), 0.25f);
    EXPECT_EQ(b->getLength(), 100);
    EXPECT_EQ(runToEnd(b, 500), 400);
    ASSERT_EQ(marks(), oneToN(7));
    const int expected[] = {100, 200, 300, 325, 350, 375, 400};
    for (const Report& r : reports) EXPECT_EQ(r.update, expected[r.mark - 1]) << "mark " << r.mark;
    EXPECT_TRUE(attachedAtLastMark) << "the marks of an update come before the bar leaves";
  }
}

TEST_F(BarFixture, PausedBarNeitherAdvancesNorReportsAndIsHidden) {
  ProgressBarNew* b = fryingBar();
  b->beginProgress(18);
  run(100);
  b->pauseProgress();
  const float filled = b->getFilledLength();
  const size_t heard = reports.size();
  EXPECT_FALSE(b->isVisible());
  run(200);
  EXPECT_EQ(b->getFilledLength(), filled);
  EXPECT_EQ(reports.size(), heard);
  EXPECT_EQ(tint(262), "none") << "nothing of the bar is drawn";
  b->resumeProgress();
  EXPECT_TRUE(b->isVisible());
  run(1);
  EXPECT_NEAR(b->getFilledLength(), filled + b->getStepLength(), 1e-4) << "goes on from the same length";
  const int end = runToEnd(b, 1000) - 200;
  EXPECT_TRUE(end == 600 || end == 601) << "running updates: " << end;
  EXPECT_EQ(marks(), oneToN(9));
}

// With one stage-1 mark, that mark keeps the first colour: the fill turns to
// the second only at the first mark of stage 2.
TEST_F(BarFixture, SingleFirstStageMarkKeepsTheFirstColour) {
  ProgressBarNew* b = fryingBar(1);
  b->beginProgress(18);
  run(330);  // filled 71.5: past mark 1 at 70
  ASSERT_EQ(marks(), oneToN(1));
  EXPECT_EQ(tint(262), "red");
  run(80);  // filled 88.8: past mark 2 at 87
  ASSERT_EQ(marks(), oneToN(2));
  EXPECT_EQ(tint(262), "green");
}

// The two ways an owner keeps a timer that takes itself away at full length.
TEST_F(BarFixture, OwnerThatRetainsTheBar) {
  RefPtr<ProgressBarNew> mine(ProgressBarNew::create(kFill, kFrame, kMask, ProgressBarNew::kHorizontal));
  mine->setFlag(70, 104, 4, 2, 3);
  int heard = 0;
  mine->progressCallback = [&](ProgressBarNew*, int) { ++heard; };
  scene->addChild(mine);
  mine->beginProgress(18);
  for (int i = 0; i < 610 && mine->getParent(); ++i) app.tick();
  EXPECT_EQ(mine->getParent(), nullptr);
  EXPECT_TRUE(mine->isFinished());
  EXPECT_EQ(mine->getReferenceCount(), 1u) << "only the owner holds it now";
  mine->resumeProgress();
  mine->doSchedule();
  app.tick(60);
  EXPECT_EQ(heard, 9) << "a finished bar does nothing more";
  EXPECT_EQ(mine->getParent(), nullptr);
}

TEST_F(BarFixture, OwnerThatClearsItsPointerAtTheLastMark) {
  struct WatchedBar : ProgressBarNew {
    bool* gone = nullptr;
    ~WatchedBar() override { *gone = true; }
  };
  bool gone = false;
  auto* b = createObject<WatchedBar>(std::string(kFill), std::string(kFrame), std::string(kMask),
                                     ProgressBarNew::kHorizontal);
  ASSERT_NE(b, nullptr);
  b->gone = &gone;
  b->setFlag(70, 104, 4, 2, 3);
  Node* food = Node::create();
  scene->addChild(food);
  food->setUserData(b);
  b->targetNode = food;
  int heard = 0;
  b->progressCallback = [&](ProgressBarNew* self, int mark) {
    ++heard;
    if (mark == self->getMarkCount()) {
      self->targetNode->setUserData(nullptr);
      self->targetNode->removeFromParent();  // the owner takes the food away too
    }
  };
  scene->addChild(b);
  b->beginProgress(18);
  for (int i = 0; i < 610 && !gone; ++i) app.tick();
  EXPECT_TRUE(gone) << "the bar took itself away";
  EXPECT_EQ(heard, 9);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(BarFixture, DegenerateSettings) {
  // No duration: full at the next update, every mark in order.
  ProgressBarNew* b = fryingBar();
  b->beginProgress(0);
  EXPECT_TRUE(app.log().contains("duration 0 is not positive"));
  run(1);
  EXPECT_EQ(marks(), oneToN(9));
  EXPECT_EQ(b->getParent(), nullptr);

  // A stage without marks is skipped.
  reports.clear();
  updates = 0;
  b = fryingBar(0);
  b->beginProgress(18);
  EXPECT_EQ(b->getMarkCount(), 5);
  runToEnd(b, 700);
  EXPECT_EQ(marks(), oneToN(5));
}
