#pragma once
// Resource lookup: an ordered list of search paths under a resource root, and
// the writable folder for pictures and the store.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

class FileUtils {
 public:
  static FileUtils* getInstance();

  // Folder that relative search paths and file names are resolved against.
  // Defaults to $SNACK_RESOURCE_ROOT, else the current folder.
  void setResourceRoot(const std::string& root);
  const std::string& getResourceRoot() const { return _root; }

  // Search paths are tried in order; "" (the root itself) is always tried last.
  void setSearchPaths(const std::vector<std::string>& paths);
  const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
  void addSearchPath(const std::string& path, bool front = false);

  // Absolute path of an existing file, or "" when no search path has it.
  // Absolute names are returned as they are when they exist. Never logs.
  std::string fullPathForFilename(const std::string& filename) const;
  bool isFileExist(const std::string& filename) const;
  bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

  // Reads a whole file; logs the missing-file line and returns empty when absent.
  std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
  std::string getStringFromFile(const std::string& filename) const;
  // Writes atomically (temporary file, then rename). Returns false on failure (logged).
  bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const;
  bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
  bool removeFile(const std::string& fullPath) const;
  bool createDirectory(const std::string& fullPath) const;

  // Property lists (XML form, see PropertyList.h). A file that is not there
  // logs the missing-file line; one that cannot be read or parsed, or whose
  // root is of the other kind, logs one line "malformed property list: <path>
  // (<reason>)" (or "cannot read file: <path>"). Either way the result is empty.
  ValueMap getValueMapFromFile(const std::string& filename) const;
  ValueVector getValueVectorFromFile(const std::string& filename) const;
  ValueMap getValueMapFromData(const char* data, size_t size) const;
  ValueVector getValueVectorFromData(const char* data, size_t size) const;
  // Writes atomically through writeDataToFile; keys in sorted order.
  bool writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) const;
  bool writeValueVectorToFile(const ValueVector& array, const std::string& fullPath) const;
  bool writeToFile(const ValueMap& dict, const std::string& fullPath) const { return writeValueMapToFile(dict, fullPath); }

  // Folder for files the game writes, ending in '/'. Defaults to
  // $SNACK_WRITABLE_PATH, else $XDG_DATA_HOME/sausage-snack/ (or ~/.local/share/...).
  std::string getWritablePath() const;
  void setWritablePath(const std::string& path);

  // The one log line every loader writes for a file that is not there:
  // "missing file: <name>". Tools watch for it.
  static void logMissingFile(const std::string& filename);

 private:
  FileUtils();
  // Reads the root value of a property list; logs and returns NONE on failure.
  Value readPropertyList(const std::string& filename, Value::Type expected) const;
  Value parsePropertyListData(const char* data, size_t size, const std::string& name, Value::Type expected) const;
  std::string _root;
  std::vector<std::string> _searchPaths;
  std::string _writablePath;
};

}  // namespace engine
