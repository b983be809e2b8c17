#pragma once
// Pictures made by tests, and colour comparisons with a tolerance for the
// rounding of software GL.

#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace testing_support {

// Red, green and blue each within tolerance; alpha ignored.
bool colorsClose(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 3);
// The same, alpha included.
bool colorsCloseWithAlpha(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 3);

// Writes a w x h PNG (with alpha) of the pixels, top row first. Fails the test on error.
void writePicture(const std::string& path, int w, int h, const std::vector<engine::Color4B>& pixels);
// The same, every pixel one colour.
void writePicture(const std::string& path, int w, int h, engine::Color4B color);

}  // namespace testing_support
