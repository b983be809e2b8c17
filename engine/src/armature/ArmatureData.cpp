/*
 * Loads armature exports written as JSON and keeps their skeletons and animations for lookup by
 * armature name. parseExport turns the text into a Parsed value without touching the manager, and
 * loadExport then stores the result, so a malformed export leaves no trace in the maps. _files is
 * keyed by resolved path and records which armature names and atlases each export brought in,
 * while _armatures maps a name to its data and to the file that supplied it last. Removal walks
 * the _files record to undo both. The share methods hand out shared ownership, so data in use
 * outlives its removal from the manager.
 */
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Keeps the trailing slash so that a file name can be appended directly: "ui/hero.json" gives
// "ui/", and a bare "hero.json" gives an empty string.
std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The folder is cut off first, so a dot in a folder name is not taken for the extension. Only the
// last dot counts: "ui/hero.v2.json" gives "hero.v2".
std::string stemOf(const std::string& path) {
  std::string name = path.substr(folderOf(path).size());
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Fields of the wrong kind take their defaults.
float number(const Json& o, const char* key, float fallback) {
  auto it = o.find(key);
  return it != o.end() && it->is_number() ? it->get<float>() : fallback;
}

int integer(const Json& o, const char* key, int fallback) {
  auto it = o.find(key);
  return it != o.end() && it->is_number() ? static_cast<int>(std::lround(it->get<double>())) : fallback;
}

// Numbers count as flags too: 0 is false and any other number is true. A string such as "true" is
// neither kind and gives the fallback.
bool flag(const Json& o, const char* key, bool fallback) {
  auto it = o.find(key);
  if (it == o.end()) return fallback;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() != 0;
  return fallback;
}

std::string text(const Json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns a reference into the given object, which must outlive it. The static empty array gives
// the fallback a lifetime of its own, so callers can loop over the result without checking whether
// the key was there.
const Json& list(const Json& o, const char* key) {
  static const Json empty = Json::array();
  auto it = o.find(key);
  return it != o.end() && it->is_array() ? *it : empty;
}

// Result of one parse, held apart from the manager until the whole text has been accepted.
// listsAtlases tells an export with an empty "atlases" list, which wants none, from one without
// the key, for which loadExport searches by file name.
struct Parsed {
  std::vector<std::shared_ptr<ArmatureData>> armatures;
  std::vector<std::shared_ptr<AnimationData>> animations;
  std::vector<std::string> atlases;
  bool listsAtlases = false;
};

// False with a reason when the text is not an export.
bool parseExport(const std::string& textData, Parsed& out, std::string& reason) {
  Json root;
  try {
    root = Json::parse(textData);
  } catch (const Json::exception& e) {
    reason = e.what();
    return false;
  }
  if (!root.is_object()) {
    reason = "the root is not an object";
    return false;
  }
  // A missing key is fine and reads as an empty list later, but a key of another kind, null
  // included, rejects the whole export. Smaller errors further down only skip an entry or fall
  // back to a default.
  for (const char* key : {"armatures", "animations", "atlases"}) {
    if (root.contains(key) && !root[key].is_array()) {
      reason = std::string("\"") + key + "\" is not a list";
      return false;
    }
  }
  // One rate serves the whole export and is copied into each of its animations. Zero and negative
  // rates are replaced by 60.
  float frameRate = number(root, "frameRate", 60);
  if (frameRate <= 0) frameRate = 60;

  for (const Json& a : list(root, "armatures")) {
    if (!a.is_object()) continue;
    auto data = std::make_shared<ArmatureData>();
    data->name = text(a, "name");
    for (const Json& b : list(a, "bones")) {
      if (!b.is_object()) continue;
      BoneData bone;
      bone.name = text(b, "name");
      bone.parent = text(b, "parent");
      bone.x = number(b, "x", 0);
      bone.y = number(b, "y", 0);
      bone.rotation = number(b, "rotation", 0);
      bone.scaleX = number(b, "scaleX", 1);
      bone.scaleY = number(b, "scaleY", 1);
      bone.z = integer(b, "z", 0);
      for (const Json& d : list(b, "displays"))
        if (d.is_string()) bone.displays.push_back(d.get<std::string>());
      data->bones.push_back(std::move(bone));
    }
    out.armatures.push_back(std::move(data));
  }

  for (const Json& a : list(root, "animations")) {
    if (!a.is_object()) continue;
    auto data = std::make_shared<AnimationData>();
    // The animation takes the name of the armature it belongs to; loadExport pairs the two by
    // comparing these names.
    data->name = text(a, "armature");
    data->frameRate = frameRate;
    for (const Json& m : list(a, "movements")) {
      if (!m.is_object()) continue;
      MovementData movement;
      movement.name = text(m, "name");
      movement.duration = std::max(0.0f, number(m, "duration", 0));
      movement.loop = flag(m, "loop", false);
      movement.blendFrames = std::max(0.0f, number(m, "blendFrames", 0));
      for (const Json& b : list(m, "bones")) {
        if (!b.is_object()) continue;
        MovementBoneData bone;
        bone.name = text(b, "name");
        for (const Json& k : list(b, "keyframes")) {
          if (!k.is_object()) continue;
          KeyFrameData key;
          key.frame = number(k, "frame", 0);
          key.x = number(k, "x", 0);
          key.y = number(k, "y", 0);
          key.rotation = number(k, "rotation", 0);
          key.scaleX = number(k, "scaleX", 1);
          key.scaleY = number(k, "scaleY", 1);
          key.opacity = std::clamp(number(k, "opacity", 255), 0.0f, 255.0f);
          key.display = integer(k, "display", 0);
          key.tween = flag(k, "tween", true);
          key.event = text(k, "event");
          bone.frames.push_back(std::move(key));
        }
        // Keyframes may come in any order in the export but are stored by rising frame. The stable
        // sort keeps keys on the same frame in file order: frames 10, 0, 10 become 0 and then the
        // two tens as they were listed.
        std::stable_sort(bone.frames.begin(), bone.frames.end(),
                         [](const KeyFrameData& l, const KeyFrameData& r) { return l.frame < r.frame; });
        // A bone without keyframes is left out, so a MovementBoneData kept here has at least one
        // frame, and MovementData::getBoneData returns null for the others.
        if (!bone.frames.empty()) movement.bones.push_back(std::move(bone));
      }
      data->movements.push_back(std::move(movement));
    }
    out.animations.push_back(std::move(data));
  }

  if (root.contains("atlases")) {
    out.listsAtlases = true;
    for (const Json& a : root["atlases"])
      if (a.is_string()) out.atlases.push_back(a.get<std::string>());
  }
  return true;
}

}  // namespace

// Linear search in which the first bone of that name wins, with null when there is none. The
// pointer leads into the vector and lasts only as long as the vector is left unchanged.
const BoneData* ArmatureData::getBoneData(const std::string& boneName) const {
  for (const BoneData& b : bones)
    if (b.name == boneName) return &b;
  return nullptr;
}

const MovementBoneData* MovementData::getBoneData(const std::string& boneName) const {
  for (const MovementBoneData& b : bones)
    if (b.name == boneName) return &b;
  return nullptr;
}

const MovementData* AnimationData::getMovement(const std::string& movementName) const {
  for (const MovementData& m : movements)
    if (m.name == movementName) return &m;
  return nullptr;
}

ArmatureDataManager* ArmatureDataManager::getInstance() {
  // Allocated once and never deleted, so the manager can still be reached while other static
  // objects are destroyed at exit.
  static ArmatureDataManager* instance = new ArmatureDataManager();
  return instance;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFilePath) {
  bool atlas = SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath, imagePath);
  std::string key = FileUtils::getInstance()->fullPathForFilename(configFilePath);
  if (key.empty()) {
    FileUtils::logMissingFile(configFilePath);
    return false;
  }
  // An export that is already loaded is not parsed again, but the atlas is still added to its
  // record below. Calling this repeatedly with one config file and different atlases therefore
  // collects them all under that file.
  if (!_files.count(key) && !loadExport(configFilePath, key, false)) return false;
  if (atlas) registerAtlas(key, plistPath);
  return true;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
  std::string key = FileUtils::getInstance()->fullPathForFilename(configFilePath);
  if (key.empty()) {
    FileUtils::logMissingFile(configFilePath);
    return false;
  }
  // A repeated call succeeds at once, without reading the export or searching for atlases again.
  if (_files.count(key)) return true;
  return loadExport(configFilePath, key, true);
}

