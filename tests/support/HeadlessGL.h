#pragma once
// A real GL ES 2.0 context for tests: one headless 640 x 960 view per test
// process (context attributes 8/8/8/8/24/8), made current before each test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace testing_support {

// The shared view; null when no GL context can be made.
engine::GLView* headlessView();

// Quad covering the rectangle, one colour, the whole texture with its top
// row (t = 0) at the top edge.
// A folder of its own for the files a test writes, emptied first; ends in '/'.
std::string scratchDir(const std::string& name);

// Texture of straight-alpha RGBA pixels, rows top-down (premultiplied on
// upload), nearest filtering. Autoreleased.
engine::Texture2D* makeTexture(int width, int height, const std::vector<engine::Color4B>& pixels);

engine::V3F_C4B_T2F_Quad makeQuad(const engine::Rect& r, const engine::Color4B& color, float z = 0);

class HeadlessGLTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 960;

  // Makes the view current, binds the screen framebuffer, restores the frame
  // size, a 1:1 design resolution, the viewport and a pixel projection
  // (0..640 x 0..960), and resets the renderer's counters.
  void SetUp() override;
  // Flushes, expects no pending GL error and drains the autorelease pool.
  void TearDown() override;

  // Pixel of the bound framebuffer; GL coordinates (origin bottom-left).
  static engine::Color4B pixelAt(int x, int y);
  // Fails the test (with the difference) when a channel is further than
  // `tolerance` from the expected value.
  static ::testing::AssertionResult near(const engine::Color4B& actual, const engine::Color4B& expected,
                                         int tolerance = 1);
  engine::GLView* view = nullptr;
};

}  // namespace testing_support

// Pretty printing of colours in failures.
namespace engine {
void PrintTo(const Color4B& c, std::ostream* os);
}
