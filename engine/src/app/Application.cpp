/*
 * Drives the program from launch to shutdown: it chooses between a window and offscreen rendering,
 * wires the view's input to the Director's event dispatcher and steps frames until the Director
 * has ended and no scene is running. run() goes through launch() first, then calls stepFrame()
 * once per pass. The options sit in one static object that createPlatformGLView() and run() read,
 * so frame size, title and the headless choice must be set before the view is created. The view's
 * background and foreground callbacks find the application through a single static pointer at call
 * time.
 */
#include "engine/app/Application.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Events.h"
#include "engine/scene/Scheduler.h"

namespace engine {

static Application* s_application = nullptr;

static Application::Options& options() {
  // Read from the environment on first use and then kept, so later changes to those variables have
  // no effect here.
  static Application::Options o = Application::defaultOptions();
  return o;
}

Application* Application::getInstance() { return s_application; }

Application::Application() { s_application = this; }

Application::~Application() {
  // A newer Application may have taken the pointer over; destroying the older one must not clear
  // it.
  if (s_application == this) s_application = nullptr;
}

void Application::setAnimationInterval(float interval) { Director::getInstance()->setAnimationInterval(interval); }

std::string Application::getCurrentLanguageCode() const { return Device::getCurrentLanguageCode(); }

bool Application::openURL(const std::string& url) { return Device::openURL(url); }

Application::Options Application::defaultOptions() {
  Options o;
  const char* headless = std::getenv("SNACK_HEADLESS");
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // SNACK_HEADLESS set to anything but an empty string or "0" forces headless. "0" does not force
  // a window: with neither display variable set, the second half still gives true.
  o.headless = (headless && *headless && std::string(headless) != "0") ||
               !((display && *display) || (wayland && *wayland));
  return o;
}

void Application::setOptions(const Options& o) { options() = o; }
const Application::Options& Application::getOptions() { return options(); }

GLView* createPlatformGLView(const std::string& viewName) {
  const auto& o = options();
  GLView* view = nullptr;
  if (!o.headless) {
    view = GLView::createWithWindow(viewName, o.frameSize.width, o.frameSize.height);
    if (!view) logWarning("engine: no window could be opened; rendering offscreen");
  }
  // Serves both the headless choice and a window that failed to open, so null is returned only if
  // the offscreen view fails as well.
  if (!view) view = GLView::createHeadless(viewName, o.frameSize.width, o.frameSize.height);
  if (!view) return nullptr;
  if (!o.windowTitle.empty()) view->setWindowTitle(o.windowTitle);
  connectViewInput(view);
  return view;
}

void connectViewInput(GLView* view) {
  auto touch = [](EventTouch::EventCode code) {
    // The event code is captured by value because the returned callback outlives this call.
    return [code](int id, Vec2 p) { Director::getInstance()->getEventDispatcher()->dispatchTouch(code, id, p); };
  };
  view->onTouchBegan = touch(EventTouch::EventCode::BEGAN);
  view->onTouchMoved = touch(EventTouch::EventCode::MOVED);
  view->onTouchEnded = touch(EventTouch::EventCode::ENDED);
  view->onTouchCancelled = touch(EventTouch::EventCode::CANCELLED);
  view->onKey = [](int code, bool pressed) {
    auto* e = new EventKeyboard(code, pressed);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(e);
    // Gives up the reference held since new, which had to last until the dispatch returned.
    e->release();
  };
  // Typed text goes to the text field being edited, if any (GLView::setTextInputTarget).
  view->onTextInput = [](std::string text) { GLView::dispatchTextInput(text); };
  view->onQuit = [] { Director::getInstance()->end(); };
  view->onEnterBackground = [] {
    if (auto* app = Application::getInstance()) app->enterBackground();
  };
  view->onEnterForeground = [] {
    if (auto* app = Application::getInstance()) app->enterForeground();
  };
}

bool Application::launch() {
  if (_launched) return true;
  initGLContextAttrs();
  _launched = true;
  if (!applicationDidFinishLaunching()) {
    logWarning("engine: the application did not launch");
    return false;
  }
  return true;
}

void Application::enterBackground() {
  // The flag pairs the two notifications: a repeated one does nothing, nor does a foreground
  // without a background before it.
  if (_inBackground) return;
  _inBackground = true;
  // Render textures keep their pixels across a lost GL context.
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("event_come_to_background");
  applicationDidEnterBackground();
}

void Application::enterForeground() {
  if (!_inBackground) return;
  _inBackground = false;
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("event_come_to_foreground");
  applicationWillEnterForeground();
}

void Application::stepFrame() {
  Director* d = Director::getInstance();
  // Polling comes first so that waiting input reaches the dispatcher before this frame runs.
  if (GLView* v = d->getOpenGLView()) v->pollEvents();
  d->mainLoop();
}

int Application::run() {
  if (!launch()) return 1;
  Director* d = Director::getInstance();
  const auto& o = options();
  using clock = std::chrono::steady_clock;
  unsigned long frame = 0;
  auto next = clock::now();
  // Ending the Director is not enough to leave: frames go on while it still has a running scene.
  while (!d->isEnded() || d->getRunningScene()) {
    stepFrame();
    ++frame;
    if (o.afterFrame) o.afterFrame(frame);
    // Zero means no limit. With 3, the loop leaves after the third step and its afterFrame call.
    if (o.maxFrames && frame >= o.maxFrames) break;
    // Repeats the loop's own test so that no sleep follows the last frame.
    if (d->isEnded() && !d->getRunningScene()) break;
    GLView* v = d->getOpenGLView();
    if (v && !v->isHeadless()) {
      // Windowed play keeps the frame interval; headless runs as fast as it can.
      next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(d->getAnimationInterval()));
      auto now = clock::now();
      // Deadlines build on each other, so small oversleeps don't add up. With a 20 ms interval and
      // a deadline moved from 100 to 120, arriving at 115 sleeps 5 ms. Arriving at 150 resets the
      // deadline to 150, so the lost time isn't made up with a burst of frames.
      if (next > now) std::this_thread::sleep_until(next);
      else next = now;
    }
  }
  return 0;
}

}  // namespace engine