bool ArmatureDataManager::loadExport(const std::string& configFilePath, const std::string& key,
                                     bool findAtlases) {
  std::string content = FileUtils::getInstance()->getStringFromFile(key);
  Parsed parsed;
  std::string reason;
  if (!parseExport(content, parsed, reason)) {
    logWarning("malformed armature export: %s (%s)", configFilePath.c_str(), reason.c_str());
    return false;
  }
  // The entry is created only after a successful parse, because its presence is what marks the
  // file as loaded. After a failure the next call reads the file again.
  FileInfo& info = _files[key];
  for (auto& armature : parsed.armatures) {
    // Stays null when the export has no animation for this armature. If several carry the same
    // name, the last one is used.
    std::shared_ptr<const AnimationData> animation;
    for (auto& a : parsed.animations)
      if (a->name == armature->name) animation = a;
    info.armatures.push_back(armature->name);
    // A name that another export has already supplied is taken over, and the entry now points to
    // this file. Holders of the earlier shared pointers keep the old data.
    _armatures[armature->name] = Entry{armature, animation, key};
  }

  // An export registered without an atlas finds its own.
  if (findAtlases) {
    FileUtils* files = FileUtils::getInstance();
    std::string folder = folderOf(configFilePath);
    std::vector<std::string> atlases;
    if (parsed.listsAtlases) {
      for (const std::string& a : parsed.atlases) atlases.push_back(folder + a);
    } else {
      // Without a list, numbered files beside the export are tried until the first gap: for
      // "ui/hero.json" these are "ui/hero0.plist", "ui/hero1.plist" and so on. If number 1 is
      // missing, number 2 is not looked for.
      for (int i = 0;; ++i) {
        std::string candidate = folder + stemOf(configFilePath) + std::to_string(i) + ".plist";
        if (!files->isFileExist(candidate)) break;
        atlases.push_back(candidate);
      }
    }
    // Only atlases that did load are recorded, so removal later asks for the frames of just those
    // files.
    for (const std::string& plist : atlases)
      if (SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist)) registerAtlas(key, plist);
  }
  return true;
}

