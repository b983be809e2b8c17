/*
 * Passes analytics calls straight on to the AnalyticsJNI singleton, which makes the Java call. The
 * class keeps no state of its own, so whether an event goes out is decided by the bridge at each
 * call.
 */
#include "bridges/Analytics.h"

#include "bridges/AnalyticsJNI.h"

// A function-local static is built once, even if two threads make the first call together.
Analytics* Analytics::getInstance() {
  static Analytics* instance = new Analytics();
  return instance;
}

void Analytics::sendScreenEvent(const std::string& screen) { AnalyticsJNI::getInstance()->sendScreenEvent(screen); }

void Analytics::endSession() { AnalyticsJNI::getInstance()->endSession(); }

void Analytics::sendEvent(const std::string& event, const std::string& value) {
  AnalyticsJNI::getInstance()->sendEvent(event, value);
}

void Analytics::sendEvent(const std::string& event, const std::map<std::string, std::string>& values) {
  AnalyticsJNI::getInstance()->sendEvent(event, values);
}

void Analytics::sendEvent(const std::string& category, const std::string& action, const std::string& label,
                          int64_t value) {
  AnalyticsJNI::getInstance()->sendEvent(category, action, label, value);
}

void Analytics::setDebugMode(bool on) { AnalyticsJNI::getInstance()->setDebugMode(on); }

bool Analytics::getDebugMode() { return AnalyticsJNI::getInstance()->getDebugMode(); }
