/*
 * Runs per-frame update functions and keyed interval timers for targets, which are identified only
 * by their address. Each update() scales the time step, calls the update functions in priority
 * order and then the timers. Callbacks may schedule or unschedule while this runs, so removals are
 * then only marked and the entries are erased later. A separate queue takes functions from other
 * threads; it is the one part guarded by a mutex, and it runs when drainMainThreadQueue() is
 * called, not from update().
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// A target has at most one live update function. Lower priorities run first, and equal ones run in
// the order they were first scheduled, which a refresh does not change.
void Scheduler::scheduleUpdate(void* target, int priority, bool paused, const std::function<void(float)>& update) {
  for (auto& e : _updates) {
    if (e.target == target && !e.removed) {
      // Already scheduled: keep the old entry but refresh its priority and function.
      e.priority = priority;
      e.update = update;
      _updatesDirty = true;
      return;
    }
  }
  bool targetPaused = paused || isTargetPaused(target);
  _updates.push_back({target, priority, targetPaused, false, update, _updateOrder++});
  _updatesDirty = true;
}

void Scheduler::unscheduleUpdate(void* target) {
  for (auto& e : _updates)
    if (e.target == target) e.removed = true;
  // During update() the vector is being walked by index, so erasing now would shift entries and
  // make the loop skip one.
  if (!_inUpdate) sweepRemovedUpdates();
}

void Scheduler::sweepRemovedUpdates() {
  _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](const UpdateEntry& e) { return e.removed; }),
                 _updates.end());
}

// A timer fires repeat + 1 times, so repeat 0 fires once and repeat 2 fires three times;
// kRepeatForever never runs out. An empty callback is ignored.
void Scheduler::schedule(const Callback& cb, void* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
  if (!cb) return;
  auto& tt = _timers[target];
  // The pause flag belongs to the target, not the timer, so the paused argument counts only for
  // the target's first timer.
  if (tt.timers.empty()) tt.paused = paused || isTargetPaused(target);
  Timer t;
  t.callback = cb;
  t.interval = interval;
  t.delay = delay;
  t.useDelay = delay > 0;
  t.repeat = repeat;
  t.runForever = repeat == kRepeatForever;
  auto it = tt.timers.find(key);
  if (it != tt.timers.end() && !it->second.removed) {
    // Rescheduling an existing key only changes its interval.
    it->second.interval = interval;
    return;
  }
  // Also replaces an entry that is marked removed but not yet erased.
  tt.timers[key] = t;
}

void Scheduler::unschedule(const std::string& key, void* target) {
  auto it = _timers.find(target);
  if (it == _timers.end()) return;
  auto t = it->second.timers.find(key);
  if (t == it->second.timers.end()) return;
  if (_inUpdate)
    t->second.removed = true;
  else
    it->second.timers.erase(t);
}

void Scheduler::unscheduleAllForTarget(void* target) {
  auto it = _timers.find(target);
  if (it != _timers.end()) {
    if (_inUpdate) {
      for (auto& [k, t] : it->second.timers) t.removed = true;
    } else {
      _timers.erase(it);
    }
  }
  unscheduleUpdate(target);
  // Forgets the pause too, so the target starts unpaused if it is scheduled again.
  _pausedTargets.erase(target);
}

void Scheduler::unscheduleAll() {
  if (_inUpdate) {
    for (auto& [target, tt] : _timers)
      for (auto& [k, t] : tt.timers) t.removed = true;
    for (auto& e : _updates) e.removed = true;
  } else {
    _timers.clear();
    _updates.clear();
  }
  _pausedTargets.clear();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  auto it = _timers.find(const_cast<void*>(target));
  if (it == _timers.end()) return false;
  auto t = it->second.timers.find(key);
  return t != it->second.timers.end() && !t->second.removed;
}

// The pause is remembered even if the target has nothing scheduled yet, and later calls to
// schedule() and scheduleUpdate() look it up.
void Scheduler::pauseTarget(void* target) {
  _pausedTargets[target] = true;
  auto it = _timers.find(target);
  if (it != _timers.end()) it->second.paused = true;
  for (auto& e : _updates)
    if (e.target == target) e.paused = true;
}

void Scheduler::resumeTarget(void* target) {
  _pausedTargets.erase(target);
  auto it = _timers.find(target);
  if (it != _timers.end()) it->second.paused = false;
  for (auto& e : _updates)
    if (e.target == target) e.paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
  auto it = _pausedTargets.find(target);
  return it != _pausedTargets.end() && it->second;
}

// Advances one timer by dt and returns false once it is finished and should be erased.
bool Scheduler::runTimer(Timer& t, float dt) {
  // A negative elapsed time marks a timer that has not started. Its first call only sets the clock
  // to zero and does not count dt.
  if (t.elapsed < 0) {
    t.elapsed = 0;
    t.timesExecuted = 0;
    return true;
  }
  t.elapsed += dt;
  if (t.useDelay) {
    if (t.elapsed < t.delay) return true;
    // The overshoot counts towards the first interval, while the callback gets the full wait. With
    // a delay of 0.5 and 0.75 elapsed, 0.25 is carried over and the callback receives 0.75.
    t.elapsed -= t.delay;
    t.useDelay = false;
    t.callback(t.delay + t.elapsed);
    if (t.removed) return false;
    t.timesExecuted++;
    if (!t.runForever && t.timesExecuted > t.repeat) return false;
    return true;
  }
  float interval = t.interval > 0 ? t.interval : 0;
  // With no positive interval the timer fires once per frame and receives that frame's time.
  if (interval == 0) {
    t.callback(t.elapsed);
    t.elapsed = 0;
    if (t.removed) return false;
    t.timesExecuted++;
    return t.runForever || t.timesExecuted <= t.repeat;
  }
  // Catch up at most a few intervals per frame so a long frame does not flood callbacks.
  int guard = 0;
  // What is left over stays in elapsed for later frames. With an interval of 0.25 and a step of 3,
  // eight callbacks run and 1.0 remains.
  while (t.elapsed >= interval && guard++ < 8) {
    t.callback(interval);
    if (t.removed) return false;
    t.elapsed -= interval;
    t.timesExecuted++;
    if (!t.runForever && t.timesExecuted > t.repeat) return false;
  }
  return true;
}

void Scheduler::update(float dt) {
  dt *= _timeScale;
  _inUpdate = true;
  if (_updatesDirty) {
    std::stable_sort(_updates.begin(), _updates.end(), [](const UpdateEntry& a, const UpdateEntry& b) {
      if (a.priority != b.priority) return a.priority < b.priority;
      return a.order < b.order;
    });
    _updatesDirty = false;
  }
  // Per-frame updates. Entries added during the loop wait for the next frame.
  size_t count = _updates.size();
  for (size_t i = 0; i < count && i < _updates.size(); ++i) {
    if (_updates[i].removed || _updates[i].paused) continue;
    auto fn = _updates[i].update;  // copy: the entry may move
    fn(dt);
  }
  // Timers: iterate over a snapshot of targets and keys.
  std::vector<std::pair<void*, std::string>> keys;
  for (auto& [target, tt] : _timers) {
    if (tt.paused) continue;
    for (auto& [k, t] : tt.timers)
      if (!t.removed) keys.emplace_back(target, k);
  }
  for (auto& [target, key] : keys) {
    auto it = _timers.find(target);
    if (it == _timers.end() || it->second.paused) continue;
    auto t = it->second.timers.find(key);
    if (t == it->second.timers.end() || t->second.removed) continue;
    Timer copy = t->second;  // the callback may reschedule or remove
    bool keep = runTimer(copy, dt);
    it = _timers.find(target);
    if (it == _timers.end()) continue;
    t = it->second.timers.find(key);
    if (t == it->second.timers.end()) continue;
    if (t->second.removed || !keep) {
      it->second.timers.erase(t);
    } else {
      float newInterval = t->second.interval;
      t->second = copy;
      // A callback that reschedules its own key changes the stored interval, not the copy, so that
      // value has to survive the write-back.
      t->second.interval = newInterval;
    }
  }
  _inUpdate = false;
  // Sweep removed entries.
  sweepRemovedUpdates();
  for (auto it = _timers.begin(); it != _timers.end();) {
    for (auto t = it->second.timers.begin(); t != it->second.timers.end();) {
      if (t->second.removed) t = it->second.timers.erase(t);
      else ++t;
    }
    if (it->second.timers.empty() && !it->second.paused) it = _timers.erase(it);
    else ++it;
  }
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
  std::lock_guard<std::mutex> lock(_queueMutex);
  _mainThreadQueue.push_back(std::move(function));
}

// The queue is swapped out so that the functions run without the lock. One of them may queue
// another function without deadlock, and that one waits for the next drain.
void Scheduler::drainMainThreadQueue() {
  std::vector<std::function<void()>> queue;
  {
    std::lock_guard<std::mutex> lock(_queueMutex);
    queue.swap(_mainThreadQueue);
  }
  for (auto& f : queue)
    if (f) f();
}

size_t Scheduler::pendingMainThreadFunctions() const {
  std::lock_guard<std::mutex> lock(_queueMutex);
  return _mainThreadQueue.size();
}

}  // namespace engine
