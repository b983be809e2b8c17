#include "app/MemoryManager.h"

#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

using namespace engine;

void MemoryManager::_append(std::unordered_map<std::string, Value>& table, const std::string& owner,
                            const std::string& entry) {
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

void MemoryManager::cleanArmature(const std::string& owner) {
  log("----%s", owner.c_str());
  auto it = armatureFiles.find(owner);
  if (it == armatureFiles.end()) return;
  for (const Value& path : it->second.asValueVector()) {
    log("====remove Armature Data %s", path.asString().c_str());
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(path.asString());
  }
  it->second = Value(ValueVector());
}

void MemoryManager::cleanTexture(const std::string& owner) {
  auto it = textureKeys.find(owner);
  if (it == textureKeys.end()) return;
  for (const Value& key : it->second.asValueVector()) {
    log("====remove Texture Cache data %s", key.asString().c_str());
    TextureCache::getInstance()->removeTextureForKey(key.asString());
  }
  it->second = Value(ValueVector());
}

void MemoryManager::clean(const std::string& owner) {
  cleanArmature(owner);
  cleanTexture(owner);
}
