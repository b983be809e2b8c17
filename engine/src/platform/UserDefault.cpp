/*
 * Holds key-value settings in memory, backed by a property-list file that is read on first access
 * and written only by flush. Every getter, setter and deletion loads the store before touching the
 * shared map. Changes stay in memory until flush, so switching to another path or ending the
 * process without it loses them.
 */
#include "engine/platform/UserDefault.h"

#include <signal.h>
#include <sys/types.h>

#include <cerrno>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

static const char* const kStoreFileName = "UserDefault.plist";

namespace {
// A flush writes "<store>.tmp<pid>" and renames it over the store; a process
// killed in between leaves the temporary behind. One whose writer is gone is
// stale; one of a live process may be a flush in progress and stays.
void removeStaleTemporaries(const std::string& storePath) {
  namespace fs = std::filesystem;
  fs::path store(storePath);
  const std::string prefix = store.filename().string() + ".tmp";
  std::error_code ec;
  // A bare file name has no parent path, so the current directory is searched.
  fs::path dir = store.has_parent_path() ? store.parent_path() : fs::path(".");
  // The error_code overloads end the loop quietly when the directory is missing or cannot be read,
  // instead of throwing.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    // At most nine digits keeps std::stol from throwing and the number within a 32-bit pid.
    // "UserDefault.plist.tmp1234" gives 1234, while a suffix such as "12a" is skipped.
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    // Signal 0 delivers nothing and only tests whether the process exists; EPERM means that it
    // exists but belongs to someone else. Zero is excluded because kill would then address the
    // caller's own process group.
    const bool writerAlive = pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
    if (writerAlive) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError))
      logDebug("key-value store: removed %s left by a writer that is gone", it->path().c_str());
  }
}
}  // namespace

UserDefault* UserDefault::getInstance() {
  static UserDefault instance;
  return &instance;
}

// Drops the values in memory without writing them; the new file is read at the next access. An
// empty path selects the default file again.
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
  // Set before reading, so a missing or unreadable file is tried once and not again at each
  // access.
  _loaded = true;
  const std::string path = getFilePath();
  removeStaleTemporaries(path);
  FileUtils* files = FileUtils::getInstance();
  // No file yet is the normal state of a fresh install, not a missing resource.
  if (!files->isFileExist(path)) return;
  _values = files->getValueMapFromFile(path);
}

// A stored null counts as absent. The pointer leads into _values and is valid only until that
// entry is erased or the map is replaced.
const Value* UserDefault::find(const std::string& key) {
  ensureLoaded();
  auto it = _values.find(key);
  return it == _values.end() || it->second.isNull() ? nullptr : &it->second;
}

// The default covers only an absent key; a value stored under another type goes through Value's
// own conversion.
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
  // Setters load first, because a later load would replace the whole map and lose the new value.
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
  // Without this, a flush before any other access would replace the stored settings with an empty
  // map.
  ensureLoaded();
  return FileUtils::getInstance()->writeValueMapToFile(_values, getFilePath());
}

}  // namespace engine
