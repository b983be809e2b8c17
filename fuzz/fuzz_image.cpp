// Pictures (PNG and JPEG): any bytes decode to an image or are refused.
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/platform/Image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::quietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto* image = new engine::Image();
  image->initWithImageData(data, size);
  image->release();
  fuzzing::endOfInput();
  return 0;
}
