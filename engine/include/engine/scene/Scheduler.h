#pragma once
// Per-frame updates and timed callbacks, keyed by target and name.

#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Scheduler {
 public:
  using Callback = std::function<void(float)>;
  static constexpr unsigned kRepeatForever = 0xfffffffeu;
  // Priority of system updates (the action manager) - before every node.
  static constexpr int kPrioritySystem = -0x7fffffff;

  Scheduler();
  ~Scheduler();

  // Called every frame with the frame time (scaled by the time scale).
  void update(float dt);
  void setTimeScale(float s) { _timeScale = s; }
  float getTimeScale() const { return _timeScale; }

  // Per-frame update of a target; lower priorities run first.
  void scheduleUpdate(void* target, int priority, bool paused, const std::function<void(float)>& update);
  void unscheduleUpdate(void* target);

  // interval 0 = every frame; repeat = extra runs after the first (kRepeatForever: endless).
  void schedule(const Callback& callback, void* target, float interval, unsigned repeat, float delay,
                bool paused, const std::string& key);
  void schedule(const Callback& callback, void* target, float interval, bool paused, const std::string& key) {
    schedule(callback, target, interval, kRepeatForever, 0.0f, paused, key);
  }
  void unschedule(const std::string& key, void* target);
  void unscheduleAllForTarget(void* target);
  void unscheduleAll();
  bool isScheduled(const std::string& key, const void* target) const;

  void pauseTarget(void* target);
  void resumeTarget(void* target);
  bool isTargetPaused(void* target) const;

  // Thread-safe: the function runs on the main thread at the start of the next drain.
  void performFunctionInMainThread(std::function<void()> function);
  // Runs every queued function; the director calls it each frame, also while stopped.
  void drainMainThreadQueue();
  size_t pendingMainThreadFunctions() const;

 private:
  struct Timer {
    Callback callback;
    float interval = 0, delay = 0, elapsed = -1;
    unsigned repeat = 0, timesExecuted = 0;
    bool runForever = false, useDelay = false, removed = false;
  };
  struct TargetTimers {
    std::map<std::string, Timer> timers;
    bool paused = false;
  };
  struct UpdateEntry {
    void* target;
    int priority;
    bool paused;
    bool removed;
    std::function<void(float)> update;
    unsigned long order;
  };
  bool runTimer(Timer& t, float dt);  // returns false when finished
  void sweepRemovedUpdates();

  std::map<void*, TargetTimers> _timers;
  std::vector<UpdateEntry> _updates;
  unsigned long _updateOrder = 0;
  bool _updatesDirty = false;
  bool _inUpdate = false;
  float _timeScale = 1.0f;
  std::map<void*, bool> _pausedTargets;

  mutable std::mutex _queueMutex;
  std::vector<std::function<void()>> _mainThreadQueue;
};

}  // namespace engine
