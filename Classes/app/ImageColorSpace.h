#pragma once
// Recolours pictures and single colours by a hue shift (degrees) and changes
// of saturation and lightness (percent, -100 to 100), in integer arithmetic
// on 8-bit channels. Pixels that are mostly transparent (alpha below 100)
// or pure black keep their colour.

#include <string>

#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"

class ImageColorSpace {
 public:
  struct RGBA {
    int red = 0, green = 0, blue = 0, alpha = 0;
    bool operator==(const RGBA& o) const {
      return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
  };

  // A new recoloured image (autoreleased); the image itself when every
  // adjustment is 0; null when it has no pixels.
  static engine::Image* imageWithHSB(engine::Image* image, int hue, int saturation, int lightness);
  // A texture of the recoloured image (autoreleased); null when the image
  // (or the file) has no pixels.
  static engine::Texture2D* textureWithHSB(engine::Image* image, int hue, int saturation, int lightness);
  static engine::Texture2D* textureWithHSB(const std::string& path, int hue, int saturation, int lightness);
  // The recoloured colour of the file's first opaque pixel after its very
  // first one; (0, 0, 0, 0) without pixels or without such a pixel.
  static RGBA getRGBA(const std::string& path, int hue, int saturation, int lightness);
  // The recoloured colour of opaque white.
  static RGBA getRGBA(int hue, int saturation, int lightness);

  // The steps, on channels of 0..255; saturation and lightness on the 8-bit
  // scale (percent x 255 / 100).
  static void adjustHueSaturation(int& red, int& green, int& blue, int hue, int saturation);
  static void adjustBrightness(int& red, int& green, int& blue, int alpha, int lightness);
  static int clampColorValue(int value);
  static void swapInt(int& a, int& b);
  static void setRGB(int& red, int& green, int& blue, int r, int g, int b);
  static int percentTo8Bit(int percent) { return percent * 255 / 100; }

 private:
  // The image as RGBA pixels: itself, or a converted copy of an RGB one;
  // null when there is nothing to work on (logged).
  static engine::Image* _rgbaPixels(engine::Image* image);
  static void _recolour(int& red, int& green, int& blue, int alpha, int hue, int saturation8, int lightness8);
};
