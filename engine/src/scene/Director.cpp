/*
 * Drives the frame loop and the stack of scenes. Pushing, replacing and popping change the stack
 * and note a waiting scene; mainLoop switches to it after the scheduler has run and before
 * drawing, so the running scene is not taken down in the middle of an update. Ending is put off
 * likewise: end() sets a flag and the next loop purges. The stack holds one reference to each
 * scene on it and the running scene has another, while the waiting scene is borrowed from the
 * stack.
 */
#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/Events.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

Director* Director::getInstance() {
  // Never destroyed: nodes may still be released during static destruction.
  static Director* instance = new Director();
  return instance;
}

Director::Director() {
  _scheduler = new Scheduler();
  _actionManager = new ActionManager();
  _eventDispatcher = new EventDispatcher();
  // Actions are stepped as a scheduled update, so pausing the director, which skips the scheduler,
  // stops them too.
  _scheduler->scheduleUpdate(_actionManager, Scheduler::kPrioritySystem, false,
                             [this](float dt) { _actionManager->update(dt); });
  _lastUpdate = std::chrono::steady_clock::now();
}

void Director::startAnimation() {
  _animating = true;
  _nextDeltaTimeZero = true;
}

void Director::resume() {
  _paused = false;
  // The next frame gets a delta of zero, so time spent paused does not reach the scene as one
  // large step.
  _nextDeltaTimeZero = true;
}

void Director::runWithScene(Scene* scene) {
  if (!scene) {
    logWarning("engine: runWithScene needs a scene");
    return;
  }
  if (_runningScene || !_sceneStack.empty()) {
    logWarning("engine: a scene is already running; use replaceScene");
    replaceScene(scene);
    return;
  }
  _ended = false;
  pushScene(scene);
  startAnimation();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    logWarning("engine: replaceScene needs a scene");
    return;
  }
  if (_sceneStack.empty()) {
    runWithScene(scene);
    return;
  }
  // Without this, asking twice for the same scene would run cleanup on the very scene about to be
  // shown.
  if (scene == _nextScene) return;
  if (_nextScene) {
    // A scene waiting to be shown is dropped in favour of the new one (a
    // transition may already have entered it).
    if (_nextScene->isRunning()) {
      _nextScene->onExitTransitionDidStart();
      _nextScene->onExit();
    }
    _nextScene->cleanup();
    _nextScene = nullptr;
  }
  _sendCleanupToScene = true;
  // Retained before the old top is released, in case both are the same object or the old one holds
  // its last reference.
  scene->retain();
  _sceneStack.back()->release();
  _sceneStack.back() = scene;
  _nextScene = scene;
}

void Director::pushScene(Scene* scene) {
  if (!scene) {
    logWarning("engine: pushScene needs a scene");
    return;
  }
  // The covered scene stays on the stack and may return, so it exits without cleanup.
  _sendCleanupToScene = false;
  scene->retain();
  _sceneStack.push_back(scene);
  _nextScene = scene;
}

void Director::popScene() {
  if (_sceneStack.empty()) return;
  _sceneStack.back()->release();
  _sceneStack.pop_back();
  if (_sceneStack.empty()) {
    end();
  } else {
    _sendCleanupToScene = true;
    _nextScene = _sceneStack.back();
  }
}

// The level is the number of scenes to keep. With four scenes and level 2, the fourth and third go
// and the second is shown next. Level 0 or less ends, and a level not below the stack's size
// changes nothing.
void Director::popToSceneStackLevel(int level) {
  if (level <= 0) {
    end();
    return;
  }
  if (static_cast<size_t>(level) >= _sceneStack.size()) return;
  // Scenes above the level that are not running are cleaned up now.
  while (_sceneStack.size() > static_cast<size_t>(level)) {
    Scene* top = _sceneStack.back();
    // The running scene is left to setNextScene, which exits it and, through the flag set below,
    // cleans it up.
    if (top != _runningScene) {
      if (top->isRunning()) {
        top->onExitTransitionDidStart();
        top->onExit();
      }
      top->cleanup();
    }
    top->release();
    _sceneStack.pop_back();
  }
  _nextScene = _sceneStack.back();
  _sendCleanupToScene = true;
}

void Director::end() {
  _purgePending = true;
  _ended = true;
}

void Director::setNextScene() {
  Scene* next = _nextScene;
  // Cleared before the callbacks, so a scene that asks for another from its onEnter has that
  // request kept for the next frame.
  _nextScene = nullptr;
  bool runningIsTransition = _runningScene && _runningScene->isTransition();
  bool nextIsTransition = next->isTransition();
  // A transition handles the exit of the old scene itself.
  if (!nextIsTransition && _runningScene) {
    _runningScene->onExitTransitionDidStart();
    _runningScene->onExit();
    if (_sendCleanupToScene) _runningScene->cleanup();
  }
  // The stack's reference keeps next alive here, even when next is the running scene itself.
  if (_runningScene) _runningScene->release();
  _runningScene = next;
  next->retain();
  ++_scenesShown;
  // A transition that ends has entered its scene already; a scene that
  // replaces a transition cut short has not.
  if (!runningIsTransition || !next->isRunning()) {
    next->onEnter();
    next->onEnterTransitionDidFinish();
  }
}

void Director::purge() {
  _purgePending = false;
  _eventDispatcher->cancelAllTouches();
  if (_runningScene) {
    Scene* s = _runningScene;
    _runningScene = nullptr;
    s->onExitTransitionDidStart();
    s->onExit();
    s->cleanup();
    s->release();
  }
  _nextScene = nullptr;
  for (Scene* s : _sceneStack) s->release();
  _sceneStack.clear();
  _animating = false;
  AutoreleasePool::getInstance()->clear();
  if (onEnd) onEnd();
}

void Director::reset() {
  // Purges at once instead of in the next loop, which also calls onEnd, and then undoes the
  // stopped state purge() leaves so that a new scene can run.
  _purgePending = true;
  purge();
  _ended = false;
  _paused = false;
  _animating = true;
  _scheduler->drainMainThreadQueue();
  AutoreleasePool::getInstance()->clear();
}

void Director::mainLoop() {
  float dt = static_cast<float>(_animationInterval);
  if (!_fixedTimeStep) {
    auto now = std::chrono::steady_clock::now();
    dt = std::chrono::duration<float>(now - _lastUpdate).count();
    _lastUpdate = now;
    // A stall of 2 seconds counts as 0.25, which keeps one slow frame from making everything jump.
    dt = std::clamp(dt, 0.0f, 0.25f);
  }
  mainLoop(dt);
}

void Director::mainLoop(float dt) {
  // Runs before the checks below, so queued work is handled even while the director is paused or
  // not animating.
  _scheduler->drainMainThreadQueue();
  if (_purgePending) {
    purge();
    return;
  }
  if (!_animating) {
    AutoreleasePool::getInstance()->clear();
    return;
  }
  if (_nextDeltaTimeZero) {
    dt = 0;
    _nextDeltaTimeZero = false;
  }
  _deltaTime = dt;
  if (!_paused) _scheduler->update(dt);
  if (_nextScene) setNextScene();
  drawScene();
  ++_totalFrames;
  // Objects autoreleased during the frame stay alive through its update and drawing, and are
  // released here.
  AutoreleasePool::getInstance()->clear();
}

}  // namespace engine
