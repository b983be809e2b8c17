/*
 * Sends permission requests to the host and carries its answers back. A request goes out through
 * requestRuntimePermissions and returns at once without a result. The answer enters later through
 * nativeNotifyGranted and is posted to the main thread, where RuntimePermissionManager receives it
 * with the same kind of request code.
 */
#include "bridges/RuntimePermissionJNI.h"

#include "bridges/BridgeNatives.h"
#include "bridges/MainThread.h"
#include "bridges/RuntimePermissionManager.h"

RuntimePermissionJNI* RuntimePermissionJNI::getInstance() {
  static RuntimePermissionJNI* instance = new RuntimePermissionJNI();
  return instance;
}

RuntimePermissionJNI::RuntimePermissionJNI()
    : JniBridge({"get QZSystemFunction class Failed!", "Cache qzSFJava Failed!", true},
                {{"requestRuntimePermissions", "(IJ)V", "get MethodRequestPermissons id Failed!"}}) {}

bool RuntimePermissionJNI::init(JNIEnv* env, jobject object) {
  BRIDGE_TRACE("bool RuntimePermissionJNI::init(JNIEnv*, jobject)");
  return JniBridge::init(env, object);
}

void RuntimePermissionJNI::requestRuntimePermissions(int requestCode, int64_t mask) {
  // Checked first, so that the trace line below is written only when the host can be reached.
  if (!prepare(kRequestRuntimePermissions)) {
    BRIDGE_LOG("RuntimePermissionJNI::%s() failed!", "requestRuntimePermissions");
    return;
  }
  BRIDGE_TRACE("%s %s", "RuntimePermissionJNI.cpp", "requestRuntimePermissions");
  jvalue code;
  code.i = requestCode;
  jvalue bits;
  // The signature (IJ)V wants the code in the 32-bit member i and the mask in the 64-bit member j,
  // passed in that order.
  bits.j = static_cast<jlong>(mask);
  callVoid(kRequestRuntimePermissions, {}, {code, bits});
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_permission_PermissionJNI_nativeInit(JNIEnv* env,
                                                                                              jobject thiz) {
  BRIDGE_TRACE("Java_com_common_android_permission_PermissionJNI_nativeInit");
  RuntimePermissionJNI::getInstance()->init(env, thiz);
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted(
    JNIEnv*, jobject, jint requestCode, jboolean granted) {
  int code = requestCode;
  // Only JNI_TRUE counts as granted. Both values are plain copies, so the posted function needs
  // nothing from this JNI call.
  bool answer = granted == JNI_TRUE;
  postToMainThread([code, answer] { RuntimePermissionManager::getInstance()->onPermissionResult(code, answer); });
}
