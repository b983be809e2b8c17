/*
 * Keeps two tables of owner lists, one for armature files and one for texture keys, and runs both
 * through the same pair of helpers. _append extends an owner's list as things are loaded; _release
 * walks it and hands each entry to the engine cache chosen by the caller's lambda.
 */
#include "app/MemoryManager.h"

#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

using namespace engine;

void MemoryManager::_append(std::unordered_map<std::string, Value>& table, const std::string& owner,
                            const std::string& entry) {
  // operator[] makes an entry for a new owner, so no setup is needed. The list is copied, extended
  // and stored back whole.
  ValueVector list = table[owner].asValueVector();
  list.emplace_back(entry);
  table[owner] = Value(std::move(list));
}

void MemoryManager::addArmaturePath(const std::string& path, const std::string& owner) {
  log("----%s", owner.c_str());
  _append(armatureFiles, owner, path);
}

void MemoryManager::addTexturePath(const std::string& key, const std::string& owner) {
  _append(textureKeys, owner, key);
}

void MemoryManager::_release(std::unordered_map<std::string, Value>& table, const std::string& owner,
                             const char* line, const std::function<void(const std::string&)>& release) {
  auto it = table.find(owner);
  if (it == table.end()) return;
  for (const Value& entry : it->second.asValueVector()) {
    // line serves as the format string, so it must hold exactly one %s.
    log(line, entry.asString().c_str());
    release(entry.asString());
  }
  // The owner stays in the table with an empty list, so a second clean releases nothing again.
  it->second = Value(ValueVector());
}

void MemoryManager::cleanArmature(const std::string& owner) {
  log("----%s", owner.c_str());
  _release(armatureFiles, owner, "====remove Armature Data %s",
           [](const std::string& path) { ArmatureDataManager::getInstance()->removeArmatureFileInfo(path); });
}

void MemoryManager::cleanTexture(const std::string& owner) {
  _release(textureKeys, owner, "====remove Texture Cache data %s",
           [](const std::string& key) { TextureCache::getInstance()->removeTextureForKey(key); });
}

void MemoryManager::clean(const std::string& owner) {
  cleanArmature(owner);
  cleanTexture(owner);
}
