#include "engine/platform/UserDefault.h"

#include "engine/platform/FileUtils.h"

namespace engine {

static const char* const kStoreFileName = "UserDefault.plist";

UserDefault* UserDefault::getInstance() {
  static UserDefault instance;
  return &instance;
}

void UserDefault::resetInstanceForPath(const std::string& fullPath) {
  UserDefault* store = getInstance();
  store->_path = fullPath;
  store->_values.clear();
  store->_loaded = false;
}

std::string UserDefault::getFilePath() const {
  return _path.empty() ? FileUtils::getInstance()->getWritablePath() + kStoreFileName : _path;
}

void UserDefault::ensureLoaded() {
  if (_loaded) return;
  _loaded = true;
  const std::string path = getFilePath();
  FileUtils* files = FileUtils::getInstance();
  // No file yet is the normal state of a fresh install, not a missing resource.
  if (!files->isFileExist(path)) return;
  _values = files->getValueMapFromFile(path);
}

const Value* UserDefault::find(const std::string& key) {
  ensureLoaded();
  auto it = _values.find(key);
  return it == _values.end() || it->second.isNull() ? nullptr : &it->second;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
  const Value* v = find(key);
  return v ? v->asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
  const Value* v = find(key);
  return v ? v->asInt() : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
  const Value* v = find(key);
  return v ? v->asFloat() : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
  const Value* v = find(key);
  return v ? v->asDouble() : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
  const Value* v = find(key);
  return v ? v->asString() : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
  ensureLoaded();
  _values[key] = Value(value);
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
  ensureLoaded();
  _values[key] = Value(value);
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
  ensureLoaded();
  _values[key] = Value(value);
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
  ensureLoaded();
  _values[key] = Value(value);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
  ensureLoaded();
  _values[key] = Value(value);
}

void UserDefault::deleteValueForKey(const std::string& key) {
  ensureLoaded();
  _values.erase(key);
}

bool UserDefault::hasKey(const std::string& key) { return find(key) != nullptr; }

bool UserDefault::flush() {
  ensureLoaded();
  return FileUtils::getInstance()->writeValueMapToFile(_values, getFilePath());
}

}  // namespace engine
