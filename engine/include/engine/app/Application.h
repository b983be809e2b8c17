#pragma once
// The application base: the game derives from it and the platform loop calls
// its launch, background and foreground handlers.

#include <functional>
#include <string>

#include "engine/base/Math.h"

namespace engine {

class GLView;

class Application {
 public:
  static Application* getInstance();

  Application();
  virtual ~Application();

  // Called before any GL view is made; set the surface attributes here.
  virtual void initGLContextAttrs() {}
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
  virtual void setAnimationInterval(float interval);
  virtual std::string getCurrentLanguageCode() const;
  virtual bool openURL(const std::string& url);

  // How the platform shows the game. A window needs a display; without one
  // (or with SNACK_HEADLESS=1) the view renders offscreen.
  struct Options {
    Size frameSize{640, 960};
    // The window's title; empty: the GL view's name.
    std::string windowTitle;
    bool headless = false;
    // Stop after this many frames (0 = until the game ends or the window closes).
    unsigned long maxFrames = 0;
    // Called after every frame (scripted players, screenshots).
    std::function<void(unsigned long frame)> afterFrame;
  };
  static Options defaultOptions();
  static void setOptions(const Options& o);
  static const Options& getOptions();

  // Launches (calling initGLContextAttrs and applicationDidFinishLaunching) and
  // runs the frame loop until the game ends. Returns the process exit code.
  int run();
  // The same in steps, for hosts and tests: launch once, then frames.
  bool launch();
  void stepFrame();
  bool isLaunched() const { return _launched; }

  // Background and foreground as the host reports them.
  void enterBackground();
  void enterForeground();

 private:
  bool _launched = false;
  bool _inBackground = false;
  bool _quit = false;
};

// Makes the platform's kind of GL view (window or headless) with the options' frame size.
GLView* createPlatformGLView(const std::string& viewName);
// Connects the view's input callbacks to the director's event dispatcher.
void connectViewInput(GLView* view);

}  // namespace engine
