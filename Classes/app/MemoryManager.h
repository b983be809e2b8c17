#pragma once
// Remembers per owner (any key the caller chooses) which skeletal-animation
// exports and texture keys it loaded, so that one call releases them all
// from the engine's caches when the owner goes away.

#include <functional>
#include <string>
#include <unordered_map>

#include "app/SingleTon.h"
#include "engine/base/Value.h"

class MemoryManager : public SingleTon<MemoryManager> {
 public:
  MemoryManager() = default;
  virtual ~MemoryManager() = default;

  // Appends to the owner's list (duplicates are kept and released twice).
  void addArmaturePath(const std::string& path, const std::string& owner);
  void addTexturePath(const std::string& key, const std::string& owner);
  // Releases the owner's entries in registration order and empties its list.
  void cleanArmature(const std::string& owner);
  void cleanTexture(const std::string& owner);
  // Exports first, then textures.
  void clean(const std::string& owner);

  // Owner -> array of texts.
  std::unordered_map<std::string, engine::Value> armatureFiles;
  std::unordered_map<std::string, engine::Value> textureKeys;

 private:
  static void _append(std::unordered_map<std::string, engine::Value>& table, const std::string& owner,
                      const std::string& entry);
  // Hands each entry of the owner to release, in order, then empties the list.
  static void _release(std::unordered_map<std::string, engine::Value>& table, const std::string& owner,
                       const char* line, const std::function<void(const std::string&)>& release);
};
