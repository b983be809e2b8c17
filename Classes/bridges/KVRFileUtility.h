#pragma once
// File locations the host decides.

#include <string>

class KVRFileUtility {
 public:
  // The host's external storage folder, without a trailing "/"; "" when
  // unavailable.
  static std::string getStoragePath();
};
