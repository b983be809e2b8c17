// The key-value store's file: whatever is on disk, the store reads, answers
// with defaults where it must, and writes a file it can read back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/UserDefault.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::quietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzzing::writeScratch(data, size, "UserDefault.plist");
  engine::UserDefault::resetInstanceForPath(path);
  engine::UserDefault* store = engine::UserDefault::getInstance();
  for (const char* key : {"level", "coin", "style", "sound", "name"}) {
    store->getIntegerForKey(key);
    store->getBoolForKey(key);
    store->getFloatForKey(key);
    store->getDoubleForKey(key);
    store->getStringForKey(key);
    store->hasKey(key);
  }
  store->setIntegerForKey("coin", 7);
  if (!store->flush()) std::abort();
  engine::UserDefault::resetInstanceForPath(path);
  if (engine::UserDefault::getInstance()->getIntegerForKey("coin") != 7) std::abort();
  engine::UserDefault::resetInstanceForPath("");
  fuzzing::endOfInput();
  return 0;
}
