#pragma once
// Plays the game without a person: a list of steps (wait, tap, drag, back key,
// screenshot, wait until something shows, or work out the next steps from the
// running scene), run frame by frame. It also says "scene: <ClassName>" each
// time a new scene becomes the running one.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class Node;
}  // namespace engine

class ScriptedPlayer {
 public:
  struct Step {
    enum Kind { Wait, Tap, Drag, Back, Screenshot, Until, Then } kind = Wait;
    float seconds = 0;      // Wait; Until: how long at most
    engine::Vec2 a, b;      // Tap at a; Drag from a to b
    int frames = 20;        // Drag: frames of the move
    std::string name;       // Screenshot: file name; Until, Then: what it is, for the log
    std::function<bool()> ready;                 // Until: the wait ends when it answers true
    std::function<void(ScriptedPlayer&)> action;  // Then: runs once, may insert steps
  };

  // The layer of the scene class that is running; null during a transition.
  static engine::Node* runningSceneLayer();
  // The class name of the running scene's layer ("HomeScene"); empty during a transition.
  static std::string runningSceneClass();

  explicit ScriptedPlayer(std::string outputDir);
  void setSteps(std::vector<Step> steps) { _steps = std::move(steps); }
  // Puts steps right after the one running now (for Then steps).
  void insertNext(std::vector<Step> steps);

  void afterFrame(unsigned long frame);
  bool finished() const { return _next >= _steps.size(); }
  // An Until step that timed out: the road was not played to its end.
  bool failed() const { return _failed; }
  int screenshotsWritten() const { return _screenshots; }

 private:
  void reportSceneChange();
  // By value: a Then step may insert steps and move the list.
  void runStep(Step s, unsigned long frame);

  std::string _outputDir;
  std::vector<Step> _steps;
  size_t _next = 0;
  unsigned long _waitUntil = 0;
  int _dragFrame = -1;
  unsigned long _untilDeadline = 0;
  bool _failed = false;
  int _screenshots = 0;
  // The director's count of scenes shown when the last line was said.
  unsigned long _scenesShown = 0;
};
