// Particle definitions: any dictionary makes a bounded system that runs.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::quietEngine();
  fuzzing::headlessGL();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::ValueMap dict = engine::FileUtils::getInstance()->getValueMapFromData(reinterpret_cast<const char*>(data), size);
  auto* system = new engine::ParticleSystem();
  if (system->initWithDictionary(dict, fuzzing::scratchDir())) {
    system->setPosition(32, 32);
    for (int frame = 0; frame < 30; ++frame) system->update(1.0f / 60);
    if (system->getParticleCount() > engine::ParticleSystem::kMaxTotalParticles) __builtin_trap();
  }
  system->release();
  fuzzing::endOfInput();
  return 0;
}
