#pragma once
// Plays the game without a person: a fixed list of steps (wait, tap, drag,
// back key, screenshot), run frame by frame.

#include <string>
#include <vector>

#include "engine/base/Math.h"

class ScriptedPlayer {
 public:
  struct Step {
    enum Kind { Wait, Tap, Drag, Back, Screenshot } kind;
    float seconds = 0;           // Wait
    engine::Vec2 a, b;           // Tap at a; Drag from a to b
    std::string name;            // Screenshot file name
  };
  explicit ScriptedPlayer(std::string outputDir);
  // The steps: the default script, or the file named by SNACK_PLAY_SCRIPT.
  void setSteps(std::vector<Step> steps) { _steps = std::move(steps); }
  unsigned long totalFrames() const;
  void afterFrame(unsigned long frame);

 private:
  std::string _outputDir;
  std::vector<Step> _steps;
  size_t _next = 0;
  unsigned long _waitUntil = 0;
  int _dragFrame = -1;
};
