/*
 * Runs actions on nodes. The manager keeps a list of actions per node and steps them on each
 * update unless the node is paused; an interval action turns elapsed time into a progress from 0
 * to 1 and passes it to update(). The manager retains a node while it has an entry and an action
 * while it is listed. Since a step may add or remove actions, current, currentRemoved and
 * _currentTarget tell the removal methods what has to wait until the step returns.
 */
#include "engine/scene/Action.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Action::~Action() = default;

void Action::startWithTarget(Node* target) {
  // stop() clears only _target; _originalTarget stays, and removeAction needs it to find the
  // entry.
  _originalTarget = _target = target;
}

void Action::stop() { _target = nullptr; }

bool ActionInterval::initWithDuration(float d) {
  _duration = d;
  _elapsed = 0;
  _firstTick = true;
  _done = false;
  return true;
}

bool ActionInterval::isDone() const { return _done; }

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  _elapsed = 0;
  _firstTick = true;
  _done = false;
}

void ActionInterval::step(float dt) {
  // The first tick ignores dt, so the action begins at progress 0 however long the preceding frame
  // was.
  if (_firstTick) {
    _firstTick = false;
    _elapsed = 0;
  } else {
    _elapsed += dt;
  }
  // With duration 2 and dt 0.5 the steps give 0, 0.25, 0.5, 0.75 and 1, and the fifth sets _done.
  // A zero duration gives 1 and is done on the first step.
  float t = _duration > 0 ? std::min(1.0f, _elapsed / _duration) : 1.0f;
  t = std::max(0.0f, t);
  update(t);
  _done = _elapsed >= _duration;
}

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  _done = false;
}

void ActionInstant::step(float) {
  update(1.0f);
  _done = true;
}

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  auto it = _targets.find(target);
  if (it == _targets.end()) {
    target->retain();
    it = _targets.emplace(target, Entry{}).first;
    // The paused argument counts only for a new entry; a node that already has one keeps its
    // state.
    it->second.paused = paused;
  }
  auto& list = it->second.actions;
  if (std::find(list.begin(), list.end(), action) != list.end()) {
    logWarning("engine: an action can run only once at a time");
    return;
  }
  action->retain();
  list.push_back(action);
  action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
  // The nodes are copied out first because removing their actions erases entries from the map
  // being walked.
  std::vector<Node*> targets;
  for (auto& [t, e] : _targets) targets.push_back(t);
  for (Node* t : targets) removeAllActionsFromTarget(t);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  auto it = _targets.find(target);
  if (it == _targets.end()) return;
  auto& e = it->second;
  if (std::find(e.actions.begin(), e.actions.end(), e.current) != e.actions.end() && e.current) {
    e.currentRemoved = true;
  }
  std::vector<Action*> actions;
  // The list is emptied before any release, so code run by an action's destructor no longer finds
  // these actions in the entry.
  actions.swap(e.actions);
  for (Action* a : actions) {
    if (a == e.current) continue;  // released after its step returns
    a->release();
  }
  // While update() works on this node it still uses the entry, so deletion is left to the end of
  // its pass.
  if (_currentTarget != target) deleteEntryIfEmpty(target);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  Node* target = action->getOriginalTarget();
  auto it = _targets.find(target);
  if (it == _targets.end()) return;
  auto& e = it->second;
  auto pos = std::find(e.actions.begin(), e.actions.end(), action);
  if (pos == e.actions.end()) return;
  e.actions.erase(pos);
  if (action == e.current)
    e.currentRemoved = true;
  else
    action->release();
  if (_currentTarget != target) deleteEntryIfEmpty(target);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  if (Action* a = getActionByTag(tag, target)) removeAction(a);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  while (Action* a = getActionByTag(tag, target)) removeAction(a);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  auto it = _targets.find(const_cast<Node*>(target));
  if (it == _targets.end()) return nullptr;
  for (Action* a : it->second.actions)
    if (a->getTag() == tag) return a;
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  auto it = _targets.find(const_cast<Node*>(target));
  return it == _targets.end() ? 0 : it->second.actions.size();
}

void ActionManager::pauseTarget(Node* target) {
  auto it = _targets.find(target);
  if (it != _targets.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  auto it = _targets.find(target);
  if (it != _targets.end()) it->second.paused = false;
}

void ActionManager::deleteEntryIfEmpty(Node* target) {
  auto it = _targets.find(target);
  if (it == _targets.end()) return;
  if (!it->second.actions.empty() || it->second.current) return;
  // Erased before the release, which may destroy the node.
  _targets.erase(it);
  target->release();
}

void ActionManager::update(float dt) {
  // Both loops walk copies, since a step may change the map and the lists. Nodes and actions
  // removed meanwhile are skipped by the lookups; those added meanwhile get their first step in
  // the next update.
  std::vector<Node*> targets;
  targets.reserve(_targets.size());
  for (auto& [t, e] : _targets) targets.push_back(t);
  for (Node* target : targets) {
    auto it = _targets.find(target);
    if (it == _targets.end()) continue;
    // Keep the target alive while its actions run, even if they remove it.
    RefPtr<Node> keep(target);
    _currentTarget = target;
    if (!it->second.paused) {
      std::vector<Action*> actions = it->second.actions;
      for (Action* a : actions) {
        it = _targets.find(target);
        if (it == _targets.end()) break;
        auto& e = it->second;
        if (std::find(e.actions.begin(), e.actions.end(), a) == e.actions.end()) continue;
        if (e.paused) break;
        e.current = a;
        e.currentRemoved = false;
        // A second reference beside the manager's. It keeps the action alive through its own step
        // and is dropped at the end of the loop body.
        a->retain();
        a->step(dt);
        // Looked up again because the step may have altered the map.
        it = _targets.find(target);
        bool removed = it == _targets.end() || it->second.currentRemoved;
        if (it != _targets.end()) it->second.current = nullptr;
        if (removed) {
          // Removed during its own step: the manager's reference goes now.
          a->release();
        } else if (a->isDone()) {
          a->stop();
          auto& list = it->second.actions;
          auto pos = std::find(list.begin(), list.end(), a);
          // stop() may itself have removed the action. As current is already null by then,
          // removeAction has released the manager's reference, and it must not be released twice.
          if (pos != list.end()) {
            list.erase(pos);
            a->release();
          }
        }
        a->release();
      }
    }
    _currentTarget = nullptr;
    deleteEntryIfEmpty(target);
  }
}

}  // namespace engine
