/*
 * Recolours RGBA pixels in two steps, hue with saturation first and brightness second. Image calls
 * bring the source to four bytes a pixel and work on a copy, so the caller's pixels stay
 * unchanged; the getRGBA calls run the same two steps on one colour. Percentages are converted to
 * the 8-bit scale before the loops. New images and textures are autoreleased, so a caller that
 * keeps one must retain it.
 */
#include "app/ImageColorSpace.h"

#include <vector>

#include "engine/base/Log.h"

using namespace engine;

namespace {
// Below this alpha a pixel is left as it is: its colour hardly shows.
constexpr int kMinAlphaToRecolour = 100;
}  // namespace

void ImageColorSpace::swapInt(int& a, int& b) {
  int t = a;
  a = b;
  b = t;
}

int ImageColorSpace::clampColorValue(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

void ImageColorSpace::setRGB(int& red, int& green, int& blue, int r, int g, int b) {
  red = r;
  green = g;
  blue = b;
}

void ImageColorSpace::adjustHueSaturation(int& red, int& green, int& blue, int hue, int saturation) {
  // Three swaps sort the copies into max, mid and min. The original channels stay untouched
  // because the hue formula must know which of them was largest.
  int max = red, mid = green, min = blue;
  if (max < mid) swapInt(max, mid);
  if (max < min) swapInt(max, min);
  if (mid < min) swapInt(mid, min);
  const int delta = max - min;
  if (delta == 0) return;  // grey: no hue to turn, no saturation to change

  const int sum = max + min;
  const int lightness = sum / 2;
  // Saturation on a 0 to 255 scale. Neither divisor can be 0, since delta is at least 1 and sum at
  // most 509, and s is at least 1. For (200, 100, 50), delta is 150, sum 250, lightness 125 and s
  // 153.
  const int s = lightness < 128 ? delta * 255 / sum : delta * 255 / (510 - sum);
  int r = red, g = green, b = blue;

  if (hue != 0) {
    int h;
    if (red == max)
      h = (green - blue) * 60 / delta;
    else if (green == max)
      h = (blue - red) * 60 / delta + 120;
    else
      h = (red - green) * 60 / delta + 240;
    // The base angle runs from -60, when red leads and blue exceeds green, to just under 300. One
    // wrap is therefore enough for shifts from -300 to 420. An angle of exactly 360 stays and
    // lands in the default case below, with the same result as 0.
    h += hue;
    if (h < 0)
      h += 360;
    else if (h > 360)
      h -= 360;
    const int sector = h / 60;
    int f = h % 60;
    // In odd sectors the middle channel falls as the angle grows, so the position is mirrored.
    if (sector % 2 != 0) f = 60 - f;
    f = (f * 255 + 30) / 60;
    // Only the middle channel is computed anew: pulled towards 128 by the missing saturation, then
    // shifted for lightness. With (200, 100, 50) and hue +30, the angle is 50, f becomes 213, mid
    // 179 and finally 175, giving (200, 175, 50).
    mid = f - (255 - s) * (f - 128) / 255;
    const int t = lightness - 128;
    if (t > 0)
      mid += (t * (255 - mid) + 64) / 128;
    else if (t < 0)
      mid += t * mid / 128;
    mid = clampColorValue(mid);
    // Max and min keep their values and merely change channels, so a hue turn preserves lightness.
    switch (sector) {
      case 1: setRGB(r, g, b, mid, max, min); break;
      case 2: setRGB(r, g, b, min, max, mid); break;
      case 3: setRGB(r, g, b, min, mid, max); break;
      case 4: setRGB(r, g, b, mid, min, max); break;
      case 5: setRGB(r, g, b, max, min, mid); break;
      default: setRGB(r, g, b, max, mid, min); break;
    }
  }

  if (saturation != 0) {
    int amount = saturation;
    if (amount > 0) {
      // Chooses the divisor so that a boost stops at full saturation. With s = 153 and 50 percent
      // (127), d is 153 and amount becomes 170, turning (200, 100, 50) into (250, 84, 0). A
      // saturation of -255 skips this and moves every channel to the lightness, which is grey.
      const int d = amount + s < 255 ? 255 - amount : s;
      amount = 65025 / d - 255;
    }
    r = clampColorValue(r + amount * (r - lightness) / 255);
    g = clampColorValue(g + amount * (g - lightness) / 255);
    b = clampColorValue(b + amount * (b - lightness) / 255);
  }
  setRGB(red, green, blue, r, g, b);
}

void ImageColorSpace::adjustBrightness(int& red, int& green, int& blue, int alpha, int lightness) {
  // Positive values move a channel towards 255 and scale it by alpha; negative ones move it
  // towards 0. At alpha 255, a channel of 100 becomes 177 with 127 and 51 with -127.
  auto adjust = [alpha, lightness](int v) {
    if (lightness > 0) return clampColorValue(alpha * (lightness * (255 - v) / 255 + v) / 255);
    if (lightness < 0) return clampColorValue(v + lightness * v / 255);
    return clampColorValue(v);
  };
  red = adjust(red);
  green = adjust(green);
  blue = adjust(blue);
}

void ImageColorSpace::_recolour(int& red, int& green, int& blue, int alpha, int hue, int saturation8,
                                int lightness8) {
  // Must come first: brightness alters the spread between channels from which hue and saturation
  // are worked out.
  adjustHueSaturation(red, green, blue, hue, saturation8);
  adjustBrightness(red, green, blue, alpha, lightness8);
}

Image* ImageColorSpace::_rgbaPixels(Image* image) {
  if (!image || !image->getData() || image->getWidth() <= 0 || image->getHeight() <= 0) {
    log("Create PixelData error!");
    return nullptr;
  }
  // Returns the caller's own object, so whoever changes pixels has to copy them first.
  if (image->getRenderFormat() == Image::Format::RGBA8888) return image;
  // Three bytes a pixel: the same picture, fully opaque, in four.
  const size_t pixels = static_cast<size_t>(image->getWidth()) * image->getHeight();
  std::vector<unsigned char> rgba(pixels * 4);
  const unsigned char* src = image->getData();
  for (size_t i = 0; i < pixels; ++i) {
    rgba[i * 4] = src[i * 3];
    rgba[i * 4 + 1] = src[i * 3 + 1];
    rgba[i * 4 + 2] = src[i * 3 + 2];
    rgba[i * 4 + 3] = 255;
  }
  auto* copy = new Image();
  copy->autorelease();
  if (!copy->initWithRawData(rgba.data(), rgba.size(), image->getWidth(), image->getHeight(), 8)) return nullptr;
  return copy;
}

Image* ImageColorSpace::imageWithHSB(Image* image, int hue, int saturation, int lightness) {
  if (hue == 0 && saturation == 0 && lightness == 0) return image;
  // Integer division drops the fraction: 50 percent gives 127, -100 gives -255.
  const int saturation8 = percentTo8Bit(saturation);
  const int lightness8 = percentTo8Bit(lightness);
  Image* source = _rgbaPixels(image);
  if (!source) return nullptr;
  log("lLen %ld", static_cast<long>(source->getDataLen()));
  std::vector<unsigned char> work(source->getData(), source->getData() + source->getDataLen());
  for (size_t i = 0; i + 3 < work.size(); i += 4) {
    int r = work[i], g = work[i + 1], b = work[i + 2];
    const int a = work[i + 3];
    // Black has no hue to turn, but a positive lightness would lift it to grey; skipping it keeps
    // black outlines black.
    if (a < kMinAlphaToRecolour || (r == 0 && g == 0 && b == 0)) continue;
    _recolour(r, g, b, a, hue, saturation8, lightness8);
    work[i] = static_cast<unsigned char>(r);
    work[i + 1] = static_cast<unsigned char>(g);
    work[i + 2] = static_cast<unsigned char>(b);
  }
  auto* result = new Image();
  result->autorelease();
  if (!result->initWithRawData(work.data(), work.size(), source->getWidth(), source->getHeight(), 8, false))
    return nullptr;
  return result;
}

Texture2D* ImageColorSpace::textureWithHSB(Image* image, int hue, int saturation, int lightness) {
  Image* recoloured = imageWithHSB(image, hue, saturation, lightness);
  if (!recoloured || !recoloured->getData()) return nullptr;
  auto* texture = new Texture2D();
  texture->autorelease();
  if (!texture->initWithImage(recoloured)) return nullptr;
  return texture;
}

Texture2D* ImageColorSpace::textureWithHSB(const std::string& path, int hue, int saturation, int lightness) {
  RefPtr<Image> image(new Image());
  // RefPtr holds its own reference, so the one from new is given up here and the image is freed
  // when the function returns.
  image->release();
  if (!image->initWithImageFile(path)) {
    log("Create PixelData error!");
    return nullptr;
  }
  return textureWithHSB(image.get(), hue, saturation, lightness);
}

ImageColorSpace::RGBA ImageColorSpace::getRGBA(const std::string& path, int hue, int saturation, int lightness) {
  RefPtr<Image> file(new Image());
  file->release();
  Image* image = file->initWithImageFile(path) ? _rgbaPixels(file.get()) : nullptr;
  if (!image) {
    if (file->isEmpty()) log("Create PixelData error!");
    return RGBA();
  }
  const int saturation8 = percentTo8Bit(saturation);
  const int lightness8 = percentTo8Bit(lightness);
  log("lLen %ld", static_cast<long>(image->getDataLen()));
  const unsigned char* data = image->getData();
  const size_t length = image->getDataLen();
  // The very first pixel is not looked at.
  for (size_t i = 4; i + 3 < length; i += 4) {
    // Partly transparent pixels are passed over, so a soft edge does not supply the colour.
    if (data[i + 3] != 255) continue;
    RGBA colour{data[i], data[i + 1], data[i + 2], data[i + 3]};
    if (hue != 0 || saturation8 != 0 || lightness8 != 0)
      _recolour(colour.red, colour.green, colour.blue, colour.alpha, hue, saturation8, lightness8);
    return colour;
  }
  log("ImageColorSpace: %s has no opaque pixel after its first", path.c_str());
  return RGBA();
}

ImageColorSpace::RGBA ImageColorSpace::getRGBA(int hue, int saturation, int lightness) {
  RGBA white{255, 255, 255, 255};
  const int saturation8 = percentTo8Bit(saturation);
  const int lightness8 = percentTo8Bit(lightness);
  if (hue == 0 && saturation8 == 0 && lightness8 == 0) return white;
  // White is grey in the sense of the hue step, so only a negative lightness changes it: -50
  // percent gives (128, 128, 128).
  _recolour(white.red, white.green, white.blue, white.alpha, hue, saturation8, lightness8);
  return white;
}
