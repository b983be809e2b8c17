#pragma once
// The host's analytics: screen events and the end of the session. Nothing
// happens before the host has introduced its analytics object.

#include <cstdint>
#include <map>
#include <string>

class Analytics {
 public:
  // Made on first use, never freed.
  static Analytics* getInstance();

  // The screen that has just come up ("yumbo0.0_gorvin_home", ...).
  void sendScreenEvent(const std::string& screen);
  // Right before the app quits.
  void endSession();

  void sendEvent(const std::string& event, const std::string& value);
  void sendEvent(const std::string& event, const std::map<std::string, std::string>& values);
  void sendEvent(const std::string& category, const std::string& action, const std::string& label, int64_t value);
  void setDebugMode(bool on);
  bool getDebugMode();

 private:
  Analytics() = default;
};
