#pragma once
// Bridge to the host's runtime permissions, com.common.android.permission.
// PermissionJNI. The answer comes back later through nativeNotifyGranted.

#include <cstdint>

#include "bridges/JniBridge.h"

class RuntimePermissionJNI : public JniBridge {
 public:
  static RuntimePermissionJNI* getInstance();

  // The object is kept only once its method has been found.
  bool init(JNIEnv* env, jobject object) override;

  // The request code travels as a 32-bit int, the mask as a 64-bit long.
  void requestRuntimePermissions(int requestCode, int64_t mask);

 private:
  RuntimePermissionJNI();
  enum { kRequestRuntimePermissions };
};