void ArmatureDataManager::registerAtlas(const std::string& key, const std::string& plistPath) {
  auto& atlases = _files[key].atlases;
  if (std::find(atlases.begin(), atlases.end(), plistPath) == atlases.end()) atlases.push_back(plistPath);
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
  std::string key = FileUtils::getInstance()->fullPathForFilename(configFilePath);
  // When the path no longer resolves, the given string itself is tried as the key. This lets
  // removeAllArmatureFileInfo drop an export whose file has since vanished, as it passes the
  // stored keys.
  auto it = _files.find(key.empty() ? configFilePath : key);
  if (it == _files.end()) return;
  for (const std::string& name : it->second.armatures) {
    auto a = _armatures.find(name);
    // The name may have been taken over by a later export, whose entry must survive the removal of
    // this one.
    if (a != _armatures.end() && a->second.file == it->first) _armatures.erase(a);
  }
  for (const std::string& plist : it->second.atlases) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plist);
  // This has to come last: the loops above read from the entry, and when called from
  // removeAllArmatureFileInfo, configFilePath refers to the very key that is destroyed here.
  _files.erase(it);
}

void ArmatureDataManager::removeAllArmatureFileInfo() {
  while (!_files.empty()) removeArmatureFileInfo(_files.begin()->first);
}

bool ArmatureDataManager::isArmatureFileLoaded(const std::string& configFilePath) const {
  std::string key = FileUtils::getInstance()->fullPathForFilename(configFilePath);
  return !key.empty() && _files.count(key) > 0;
}

// The plain pointer does not keep the data alive. It holds while the name stays registered with
// this data or somebody owns a shared pointer from shareArmatureData.
const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
  return shareArmatureData(name).get();
}

const AnimationData* ArmatureDataManager::getAnimationData(const std::string& name) const {
  return shareAnimationData(name).get();
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::shareArmatureData(const std::string& name) const {
  auto it = _armatures.find(name);
  return it == _armatures.end() ? nullptr : it->second.armature;
}

// Null means either that the name is unknown or that the armature was exported without an
// animation.
std::shared_ptr<const AnimationData> ArmatureDataManager::shareAnimationData(const std::string& name) const {
  auto it = _armatures.find(name);
  return it == _armatures.end() ? nullptr : it->second.animation;
}

}  // namespace engine
