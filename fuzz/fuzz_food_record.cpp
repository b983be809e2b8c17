// Food records, one line of text each in the store: any text reads as a
// record, and a record's text reads back as the same record.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "app/FoodData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::quietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  FoodData record = FoodData::convertToFoodData(text);
  std::string written = record.convertToString();
  if (FoodData::convertToFoodData(written).convertToString() != written) std::abort();
  fuzzing::endOfInput();
  return 0;
}
