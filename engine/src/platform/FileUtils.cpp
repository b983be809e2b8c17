/*
 * Finds resource files along a list of search paths, reads them whole and writes files so that a
 * reader sees either the old or the new content. Lookups go through fullPathForFilename(), which
 * turns a relative name into the path of an existing regular file or an empty string. The property
 * list readers add a parse step and a check of the root's type, and the writers turn their value
 * into text and hand it to the same byte writer. Read failures are logged and yield empty results,
 * so a caller cannot tell a missing file from an empty one by the result alone.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/platform/PropertyList.h"

namespace engine {
namespace fs = std::filesystem;

static std::string withSlash(std::string p) {
  // An empty path stays empty; adding a slash would turn it into the root of the file system.
  if (!p.empty() && p.back() != '/') p.push_back('/');
  return p;
}

FileUtils* FileUtils::getInstance() {
  static FileUtils instance;
  return &instance;
}

// Environment variables override the defaults, and empty ones count as unset. With just
// HOME=/home/me the writable path becomes /home/me/.local/share/sausage-snack/, and the resource
// root is the current directory at the time of the first getInstance() call.
FileUtils::FileUtils() {
  const char* root = std::getenv("SNACK_RESOURCE_ROOT");
  _root = withSlash(root && *root ? root : fs::current_path().string());
  const char* writable = std::getenv("SNACK_WRITABLE_PATH");
  if (writable && *writable) {
    _writablePath = withSlash(writable);
  } else {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string base = xdg && *xdg ? xdg : std::string(home ? home : "/tmp") + "/.local/share";
    _writablePath = withSlash(base) + "sausage-snack/";
  }
}

void FileUtils::setResourceRoot(const std::string& root) { _root = withSlash(root); }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { _searchPaths = paths; }

void FileUtils::addSearchPath(const std::string& path, bool front) {
  // A path already in the list keeps its place, even when the caller asks for the front.
  for (auto& p : _searchPaths)
    if (p == path) return;
  if (front)
    _searchPaths.insert(_searchPaths.begin(), path);
  else
    _searchPaths.push_back(path);
}

static bool isRegularFile(const std::string& p) {
  struct stat st{};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Search paths are tried in list order, and the resource root comes last. With root "/game/" and
// search path "hd", "a.png" is looked for as /game/hd/a.png and then as /game/a.png. Absolute
// names skip the search.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
  if (filename.empty()) return "";
  if (isAbsolutePath(filename)) return isRegularFile(filename) ? filename : "";
  for (const auto& sp : _searchPaths) {
    std::string dir = isAbsolutePath(sp) ? withSlash(sp) : _root + withSlash(sp);
    std::string candidate = dir + filename;
    if (isRegularFile(candidate)) return candidate;
  }
  std::string candidate = _root + filename;
  return isRegularFile(candidate) ? candidate : "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
  return !fullPathForFilename(filename).empty();
}

void FileUtils::logMissingFile(const std::string& filename) {
  logWarning("missing file: %s", filename.c_str());
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
  std::string full = fullPathForFilename(filename);
  if (full.empty()) {
    logMissingFile(filename);
    return {};
  }
  std::ifstream in(full, std::ios::binary);
  if (!in) {
    logWarning("cannot read file: %s", full.c_str());
    return {};
  }
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
  auto data = getDataFromFile(filename);
  return std::string(data.begin(), data.end());
}

// The data goes to a temporary file beside the target, which then replaces it by rename. Staying
// in one directory keeps both on the same file system, where the rename is atomic, and the process
// id keeps two processes from sharing a temporary name.
bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const {
  std::error_code ec;
  fs::path target(fullPath);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::string tmp = fullPath + ".tmp" + std::to_string(::getpid());
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    logWarning("cannot write file: %s (%s)", fullPath.c_str(), std::strerror(errno));
    return false;
  }
  // An empty vector may have a null data pointer, so fwrite is skipped for it.
  bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // The call stands before "&& ok" in these steps so that it runs even after an earlier failure;
  // otherwise the file could stay open.
  ok = std::fflush(f) == 0 && ok;
  // The bytes must reach the disk before the rename, or a crash could leave the target's name on a
  // file without its content.
  ok = ::fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), fullPath.c_str()) != 0) {
    logWarning("cannot write file: %s (%s)", fullPath.c_str(), std::strerror(errno));
    std::remove(tmp.c_str());
    return false;
  }
  // Make the rename itself durable too.
  std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place, so failing to open or sync the directory does not change the
  // result.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
  return writeDataToFile(std::vector<unsigned char>(text.begin(), text.end()), fullPath);
}

bool FileUtils::removeFile(const std::string& fullPath) const {
  std::error_code ec;
  // The result is false both when nothing was there and when removal failed.
  return fs::remove(fullPath, ec);
}

bool FileUtils::createDirectory(const std::string& fullPath) const {
  std::error_code ec;
  fs::create_directories(fullPath, ec);
  // The check afterwards decides, because create_directories() also returns false for a directory
  // that already exists.
  return fs::is_directory(fullPath, ec);
}

std::string FileUtils::getWritablePath() const {
  std::error_code ec;
  // The directory is made on demand, so a caller can write into it at once. A failure here shows
  // up later, when the write fails.
  fs::create_directories(_writablePath, ec);
  return _writablePath;
}

Value FileUtils::parsePropertyListData(const char* data, size_t size, const std::string& name,
                                       Value::Type expected) const {
  Value root;
  std::string error;
  if (!parsePropertyList(data, size, root, error)) {
    logWarning("malformed property list: %s (%s)", name.c_str(), error.c_str());
    return Value();
  }
  // Callers take the root as one fixed type, so a well-formed list with another root is rejected
  // like a malformed one.
  if (root.getType() != expected) {
    logWarning("malformed property list: %s (the root is %s, not %s)", name.c_str(),
        root.getType() == Value::Type::MAP ? "a dictionary" : root.getType() == Value::Type::VECTOR ? "an array" : "a single value",
        expected == Value::Type::MAP ? "a dictionary" : "an array");
    return Value();
  }
  return root;
}

Value FileUtils::readPropertyList(const std::string& filename, Value::Type expected) const {
  std::string full = fullPathForFilename(filename);
  if (full.empty()) {
    logMissingFile(filename);
    return Value();
  }
  std::ifstream in(full, std::ios::binary);
  std::string text;
  if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A failed open sets the fail bit without the end-of-file bit and stops here. An empty file gets
  // past this test and is left to the parser.
  if (!in && !in.eof()) {
    logWarning("cannot read file: %s", full.c_str());
    return Value();
  }
  return parsePropertyListData(text.data(), text.size(), full, expected);
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
  Value root = readPropertyList(filename, Value::Type::MAP);
  return std::move(root.asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
  Value root = readPropertyList(filename, Value::Type::VECTOR);
  return std::move(root.asValueVector());
}

ValueMap FileUtils::getValueMapFromData(const char* data, size_t size) const {
  // "(data)" takes the place of a file name in the log messages.
  Value root = parsePropertyListData(data, size, "(data)", Value::Type::MAP);
  return std::move(root.asValueMap());
}

ValueVector FileUtils::getValueVectorFromData(const char* data, size_t size) const {
  Value root = parsePropertyListData(data, size, "(data)", Value::Type::VECTOR);
  return std::move(root.asValueVector());
}

bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) const {
  // Going through writeStringToFile() gives property lists the same replacement by rename as other
  // files.
  return writeStringToFile(writePropertyList(Value(dict)), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& array, const std::string& fullPath) const {
  return writeStringToFile(writePropertyList(Value(array)), fullPath);
}

void FileUtils::setWritablePath(const std::string& path) { _writablePath = withSlash(path); }

}  // namespace engine
