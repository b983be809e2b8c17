/*
 * Passes permission requests to the RuntimePermissionJNI bridge and its answers to
 * permissionResultCallback. Nothing links an answer to its asker except the request code, which
 * the callback receives unchanged.
 */
#include "bridges/RuntimePermissionManager.h"

#include "bridges/JavaBridgeHelper.h"
#include "bridges/RuntimePermission.h"
#include "bridges/RuntimePermissionJNI.h"

RuntimePermissionManager* RuntimePermissionManager::getInstance() {
  static RuntimePermissionManager* instance = new RuntimePermissionManager();
  return instance;
}

void RuntimePermissionManager::requestRuntimePermissions(int requestCode, int64_t mask) {
  RuntimePermissionJNI::getInstance()->requestRuntimePermissions(requestCode, mask);
}

void RuntimePermissionManager::onPermissionResult(int requestCode, bool granted) {
  BRIDGE_TRACE("----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted");
  BRIDGE_TRACE("----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted,C++11");
  // A copy: the callback may replace itself while it runs.
  auto callback = permissionResultCallback;
  // An answer that finds no callback is dropped, not kept for one assigned later.
  if (!callback) return;
  BRIDGE_TRACE("----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted,notify to callback");
  callback(requestCode, granted);
}

// Skips the manager on the way out, but the answer still arrives at the manager's
// permissionResultCallback.
void RuntimePermission::requestRuntimePermissions(int requestCode, int64_t mask) {
  RuntimePermissionJNI::getInstance()->requestRuntimePermissions(requestCode, mask);
}
