// Atlases (sprite sheets' frame lists): any list adds only frames that lie
// inside the sheet, and they go again with the file.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {
engine::Texture2D* g_sheet = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::quietEngine();
  if (fuzzing::headlessGL()) {
    static unsigned char pixels[64 * 32 * 4] = {};
    g_sheet = new engine::Texture2D();
    g_sheet->initWithData(pixels, sizeof pixels, engine::Texture2D::PixelFormat::RGBA8888, 64, 32, {64, 32});
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!g_sheet) return 0;
  const std::string path = fuzzing::writeScratch(data, size, "atlas.plist");
  auto* cache = engine::SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile(path, g_sheet);
  cache->removeSpriteFramesFromFile(path);
  if (cache->getSpriteFrameCount() != 0) __builtin_trap();
  fuzzing::endOfInput();
  return 0;
}
