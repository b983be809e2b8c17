/*
 * Drives the engine's singleton Director for one test at a time. Construction resets it and
 * attaches a process-wide view; the input methods then dispatch events straight to its dispatcher,
 * and tick runs main loop passes between them. The pixel readers draw the scene again before
 * reading, so they show changes made since the last tick.
 */
#include "TestApp.h"

#include <cstdlib>
#include <filesystem>

#include "engine/app/Application.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Events.h"
#include "engine/scene/Scheduler.h"

using namespace engine;

namespace testing_support {

// The reference taken here is never given back, so the view outlives each TestApp. A failed
// creation leaves the pointer null, and the next call tries again.
static GLView* sharedView() {
  static GLView* view = nullptr;
  if (!view) {
    GLView::setGLContextAttrs(GLContextAttrs{8, 8, 8, 8, 24, 8});
    view = GLView::createHeadless("test", 640, 960);
    if (view) view->retain();
  }
  return view;
}

TestApp::TestApp(Size frameSize, Size designSize) {
  Director* d = Director::getInstance();
  d->reset();
  GLView* v = sharedView();
  if (v) {
    v->setFrameSize(frameSize.width, frameSize.height);
    // Only the width decides whether a design size was given.
    if (designSize.width > 0)
      v->setDesignResolutionSize(designSize.width, designSize.height, ResolutionPolicy::NO_BORDER);
    else
      v->setDesignResolutionSize(frameSize.width, frameSize.height, ResolutionPolicy::EXACT_FIT);
    connectViewInput(v);
  }
  d->setOpenGLView(v);
  d->setAnimationInterval(1.0 / 60);
  d->setFixedTimeStep(true);
  d->getEventDispatcher()->setEnabled(true);
  d->getEventDispatcher()->setTouchEnabled(true);
  d->setViewport();
}

TestApp::~TestApp() {
  Director* d = Director::getInstance();
  // Touches a test left down are cancelled before the director is reset.
  d->getEventDispatcher()->cancelAllTouches();
  d->reset();
}

GLView* TestApp::view() const { return Director::getInstance()->getOpenGLView(); }

void TestApp::tick(int frames) {
  for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(1.0f / 60);
}

// Rounds to the nearest frame: 0.01 s is 0.6 of a frame and runs one, 0.005 s is 0.3 and runs
// none.
void TestApp::tickSeconds(float seconds) { tick(static_cast<int>(seconds * 60 + 0.5f)); }

static void touch(EventTouch::EventCode code, Vec2 p, int id) {
  Director::getInstance()->getEventDispatcher()->dispatchTouch(code, id, p);
}

void TestApp::touchDown(Vec2 p, int id) { touch(EventTouch::EventCode::BEGAN, p, id); }
void TestApp::touchMove(Vec2 p, int id) { touch(EventTouch::EventCode::MOVED, p, id); }
void TestApp::touchUp(Vec2 p, int id) { touch(EventTouch::EventCode::ENDED, p, id); }
void TestApp::touchCancel(Vec2 p, int id) { touch(EventTouch::EventCode::CANCELLED, p, id); }

void TestApp::tap(Vec2 p) {
  touchDown(p);
  tick();
  touchUp(p);
  tick();
}

void TestApp::drag(Vec2 a, Vec2 b, int steps) {
  touchDown(a);
  tick();
  // Counting from 1 to steps makes the last move land on b. With 10 steps the first move is a
  // tenth of the way, and the whole drag takes 12 frames.
  for (int i = 1; i <= steps; ++i) {
    touchMove(a.lerp(b, static_cast<float>(i) / steps));
    tick();
  }
  touchUp(b);
  tick();
}

static void key(int code, bool pressed) {
  auto* e = new EventKeyboard(code, pressed);
  Director::getInstance()->getEventDispatcher()->dispatchEvent(e);
  e->release();
}

void TestApp::pressKey(int code) { key(code, true); }
void TestApp::releaseKey(int code) { key(code, false); }

void TestApp::back() {
  pressKey(kKeyCodeBack);
  tick();
  releaseKey(kKeyCodeBack);
  tick();
}

Image* TestApp::screenPixels() {
  GLView* v = view();
  if (!v) return nullptr;
  Director::getInstance()->drawScene();
  return v->readScreenPixels();
}

std::vector<unsigned char> TestApp::screenBytes() {
  Image* img = screenPixels();
  if (!img) return {};
  return std::vector<unsigned char>(img->getData(), img->getData() + img->getDataLen());
}

Color4B TestApp::screenPixel(int x, int y) {
  Image* img = screenPixels();
  if (!img) return {};
  int w = img->getWidth(), h = img->getHeight();
  if (x < 0 || y < 0 || x >= w || y >= h) return {};
  // Rows are stored top-down while y counts from the bottom, so y = 0 in a 960-high image reads
  // row 959.
  const unsigned char* p = img->getData() + ((h - 1 - y) * w + x) * 4;
  return Color4B(p[0], p[1], p[2], p[3]);
}

std::string TestApp::outputDir() {
  const char* dir = std::getenv("SNACK_TEST_OUTPUT");
  // An unset or empty variable falls back to a folder relative to the working directory.
  std::string out = dir && *dir ? dir : "test-output";
  std::filesystem::create_directories(out);
  return out + "/";
}

std::string TestApp::saveScreenshot(const std::string& name) {
  std::string path = outputDir() + name;
  // Without a view nothing is written, yet the path is still returned.
  if (view()) {
    Director::getInstance()->drawScene();
    view()->saveScreenshot(path);
  }
  return path;
}

}  // namespace testing_support
