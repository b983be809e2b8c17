#include "ScriptedPlayer.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Events.h"

using namespace engine;

// Loading, the home screen after its intro, start, the style choice, the
// regular style, the first step with its bar, and the leave-page dialog
// opened and closed with the back key.
static std::vector<ScriptedPlayer::Step> defaultSteps() {
  using S = ScriptedPlayer::Step;
  return {
      {S::Wait, 1.0f, {}, {}, ""},
      {S::Screenshot, 0, {}, {}, "01-loading.png"},
      {S::Wait, 17.0f, {}, {}, ""},
      {S::Screenshot, 0, {}, {}, "02-home.png"},
      {S::Tap, 0, {320, 400}, {}, ""},
      {S::Wait, 4.0f, {}, {}, ""},
      {S::Screenshot, 0, {}, {}, "02b-style-choice.png"},
      {S::Tap, 0, {230, 804}, {}, ""},
      {S::Wait, 7.5f, {}, {}, ""},
      {S::Screenshot, 0, {}, {}, "03-first-step.png"},
      {S::Back, 0, {}, {}, ""},
      {S::Wait, 0.8f, {}, {}, ""},
      {S::Screenshot, 0, {}, {}, "04-leave-page-dialog.png"},
      {S::Back, 0, {}, {}, ""},
      {S::Wait, 0.5f, {}, {}, ""},
      {S::Screenshot, 0, {}, {}, "05-dialog-closed.png"},
  };
}

ScriptedPlayer::ScriptedPlayer(std::string outputDir) : _outputDir(std::move(outputDir)), _steps(defaultSteps()) {}

unsigned long ScriptedPlayer::totalFrames() const {
  float seconds = 0;
  for (auto& s : _steps) seconds += s.kind == Step::Wait ? s.seconds : 0.1f;
  return static_cast<unsigned long>(seconds * 60) + 30;
}

void ScriptedPlayer::afterFrame(unsigned long frame) {
  if (_next >= _steps.size() || frame < _waitUntil) return;
  Director* d = Director::getInstance();
  EventDispatcher* events = d->getEventDispatcher();
  const Step& s = _steps[_next];
  switch (s.kind) {
    case Step::Wait:
      _waitUntil = frame + static_cast<unsigned long>(s.seconds * 60);
      ++_next;
      break;
    case Step::Tap:
      events->dispatchTouch(EventTouch::EventCode::BEGAN, 0, s.a);
      events->dispatchTouch(EventTouch::EventCode::ENDED, 0, s.a);
      ++_next;
      break;
    case Step::Drag:
      if (_dragFrame < 0) {
        events->dispatchTouch(EventTouch::EventCode::BEGAN, 0, s.a);
        _dragFrame = 0;
      } else if (_dragFrame < 20) {
        ++_dragFrame;
        events->dispatchTouch(EventTouch::EventCode::MOVED, 0, s.a.lerp(s.b, _dragFrame / 20.0f));
      } else {
        events->dispatchTouch(EventTouch::EventCode::ENDED, 0, s.b);
        _dragFrame = -1;
        ++_next;
      }
      break;
    case Step::Back: {
      auto* down = new EventKeyboard(kKeyCodeBack, true);
      events->dispatchEvent(down);
      down->release();
      auto* up = new EventKeyboard(kKeyCodeBack, false);
      events->dispatchEvent(up);
      up->release();
      ++_next;
      break;
    }
    case Step::Screenshot: {
      std::filesystem::create_directories(_outputDir);
      std::string path = _outputDir + "/" + s.name;
      if (GLView* v = d->getOpenGLView(); v && v->saveScreenshot(path)) log("screenshot: %s", path.c_str());
      ++_next;
      break;
    }
  }
}
