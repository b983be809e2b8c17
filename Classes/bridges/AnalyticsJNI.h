#pragma once
// Bridge to the host's analytics, com.common.android.analyticscenter.
// AnalyticsCenterJni. Calls before nativeInit do nothing.

#include <cstdint>
#include <map>
#include <string>

#include "bridges/JniBridge.h"

class AnalyticsJNI : public JniBridge {
 public:
  static AnalyticsJNI* getInstance();

  // nativeInit: the VM first, then the object and its methods.
  bool init(JNIEnv* env, jobject object) override;

  void sendScreenEvent(const std::string& screen);
  void endSession();
  void sendEvent(const std::string& event, const std::string& value);
  void sendEvent(const std::string& event, const std::map<std::string, std::string>& values);
  void sendEvent(const std::string& category, const std::string& action, const std::string& label, int64_t value);
  void setDebugMode(bool on);
  bool getDebugMode();

 private:
  AnalyticsJNI();
  enum { kSendScreenEvent, kEndSession, kSendEventText, kSendEventMap, kSendEventLong, kSetDebugMode, kGetDebugMode };
};
