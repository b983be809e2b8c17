#pragma once
// A headless engine for tests: one offscreen GL view shared by the process,
// frames ticked at 1/60 s, touches and the back key at world points, pixel
// read-back and screenshots, and the log captured.

#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/base/Math.h"
#include "engine/platform/Image.h"
#include "engine/scene/Director.h"

namespace testing_support {

class TestApp {
 public:
  // frameSize: the screen in pixels. designSize zero = no design resolution (points = pixels).
  explicit TestApp(engine::Size frameSize = {640, 960}, engine::Size designSize = {0, 0});
  ~TestApp();
  TestApp(const TestApp&) = delete;
  TestApp& operator=(const TestApp&) = delete;

  engine::Director* director() const { return engine::Director::getInstance(); }
  engine::GLView* view() const;

  // Frames at the fixed interval.
  void tick(int frames = 1);
  void tickSeconds(float seconds);

  // Touches at world (design) points.
  void touchDown(engine::Vec2 p, int id = 0);
  void touchMove(engine::Vec2 p, int id = 0);
  void touchUp(engine::Vec2 p, int id = 0);
  void touchCancel(engine::Vec2 p, int id = 0);
  // Down, then up at the same point, with a frame between.
  void tap(engine::Vec2 p);
  // Down at a, moves in steps to b, up at b.
  void drag(engine::Vec2 a, engine::Vec2 b, int steps = 10);
  void pressKey(int keyCode);
  void releaseKey(int keyCode);
  // Press and release of the back key.
  void back();

  // The whole screen, rows top-down; autoreleased.
  engine::Image* screenPixels();
  // The same screen's RGBA bytes, to compare frames; empty without a view.
  std::vector<unsigned char> screenBytes();
  // RGBA at a frame pixel (origin bottom left).
  engine::Color4B screenPixel(int x, int y);
  // Saves into the test output folder (build/test-output/) and returns the path.
  std::string saveScreenshot(const std::string& name);
  static std::string outputDir();

  LogCapture& log() { return _log; }

 private:
  LogCapture _log;
};

}  // namespace testing_support
