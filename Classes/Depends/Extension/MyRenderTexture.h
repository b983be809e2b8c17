#pragma once
// A render texture that can tell how much of it is fully transparent: the
// eating stage measures the bitten-away share of the food with it.

#include <cstdint>
#include <vector>

#include "engine/scene/RenderTexture.h"

class MyRenderTexture : public engine::RenderTexture {
 public:
  // RGBA8888 without depth or stencil; null when the texture cannot be made.
  static MyRenderTexture* create(int w, int h);
  static MyRenderTexture* create(int w, int h, engine::Texture2D::PixelFormat format, GLuint depthStencilFormat);
  ~MyRenderTexture() override;

  // Share of pixels whose alpha is 0, in percent (0 for an empty texture);
  // -1 when the read buffer cannot be allocated.
  float getPercentageTransparent();
  // Alpha (0..255) of the pixel at a point in pixels (origin bottom left);
  // 0 outside the texture.
  float getAlphaWithLocation(const engine::Vec2& point);

 private:
  // The pixels read back for the count, one RGBA8888 pixel per element:
  // kept from call to call (the eating stage counts after every few bites),
  // resized only when the texture's size changes.
  std::vector<uint32_t> _countedPixels;
};
