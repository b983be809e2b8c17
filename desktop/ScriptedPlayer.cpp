#include "ScriptedPlayer.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/platform/KeyCodes.h"
#include "engine/scene/Director.h"
#include "engine/scene/Events.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
constexpr int kFramesPerSecond = 60;

void sendBackKey(EventDispatcher* events) {
  for (bool pressed : {true, false}) {
    auto* key = new EventKeyboard(kKeyCodeBack, pressed);
    events->dispatchEvent(key);
    key->release();
  }
}
}  // namespace

ScriptedPlayer::ScriptedPlayer(std::string outputDir) : _outputDir(std::move(outputDir)) {}

void ScriptedPlayer::insertNext(std::vector<Step> steps) {
  _steps.insert(_steps.begin() + static_cast<long>(_next), std::make_move_iterator(steps.begin()),
                std::make_move_iterator(steps.end()));
}

// A game scene is an engine scene holding the scene class's layer; a
// transition holds the scenes it moves between and has no class of its own.
Node* ScriptedPlayer::runningSceneLayer() {
  Scene* running = Director::getInstance()->getRunningScene();
  if (!running || running->isTransition() || running->getChildren().empty()) return nullptr;
  return running->getChildren().front();
}

std::string ScriptedPlayer::runningSceneClass() {
  const Node* layer = runningSceneLayer();
  if (!layer) return "";
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(*layer).name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : typeid(*layer).name();
  std::free(name);
  return out;
}

// Every new running scene gets its line, also one of the same class as the
// scene before (the Japanese decoration's three snacks). A transition has no
// line: its scene gets one when the transition ends.
void ScriptedPlayer::reportSceneChange() {
  const unsigned long shown = Director::getInstance()->getScenesShown();
  if (shown == _scenesShown) return;
  std::string name = runningSceneClass();
  if (name.empty()) return;
  _scenesShown = shown;
  logInfo("scene: %s", name.c_str());
}

void ScriptedPlayer::afterFrame(unsigned long frame) {
  reportSceneChange();
  if (finished() || frame < _waitUntil) return;
  // One step a frame: a tap, a key or a screenshot sees the frame drawn after the step before.
  runStep(_steps[_next], frame);
}

void ScriptedPlayer::runStep(Step s, unsigned long frame) {
  Director* d = Director::getInstance();
  EventDispatcher* events = d->getEventDispatcher();
  switch (s.kind) {
    case Step::Wait:
      _waitUntil = frame + static_cast<unsigned long>(s.seconds * kFramesPerSecond);
      ++_next;
      break;
    case Step::Tap:
      events->dispatchTouch(EventTouch::EventCode::BEGAN, 0, s.a);
      events->dispatchTouch(EventTouch::EventCode::ENDED, 0, s.a);
      ++_next;
      break;
    case Step::Drag: {
      int frames = s.frames > 0 ? s.frames : 1;
      if (_dragFrame < 0) {
        events->dispatchTouch(EventTouch::EventCode::BEGAN, 0, s.a);
        _dragFrame = 0;
      } else if (_dragFrame < frames) {
        ++_dragFrame;
        events->dispatchTouch(EventTouch::EventCode::MOVED, 0, s.a.lerp(s.b, _dragFrame / float(frames)));
      } else {
        events->dispatchTouch(EventTouch::EventCode::ENDED, 0, s.b);
        _dragFrame = -1;
        ++_next;
      }
      break;
    }
    case Step::Back:
      sendBackKey(events);
      ++_next;
      break;
    case Step::Screenshot: {
      std::filesystem::create_directories(_outputDir);
      std::string path = _outputDir + "/" + s.name;
      if (GLView* v = d->getOpenGLView(); v && v->saveScreenshot(path)) {
        ++_screenshots;
        // Dozens on a whole road: the closing line counts them, the log file lists them.
        logDebug("screenshot: %s", path.c_str());
      }
      ++_next;
      break;
    }
    case Step::Until:
      if (_untilDeadline == 0) _untilDeadline = frame + static_cast<unsigned long>(s.seconds * kFramesPerSecond);
      if (s.ready && s.ready()) {
        _untilDeadline = 0;
        ++_next;
      } else if (frame >= _untilDeadline) {
        logWarning("scripted player: gave up waiting for %s after %g s", s.name.c_str(), s.seconds);
        _failed = true;
        _untilDeadline = 0;
        _next = _steps.size();
      }
      break;
    case Step::Then:
      ++_next;
      if (s.action) s.action(*this);
      break;
  }
}
