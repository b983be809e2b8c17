/*
 * Calls the Java methods for device services and supplies a fixed default when a call fails. Each
 * public method picks its row by an enum constant and leaves the JNI work to callVoid, callWith or
 * callBool. Some methods try prepare first, so that they can log either a failure or a trace line
 * before the real call. The Java object arrives through nativeInit and is given up through
 * nativeDestroy.
 */
#include "bridges/SystemFunctionJNI.h"

#include "bridges/BridgeNatives.h"

namespace {
// The source file, for the lines of successful calls.
constexpr const char* kSourceFile = "SystemFunctionJNI.cpp";
}  // namespace

SystemFunctionJNI* SystemFunctionJNI::getInstance() {
  static SystemFunctionJNI* instance = new SystemFunctionJNI();
  return instance;
}

// The rows follow the enum in the header, since a constant is the index of its row: kIsTablet is
// 3, and row 3, counted from 0, is "isTablet". Inserting a row in one list only would make later
// constants call the wrong Java method. Some Java names differ from the C++ ones: sendEmail uses
// "sendMailByIntent" and hasRated uses "isRate".
SystemFunctionJNI::SystemFunctionJNI()
    : JniBridge({"get SystemFunction class Failed!", "Cache Java Obj Failed!", false},
                {
                    {"getSdCardPath", "()Ljava/lang/String;", "get MethodGetSdCardPath id Failed!"},
                    {"refreshDCIM", "(Ljava/lang/String;)V", "get MethodRefreshDCIM id Failed!"},
                    {"rateUs", "()V", "get MethodRateUs id Failed!"},
                    {"isTablet", "()Z", "get MethodIsTableAvailable id Failed!"},
                    {"densityScale", "()F", "get MethodDensityScale id Failed!"},
                    {"checkNetworkAvailable", "()Z", "get MethodCheckNetworkAvailable id Failed!"},
                    {"sendEmailAndFilePic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                     "get MethodSendEmailAndFilePic id Failed!"},
                    {"popAlertDialog", "(Ljava/lang/String;)V", "get Method popAlertDialog id Failed!"},
                    {"makeToast", "(Ljava/lang/String;)V", "get Method makeToast id Failed!"},
                    {"listAssetFiles", "(Ljava/lang/String;)I", "get MethodListAsset id Failed!"},
                    {"sendMailByIntent", "(Ljava/lang/String;Ljava/lang/String;)V", "get MethodSendEmail id Failed!"},
                    {"endSession", "()V", "get MethodEndSession id Failed!"},
                    {"isRate", "()Z", "get MethodHasRated id Failed!"},
                }) {}

// Keeps success apart from the answer: the return value says whether the call worked, and result
// receives the Java boolean. On failure result is left as it was, so the caller chooses the
// default.
bool SystemFunctionJNI::callBool(size_t method, bool& result) {
  jboolean r = JNI_FALSE;
  bool ok = callWith(method, {}, {}, [&](JNIEnv* env, jobject o, jmethodID m, const jvalue* a) {
    r = env->CallBooleanMethodA(o, m, a);
  });
  if (ok) result = r == JNI_TRUE;
  return ok;
}

void SystemFunctionJNI::popAlertDialog(const std::string& text) {
  if (!callVoid(kPopAlertDialog, {text})) BRIDGE_LOG("SystemFunctionJNI::popAlertDialog() failed!");
}

void SystemFunctionJNI::makeToast(const std::string& text) {
  if (!callVoid(kMakeToast, {text})) BRIDGE_LOG("SystemFunctionJNI::makeToast() failed!");
}

void SystemFunctionJNI::refreshDCIM(const std::string& path) {
  // A failed prepare means the host cannot be reached, so the method ends before the trace line
  // and the call.
  if (!prepare(kRefreshDCIM)) {
    BRIDGE_LOG("SystemFunctionJNI::%s() failed!", "refreshDCIM");
    return;
  }
  BRIDGE_TRACE("%s %s", kSourceFile, "refreshDCIM");
  callVoid(kRefreshDCIM, {path});
}

int SystemFunctionJNI::listAssetFiles(const std::string& folder) {
  if (!prepare(kListAssetFiles)) {
    BRIDGE_LOG("SystemFunctionJNI::%s() failed!", "listAssetFiles");
    return 0;
  }
  BRIDGE_TRACE("%s %s", kSourceFile, "listAssetFiles");
  jint count = 0;
  bool ok = callWith(kListAssetFiles, {folder}, {}, [&](JNIEnv* env, jobject o, jmethodID m, const jvalue* a) {
    count = env->CallIntMethodA(o, m, a);
  });
  // The count is used only after a successful call, because the value of a JNI call that ended in
  // an exception has no meaning.
  return ok ? count : 0;
}

std::string SystemFunctionJNI::getSdCardPath() {
  std::string path;
  bool gotNull = false;
  bool ok = callWith(kGetSdCardPath, {}, {}, [&](JNIEnv* env, jobject o, jmethodID m, const jvalue* a) {
    LocalRef text(env, env->CallObjectMethodA(o, m, a));
    // Leaves before the string is touched, since few JNI calls are allowed while an exception is
    // pending.
    if (env->ExceptionCheck()) return;  // finish() reports it
    gotNull = !text.get();
    if (!gotNull) path = JavaBridgeHelper::toNativeString(env, text.as<jstring>(), "getSdCardPath");
  });
  if (!ok) {
    BRIDGE_LOG("SystemFunctionJNI::getSdCardPath() failed!");
    return "";
  }
  // No return is needed for a Java null: path was not assigned and is still "".
  if (gotNull) BRIDGE_LOG("Method getSdCardPath return NULL!");
  return path;
}

bool SystemFunctionJNI::checkNetworkAvailable() {
  bool result = false;
  if (!callBool(kCheckNetworkAvailable, result)) {
    BRIDGE_LOG("SystemFunctionJNI::checkNetworkAvailable() failed!");
    return false;
  }
  return result;
}

// Falls back to true, unlike the network and rating questions, which fall back to false. Until the
// host answers, callers therefore take the device for a tablet.
bool SystemFunctionJNI::isTabletAvailable() {
  bool result = true;
  if (!callBool(kIsTablet, result)) {
    BRIDGE_LOG("SystemFunctionJNI::isTabletAvailable() failed!");
    return true;
  }
  return result;
}

float SystemFunctionJNI::densityScale() {
  jfloat scale = 0;
  bool ok = callWith(kDensityScale, {}, {}, [&](JNIEnv* env, jobject o, jmethodID m, const jvalue* a) {
    scale = env->CallFloatMethodA(o, m, a);
  });
  // A caller that divides by the scale has to expect this 0.
  if (!ok) {
    BRIDGE_LOG("SystemFunctionJNI::densityScale() failed!");
    return 0;
  }
  return scale;
}

void SystemFunctionJNI::rateUs() {
  if (!prepare(kRateUs)) {
    BRIDGE_LOG("SystemFunctionJNI::%s() failed!", "rateUs");
    return;
  }
  BRIDGE_TRACE("%s %s", kSourceFile, "rateUs");
  callVoid(kRateUs);
}

void SystemFunctionJNI::sendEmail(const std::string& subject, const std::string& text) {
  if (!callVoid(kSendMailByIntent, {subject, text})) BRIDGE_LOG("SystemFunctionManager::sendEmail() failed!");
}

void SystemFunctionJNI::sendEmailAndFilePic(const std::string& subject, const std::string& text,
                                            const std::string& path) {
  // The strings are passed by position, and all three have the same Java type, so a swapped order
  // would go unnoticed by the signature.
  if (!callVoid(kSendEmailAndFilePic, {subject, text, path}))
    BRIDGE_LOG("SystemFunctionManager::sendEmailAndFilePic() failed!");
}

void SystemFunctionJNI::endSession() {
  if (!prepare(kEndSession)) {
    BRIDGE_LOG("SystemFunctionJNI::%s() failed!", "endSession");
    return;
  }
  BRIDGE_TRACE("%s %s", kSourceFile, "endSession");
  callVoid(kEndSession);
}

bool SystemFunctionJNI::hasRated() {
  bool result = false;
  if (!callBool(kIsRate, result)) {
    BRIDGE_LOG("SystemFunctionJNI::hasRated() failed!");
    return false;
  }
  return result;
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_system_SystemFunction_nativeInit(JNIEnv* env, jobject thiz) {
  SystemFunctionJNI::getInstance()->init(env, thiz);
}

// Counterpart of nativeInit. The bridge singleton itself stays, so a later nativeInit can hand it
// a new Java object.
extern "C" JNIEXPORT void JNICALL Java_com_common_android_system_SystemFunction_nativeDestroy(JNIEnv*, jobject) {
  SystemFunctionJNI::getInstance()->release();
}
