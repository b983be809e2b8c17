#pragma once
// Action base classes and the action manager. The catalogue (moves, fades,
// sequences, easings...) lives in Actions.h.

#include <map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;
  ~Action() override;

  virtual Action* clone() const = 0;
  virtual Action* reverse() const { return nullptr; }
  virtual bool isDone() const { return true; }
  // Called when the action starts on a target; targeted actions redirect `_target`.
  virtual void startWithTarget(Node* target);
  virtual void stop();
  // dt: seconds since the last frame.
  virtual void step(float dt) {}
  // t: progress in [0, 1].
  virtual void update(float t) {}

  Node* getTarget() const { return _target; }
  void setTarget(Node* t) { _target = t; }
  Node* getOriginalTarget() const { return _originalTarget; }
  void setOriginalTarget(Node* t) { _originalTarget = t; }
  int getTag() const { return _tag; }
  void setTag(int tag) { _tag = tag; }

 protected:
  Action() = default;
  Node* _target = nullptr;
  Node* _originalTarget = nullptr;
  int _tag = INVALID_TAG;
};

class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return _duration; }
  void setDuration(float d) { _duration = d; }
  FiniteTimeAction* clone() const override = 0;
  FiniteTimeAction* reverse() const override { return nullptr; }

 protected:
  float _duration = 0;
};

// Runs over a duration; subclasses implement update(t).
class ActionInterval : public FiniteTimeAction {
 public:
  bool initWithDuration(float d);
  bool isDone() const override;
  void step(float dt) override;
  void startWithTarget(Node* target) override;
  float getElapsed() const { return _elapsed; }
  ActionInterval* clone() const override = 0;
  ActionInterval* reverse() const override { return nullptr; }
  // Speed and easing wrappers need to know the inner progress.
  virtual float getAmplitudeRate() const { return 1.0f; }
  virtual void setAmplitudeRate(float) {}

 protected:
  float _elapsed = 0;
  bool _firstTick = true;
  bool _done = false;
};

// Happens at once, in the first step.
class ActionInstant : public FiniteTimeAction {
 public:
  bool isDone() const override { return _done; }
  void step(float dt) override;
  void startWithTarget(Node* target) override;
  ActionInstant* clone() const override = 0;
  ActionInstant* reverse() const override { return nullptr; }

 protected:
  bool _done = false;
};

class ActionManager : public Ref {
 public:
  ActionManager();
  ~ActionManager() override;

  void addAction(Action* action, Node* target, bool paused);
  void removeAllActions();
  void removeAllActionsFromTarget(Node* target);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  Action* getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  void update(float dt);

 private:
  struct Entry {
    std::vector<Action*> actions;
    bool paused = false;
    Action* current = nullptr;
    bool currentRemoved = false;
  };
  void deleteEntryIfEmpty(Node* target);
  std::map<Node*, Entry> _targets;
  Node* _currentTarget = nullptr;
};

}  // namespace engine
