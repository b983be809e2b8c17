// Editor exports (armatures and their animations): any text loads or is
// refused, and every armature it holds is built and played for a while.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/armature/Armature.h"

namespace {
// The armature names the export means to hold, read as leniently as possible.
std::vector<std::string> armatureNames(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> names;
  auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
  if (!doc.is_object() || !doc.contains("armatures") || !doc["armatures"].is_array()) return names;
  for (const auto& a : doc["armatures"])
    if (a.is_object() && a.contains("name") && a["name"].is_string()) names.push_back(a["name"].get<std::string>());
  return names;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::quietEngine();
  fuzzing::headlessGL();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzzing::writeScratch(data, size, "fuzz.ExportJson");
  auto* manager = engine::ArmatureDataManager::getInstance();
  if (manager->addArmatureFileInfo(path)) {
    for (const std::string& name : armatureNames(data, size)) {
      engine::Armature* armature = engine::Armature::create(name);
      if (!armature) continue;
      armature->retain();
      if (engine::ArmatureAnimation* animation = armature->getAnimation()) {
        animation->playWithIndex(0);
        for (int frame = 0; frame < 20; ++frame) armature->update(1.0f / 60);
      }
      armature->release();
    }
  }
  manager->removeAllArmatureFileInfo();
  fuzzing::endOfInput();
  return 0;
}
