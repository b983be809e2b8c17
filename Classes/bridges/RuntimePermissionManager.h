#pragma once
// Asks the host for runtime permissions and passes the answer on, on the
// main thread, to the result callback.

#include <cstdint>
#include <functional>

class RuntimePermissionManager {
 public:
  // Made on first use, never freed.
  static RuntimePermissionManager* getInstance();

  // Called once per answer with the request code and the outcome; the asker
  // assigns it before asking.
  std::function<void(int requestCode, bool granted)> permissionResultCallback;

  void requestRuntimePermissions(int requestCode, int64_t mask);

  // Main thread: the host's answer.
  void onPermissionResult(int requestCode, bool granted);

 private:
  RuntimePermissionManager() = default;
};
