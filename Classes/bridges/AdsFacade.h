#pragma once
// What the five ad facades share: the host's answers through the kind's
// bridge, and the kind's events, which run on the main thread: first the
// event's function object, when set, then the kind's event interface, when set.

#include <functional>
#include <string>

class AdsJNI;

enum class AdEvent { Loaded, Failed, Clicked, Expanded, Collapsed };

class AdsFacade {
 public:
  std::function<void()> loadedCallback;
  std::function<void(const std::string& message)> failedCallback;
  std::function<void()> clickedCallback;
  std::function<void()> expandedCallback;
  std::function<void()> collapsedCallback;

  void preload();
  void setAutoShow(bool on);
  bool isAutoShow();
  void setDebugMode(bool on);

  // Main thread: one host event of this kind (the message for Failed).
  void handleEvent(AdEvent event, const std::string& message);

 protected:
  explicit AdsFacade(AdsJNI* bridge) : _bridge(bridge) {}
  virtual ~AdsFacade() = default;
  virtual void notifyDelegate(AdEvent event, const std::string& message) = 0;
  AdsJNI* bridge() const { return _bridge; }

 private:
  AdsJNI* _bridge;
};
