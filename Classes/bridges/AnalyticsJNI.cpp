/*
 * Turns analytics calls into calls on a Java object. The constructor lists the Java methods,
 * nativeInit hands over the object, and each later call picks its method by enum index, which
 * JniBridge resolves and runs. A call that needs the JNIEnv itself, to build a map or read a
 * result, starts with prepare and stops if that fails.
 */
#include "bridges/AnalyticsJNI.h"

#include <vector>

#include "bridges/BridgeNatives.h"
#include "bridges/JavaMaps.h"

AnalyticsJNI* AnalyticsJNI::getInstance() {
  static AnalyticsJNI* instance = new AnalyticsJNI();
  return instance;
}

// Entries stand in the order of the enum in the header, since the enum value is the index:
// kSendEventMap is 3, the fourth entry. The three sendEvent overloads share a name and differ only
// by signature.
AnalyticsJNI::AnalyticsJNI()
    : JniBridge({"initial JNI Analytics class Failed!", "Cache JNI Analytics jobject Java Failed!", false},
                {
                    {"sendScreenEvent", "(Ljava/lang/String;)V", "JNI get Java method sendScreenEvent Failed!"},
                    {"endSession", "()V", "JNI get Java method endSession Failed!"},
                    {"sendEvent", "(Ljava/lang/String;Ljava/lang/String;)V",
                     "JNI get Java method sendEvent(String, String) Failed!"},
                    {"sendEvent", "(Ljava/lang/String;Ljava/util/HashMap;)V",
                     "JNI get Java method sendEvent(String, HashMap) Failed!"},
                    {"sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V", nullptr},
                    {"setDebugMode", "(Z)V", "JNI get Java method setDubugMode Failed!"},
                    {"getDebugMode", "()Z", "JNI get Java method endSession Failed!"},
                }) {}

bool AnalyticsJNI::init(JNIEnv* env, jobject object) {
  JavaBridgeHelper::getInstance()->init(env);
  return JniBridge::init(env, object);
}

void AnalyticsJNI::sendScreenEvent(const std::string& screen) { callVoid(kSendScreenEvent, {screen}); }

void AnalyticsJNI::endSession() { callVoid(kEndSession); }

void AnalyticsJNI::sendEvent(const std::string& event, const std::string& value) {
  callVoid(kSendEventText, {event, value});
}

void AnalyticsJNI::sendEvent(const std::string& event, const std::map<std::string, std::string>& values) {
  Call call = prepare(kSendEventMap);
  if (!call) return;
  // The map is held here so that its reference is still valid while callVoid runs. If it could not
  // be built, the event is dropped.
  LocalRef map(call.env, newJavaHashMap(call.env, values));
  if (!map.get()) return;
  jvalue v;
  v.l = map.get();
  callVoid(kSendEventMap, {event}, {v});
}

void AnalyticsJNI::sendEvent(const std::string& category, const std::string& action, const std::string& label,
                             int64_t value) {
  jvalue v;
  v.j = static_cast<jlong>(value);
  // Strings come first and raw values after them, matching the Java order of three Strings and a
  // long (J).
  callVoid(kSendEventLong, {category, action, label}, {v});
}

void AnalyticsJNI::setDebugMode(bool on) {
  jvalue v;
  v.z = on ? JNI_TRUE : JNI_FALSE;
  callVoid(kSetDebugMode, {}, {v});
}

bool AnalyticsJNI::getDebugMode() {
  Call call = prepare(kGetDebugMode);
  if (!call) return false;
  jboolean r = call.env->CallBooleanMethod(call.object, call.method);
  // finish stands first so that it runs whatever r is; r counts only if finish succeeds.
  return finish(call, kGetDebugMode) && r == JNI_TRUE;
}

// thiz is a local reference, valid only until this native returns.
extern "C" JNIEXPORT void JNICALL Java_com_common_android_analyticscenter_AnalyticsCenterJni_nativeInit(JNIEnv* env,
                                                                                                        jobject thiz) {
  AnalyticsJNI::getInstance()->init(env, thiz);
}
