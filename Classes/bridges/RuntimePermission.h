#pragma once
// Runtime permissions: the receiver interface of the scenes that ask, and the
// values the game asks with.

#include <cstdint>

// A scene that asks for a permission hears the answer here; empty by default.
class RuntimePermissionDelegate {
 public:
  virtual void onPermissionGrantedResult(int requestCode, bool granted) {}
};

class RuntimePermission {
 public:
  // The photo request of the share screen.
  static constexpr int kRequestCodePhotos = 1;
  // The host's bit for access to the photo storage.
  static constexpr int64_t kPermissionPhotos = 0x800000;

  // Asks the host; see RuntimePermissionManager for the answer.
  static void requestRuntimePermissions(int requestCode, int64_t mask);
};
