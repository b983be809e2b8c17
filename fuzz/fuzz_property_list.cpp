// Property lists (settings, atlases, particle definitions, the store): any
// bytes parse to a value or an error, and what parses writes back and parses
// to the same value.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/PropertyList.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::quietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Value root;
  std::string error;
  if (!engine::parsePropertyList(reinterpret_cast<const char*>(data), size, root, error)) return 0;
  std::string written = engine::writePropertyList(root);
  engine::Value again;
  if (!engine::parsePropertyList(written.data(), written.size(), again, error)) std::abort();
  if (engine::writePropertyList(again) != written) std::abort();
  fuzzing::endOfInput();
  return 0;
}
