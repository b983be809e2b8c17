#pragma once
// The persistent key-value store: settings and small game records, kept as
// the property list "UserDefault.plist" in the writable folder.
//
// The file is read on first use. Setters change memory only; flush() writes
// the whole store atomically (temporary file, then rename), so a process
// killed at any moment leaves either the previous or the new file, never a
// mix. A damaged file reads as an empty store with one log line and stays as
// it is on disk until the next flush.

#include <string>

#include "engine/base/Value.h"

namespace engine {

class UserDefault {
 public:
  static UserDefault* getInstance();
  // Drops the loaded contents and points the store at another file (an empty
  // path means the default file in the writable folder); it is read again on
  // next use. Unflushed changes are lost.
  static void resetInstanceForPath(const std::string& fullPath);

  // Stored values convert between kinds as engine::Value does; a key that is
  // not stored gives the default.
  bool getBoolForKey(const std::string& key, bool defaultValue = false);
  int getIntegerForKey(const std::string& key, int defaultValue = 0);
  float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
  double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
  std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

  void setBoolForKey(const std::string& key, bool value);
  void setIntegerForKey(const std::string& key, int value);
  void setFloatForKey(const std::string& key, float value);
  void setDoubleForKey(const std::string& key, double value);
  void setStringForKey(const std::string& key, const std::string& value);

  void deleteValueForKey(const std::string& key);
  bool hasKey(const std::string& key);

  // Writes the store to its file; false (logged) when that fails.
  bool flush();

  // Full path of the store file.
  std::string getFilePath() const;

 private:
  UserDefault() = default;
  void ensureLoaded();
  const Value* find(const std::string& key);

  std::string _path;  // empty: the default file
  ValueMap _values;
  bool _loaded = false;
};

}  // namespace engine
