/*
 * Compares colours channel by channel and writes pixel arrays to image files through the engine's
 * Image. The one-colour writer fills an array and passes it to the general one.
 */
#include "PictureHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Image.h"

namespace testing_support {

bool colorsClose(const engine::Color4B& a, const engine::Color4B& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

bool colorsCloseWithAlpha(const engine::Color4B& a, const engine::Color4B& b, int tolerance) {
  return colorsClose(a, b, tolerance) && std::abs(a.a - b.a) <= tolerance;
}

void writePicture(const std::string& path, int w, int h, const std::vector<engine::Color4B>& pixels) {
  // A failed ASSERT leaves only this function, so the calling test carries on.
  ASSERT_EQ(pixels.size(), static_cast<size_t>(w) * static_cast<size_t>(h)) << path;
  engine::Image image;
  // The vector is read as raw bytes, which relies on Color4B being four packed bytes starting at
  // r.
  ASSERT_TRUE(image.initWithRawData(&pixels[0].r, pixels.size() * 4, w, h, 8)) << path;
  ASSERT_TRUE(image.saveToFile(path, false)) << path;
}

void writePicture(const std::string& path, int w, int h, engine::Color4B color) {
  writePicture(path, w, h, std::vector<engine::Color4B>(static_cast<size_t>(w) * static_cast<size_t>(h), color));
}

}  // namespace testing_support
