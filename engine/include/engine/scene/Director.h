#pragma once
// The director: scene stack, frame loop, and the shared engine services.

#include <chrono>
#include <functional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;

class Director {
 public:
  static Director* getInstance();

  // --- View ------------------------------------------------------------
  void setOpenGLView(GLView* view);
  GLView* getOpenGLView() const { return _view; }
  // Design size (or frame size when no design resolution is set).
  Size getWinSize() const;
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  void setDisplayStats(bool on) { _displayStats = on; }
  bool isDisplayStats() const { return _displayStats; }
  void setClearColor(const Color4F& c) { _clearColor = c; }
  // Restores the viewport and projection of the screen (after render textures).
  void setViewport();
  const Mat4& getProjection() const { return _projection; }

  // --- Timing ----------------------------------------------------------
  void setAnimationInterval(double seconds) { _animationInterval = seconds; }
  double getAnimationInterval() const { return _animationInterval; }
  // Frames use the fixed interval as their time step unless told otherwise.
  void setFixedTimeStep(bool fixed) { _fixedTimeStep = fixed; }
  float getDeltaTime() const { return _deltaTime; }
  unsigned long getTotalFrames() const { return _totalFrames; }
  // Stops and restarts drawing and updates (background / foreground).
  void stopAnimation() { _animating = false; }
  void startAnimation();
  bool isAnimating() const { return _animating; }
  // Pauses updates and actions; drawing goes on.
  void pause() { _paused = true; }
  void resume();
  bool isPaused() const { return _paused; }

  // --- Scenes ----------------------------------------------------------
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  void pushScene(Scene* scene);
  void popScene();
  void popToRootScene() { popToSceneStackLevel(1); }
  void popToSceneStackLevel(int level);
  Scene* getRunningScene() const { return _runningScene; }
  // How many times a scene (a transition included) has become the running
  // one: tells a new scene from an old one without holding either, even when
  // the new one takes the old one's address.
  unsigned long getScenesShown() const { return _scenesShown; }
  Scene* getNextScene() const { return _nextScene; }
  size_t getSceneStackSize() const { return _sceneStack.size(); }
  bool isSendCleanupToScene() const { return _sendCleanupToScene; }
  // Ends the game: scenes are cleaned up at the start of the next frame.
  void end();
  bool isEnded() const { return _ended; }
  std::function<void()> onEnd;

  // --- Services --------------------------------------------------------
  Scheduler* getScheduler() const { return _scheduler; }
  ActionManager* getActionManager() const { return _actionManager; }
  EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
  Renderer* getRenderer() const { return _renderer; }

  // One frame: main-thread queue, updates, scene switch, drawing, pool drain.
  void mainLoop();
  void mainLoop(float dt);
  // Draws the running scene to the screen without updating anything.
  void drawScene();
  // Releases every scene and the view; the director can start again afterwards.
  void reset();

 private:
  Director();
  void setNextScene();
  void purge();

  GLView* _view = nullptr;
  Scheduler* _scheduler = nullptr;
  ActionManager* _actionManager = nullptr;
  EventDispatcher* _eventDispatcher = nullptr;
  Renderer* _renderer = nullptr;

  std::vector<Scene*> _sceneStack;  // retained
  Scene* _runningScene = nullptr;   // retained
  Scene* _nextScene = nullptr;      // weak (held by the stack)
  bool _sendCleanupToScene = false;
  bool _purgePending = false;
  bool _ended = false;

  double _animationInterval = 1.0 / 60;
  bool _fixedTimeStep = true;
  float _deltaTime = 0;
  bool _animating = true;
  bool _paused = false;
  bool _nextDeltaTimeZero = true;
  bool _displayStats = false;
  unsigned long _totalFrames = 0;
  unsigned long _scenesShown = 0;
  std::chrono::steady_clock::time_point _lastUpdate;
  Color4F _clearColor{0, 0, 0, 1};
  Mat4 _projection;
};

}  // namespace engine
