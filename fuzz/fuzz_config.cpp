// The game's configuration file: every query answers, whatever the file says.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/ConfigManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::quietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzzing::writeScratch(data, size, "config.plist");
  // A new object for each input, so no entries it holds carry over.
  ConfigManager config;
  config.loadFile(path);
  for (const auto& [set, value] : config._getDecorateTypeMap()) {
    for (const DecorateTypeConfigData& type : config.getDecorateType(set)) config.getDecorateFile(type.decTypeName);
  }
  // These keys need not name a decoration, so the lookups also meet names they do not know.
  for (const auto& [key, value] : config.getConfigMap()) {
    config.getDecorateType(key);
    config.getDecorateFile(key);
  }
  config.getColor();
  const int prices = static_cast<int>(config.getPriceDataVector().size());
  // Goes one past both ends: with 3 prices, i runs from -1 to 3.
  for (int i = -1; i <= prices; ++i) config.getPrice(i);
  fuzzing::endOfInput();
  return 0;
}
