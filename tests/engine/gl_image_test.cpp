/*
 * Turns small hand-made pixel arrays into images, encodes them as PNG or JPEG, decodes them again
 * and compares the result. Layouts such as gray, palette and 16 bits are written with libpng
 * directly, so these decoder checks do not depend on the image class's own encoder. PNG is
 * compared exactly, JPEG within a tolerance because it is lossy. For input that must be refused, a
 * log capture counts the lines written, since a failure should be reported once and not by several
 * layers.
 */
#include <png.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "LogCapture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

using namespace engine;
using testing_support::LogCapture;

namespace {

// Callers append the file name directly, so the result has to end in a slash.
std::string scratch(const std::string& name) { return testing_support::scratchDir("image-" + name); }

// 3 x 2 RGBA pixels: opaque, half and fully transparent, all channels distinct.
const std::vector<unsigned char> kPixels = {
    255, 0,   0,   255, /**/ 0,  255, 0,  128, /**/ 0,  0,  255, 0,
    10,  20,  30,  40,  /**/ 50, 60,  70, 80,  /**/ 90, 100, 110, 255,
};

std::vector<unsigned char> readFile(const std::string& path) {
  return FileUtils::getInstance()->getDataFromFile(path);
}

// PNG of the given simplified-API format, written by libpng itself.
std::vector<unsigned char> writePng(png_uint_32 format, int w, int h, const void* pixels,
                                    const void* colormap = nullptr, int colormapEntries = 0) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(w);
  img.height = static_cast<png_uint_32>(h);
  img.format = format;
  img.colormap_entries = static_cast<png_uint_32>(colormapEntries);
  png_alloc_size_t size = 0;
  // The first pass finds the size, the second writes into the buffer, and size then holds the
  // bytes really written. The size macro takes the struct itself, not its address. A row stride of
  // 0 means packed rows.
  EXPECT_TRUE(png_image_write_get_memory_size(img, size, 0, pixels, 0, colormap));
  std::vector<unsigned char> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&img, out.data(), &size, 0, pixels, 0, colormap));
  out.resize(size);
  return out;
}

}  // namespace

TEST(Image, PngRoundTripKeepsAlphaUnlessToRgb) {
  Image image;
  ASSERT_TRUE(image.initWithRawData(kPixels.data(), kPixels.size(), 3, 2, 8));
  EXPECT_EQ(image.getRenderFormat(), Image::Format::RGBA8888);
  std::string dir = scratch("png");

  ASSERT_TRUE(image.saveToFile(dir + "alpha.png", false));
  Image back;
  ASSERT_TRUE(back.initWithImageFile(dir + "alpha.png"));
  EXPECT_EQ(back.getWidth(), 3);
  EXPECT_EQ(back.getHeight(), 2);
  EXPECT_TRUE(back.hasAlpha());
  EXPECT_FALSE(back.hasPremultipliedAlpha());
  // Even the colour of the fully transparent pixel survives.
  EXPECT_EQ(std::vector<unsigned char>(back.getData(), back.getData() + back.getDataLen()), kPixels);

  ASSERT_TRUE(image.saveToFile(dir + "rgb.png"));  // isToRGB by default
  Image rgb;
  ASSERT_TRUE(rgb.initWithImageFile(dir + "rgb.png"));
  EXPECT_FALSE(rgb.hasAlpha());
  EXPECT_EQ(rgb.getRenderFormat(), Image::Format::RGB888);
  ASSERT_EQ(rgb.getDataLen(), 3u * 2u * 3u);
  // The result has 3 bytes a pixel and the source 4: green of pixel 2 is byte 7 here and byte 9
  // there. Colours are copied, not blended with alpha.
  for (size_t i = 0; i < 6; ++i)
    for (size_t c = 0; c < 3; ++c) EXPECT_EQ(rgb.getData()[i * 3 + c], kPixels[i * 4 + c]) << "pixel " << i;

  // No temporary file is left behind.
  EXPECT_FALSE(FileUtils::getInstance()->isFileExist(dir + "alpha.png.tmp" + std::to_string(::getpid())));
}

TEST(Image, PremultipliedPixelsAreStoredStraight) {
  const unsigned char premultiplied[] = {100, 50, 0, 128, 0, 0, 0, 0};
  Image image;
  ASSERT_TRUE(image.initWithRawData(premultiplied, sizeof premultiplied, 2, 1, 8, true));
  EXPECT_TRUE(image.hasPremultipliedAlpha());
  std::string path = scratch("premultiplied") + "p.png";
  ASSERT_TRUE(image.saveToFile(path, false));
  Image back;
  ASSERT_TRUE(back.initWithImageFile(path));
  const unsigned char* p = back.getData();
  EXPECT_EQ(p[0], 199);  // 100 * 255 / 128
  // 50 * 255 / 128 is 99.6, so the division rounds to the nearest value instead of cutting off.
  EXPECT_EQ(p[1], 100);
  EXPECT_EQ(p[2], 0);
  EXPECT_EQ(p[3], 128);
  EXPECT_EQ(p[7], 0);
}

// A pixel of alpha 0 has no colour to divide out: its channels are written
// as they are (a picture read back from GL holds its clear colour there).
TEST(Image, PixelsWithoutAlphaKeepTheirChannels) {
  const unsigned char pixels[] = {255, 255, 255, 0, 10, 20, 30, 0, 0, 0, 0, 0};
  // Both kinds must come back byte for byte; for premultiplied pixels this means that no division
  // by alpha 0 takes place.
  for (bool premultiplied : {true, false}) {
    SCOPED_TRACE(premultiplied ? "premultiplied" : "straight");
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixels, sizeof pixels, 3, 1, 8, premultiplied));
    std::string path = scratch("clear") + (premultiplied ? "p.png" : "s.png");
    ASSERT_TRUE(image.saveToFile(path, false));
    Image back;
    ASSERT_TRUE(back.initWithImageFile(path));
    ASSERT_TRUE(back.hasAlpha());
    ASSERT_EQ(back.getDataLen(), sizeof pixels);
    for (size_t i = 0; i < sizeof pixels; ++i) EXPECT_EQ(back.getData()[i], pixels[i]) << "byte " << i;
  }
}

TEST(Image, JpegHasNoAlphaAndKeepsColoursClose) {
  std::vector<unsigned char> px(16 * 8 * 4);
  for (size_t i = 0; i < 16 * 8; ++i) {
    px[i * 4] = 200, px[i * 4 + 1] = 120, px[i * 4 + 2] = 40, px[i * 4 + 3] = 7;  // alpha is dropped
  }
  Image image;
  ASSERT_TRUE(image.initWithRawData(px.data(), px.size(), 16, 8, 8));
  std::string dir = scratch("jpeg");
  // The extension picks the format without regard to case.
  for (const char* name : {"a.jpg", "b.JPEG"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(image.saveToFile(dir + name, false));
    std::vector<unsigned char> bytes = readFile(dir + name);
    ASSERT_GE(bytes.size(), 3u);
    // A JPEG stream starts with the bytes FF D8.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    Image back;
    ASSERT_TRUE(back.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_FALSE(back.hasAlpha());
    EXPECT_EQ(back.getRenderFormat(), Image::Format::RGB888);
    EXPECT_EQ(back.getWidth(), 16);
    EXPECT_EQ(back.getHeight(), 8);
    ASSERT_EQ(back.getDataLen(), 16u * 8u * 3u);
    // Row 4, column 8 is near the middle: (4 * 16 + 8) * 3 = byte 216.
    const unsigned char* c = back.getData() + (4 * 16 + 8) * 3;
    EXPECT_NEAR(c[0], 200, 4);
    EXPECT_NEAR(c[1], 120, 4);
    EXPECT_NEAR(c[2], 40, 4);
  }
}

// Gray is spread over three channels, and an alpha channel or a transparent palette entry makes
// the result RGBA.
TEST(Image, PngLayoutsDecodeToRgbOrRgba) {
  const unsigned char gray[] = {77, 200};
  const unsigned char grayAlpha[] = {77, 128, 200, 0};
  const unsigned char palette[] = {255, 0, 0, 255, /**/ 0, 0, 255, 64};  // RGBA entries
  // The first pixel uses entry 1, the blue one, so the decoded order is the reverse of the
  // palette.
  const unsigned char indices[] = {1, 0};
  // Only the two extreme values are used: they become 0 and 255 whatever gamma is applied to the
  // linear data.
  const unsigned short wide[] = {65535, 0, 65535, 0, 0, 0};
  struct Case {
    const char* name;
    std::vector<unsigned char> png;
    Image::Format format;
    std::vector<unsigned char> pixels;
  } cases[] = {
      {"gray", writePng(PNG_FORMAT_GRAY, 2, 1, gray), Image::Format::RGB888, {77, 77, 77, 200, 200, 200}},
      {"gray+alpha", writePng(PNG_FORMAT_GA, 2, 1, grayAlpha), Image::Format::RGBA8888,
       {77, 77, 77, 128, 200, 200, 200, 0}},
      {"palette with transparency", writePng(PNG_FORMAT_RGBA_COLORMAP, 2, 1, indices, palette, 2),
       Image::Format::RGBA8888, {0, 0, 255, 64, 255, 0, 0, 255}},
      {"16 bits", writePng(PNG_FORMAT_LINEAR_RGB, 2, 1, wide), Image::Format::RGB888, {255, 0, 255, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image;
    ASSERT_TRUE(image.initWithImageData(c.png.data(), c.png.size()));
    EXPECT_EQ(image.getRenderFormat(), c.format);
    EXPECT_EQ(std::vector<unsigned char>(image.getData(), image.getData() + image.getDataLen()), c.pixels);
  }
}

TEST(Image, BadDataIsRefusedWithOneLogLine) {
  Image good;
  ASSERT_TRUE(good.initWithRawData(kPixels.data(), kPixels.size(), 3, 2, 8));
  std::vector<unsigned char> png = good.encodePng(true);
  std::vector<unsigned char> jpeg = good.encodeJpeg();
  ASSERT_FALSE(png.empty());
  ASSERT_FALSE(jpeg.empty());
  auto head = [](const std::vector<unsigned char>& v, size_t n) { return std::vector<unsigned char>(v.begin(), v.begin() + n); };
  std::vector<unsigned char> pngBadCrc = png;
  // Eight signature bytes, a 4-byte length and a 4-byte type come first, so the header data starts
  // at byte 16 and byte 20 begins the height. Flipping bits there makes the checksum of the chunk
  // wrong.
  pngBadCrc[20] ^= 0x55;  // inside the header chunk
  // Begins like a JPEG, so it gets past the format check and fails in the decoder.
  std::vector<unsigned char> jpegJunk = {0xFF, 0xD8, 0xFF, 0x01, 0x02, 0x03, 0x04, 0x05};
  struct Case {
    const char* name;
    std::vector<unsigned char> data;
    const char* line;
  } cases[] = {
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a PNG or JPEG"},
      {"png signature only", head(png, 8), "cannot decode PNG"},
      {"png cut in its header", head(png, 20), "cannot decode PNG"},
      {"png cut in its pixels", head(png, png.size() - 20), "cannot decode PNG"},
      {"png with a damaged header", pngBadCrc, "cannot decode PNG"},
      {"jpeg signature and junk", jpegJunk, "cannot decode JPEG"},
      {"jpeg cut in its header", head(jpeg, 12), "cannot decode JPEG"},
  };
  // The cut of 20 bytes goes past the 12-byte end chunk into the chunk before it. Each case must
  // log one line in all, and it must be the named one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture logs;
    Image image;
    EXPECT_FALSE(image.initWithImageData(c.data.data(), c.data.size()));
    EXPECT_TRUE(image.isEmpty());
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.count(c.line), 1);
  }
  LogCapture logs;
  Image image;
  // No data at all is refused in the same way, with one line.
  EXPECT_FALSE(image.initWithImageData(nullptr, 0));
  EXPECT_EQ(logs.lines().size(), 1u);
}

TEST(Image, MissingFileWritesTheMissingFileLineOnce) {
  LogCapture logs;
  Image image;
  EXPECT_FALSE(image.initWithImageFile("no/such/picture.png"));
  // The whole log is compared, so the image must not add a line of its own to the one for the
  // missing file.
  EXPECT_EQ(logs.lines(), std::vector<std::string>{"missing file: no/such/picture.png"});
  EXPECT_TRUE(image.isEmpty());
}

TEST(Image, FileThatIsNoPictureNamesTheFile) {
  std::string path = scratch("notapicture") + "fake.png";
  ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("just text", path));
  LogCapture logs;
  Image image;
  EXPECT_FALSE(image.initWithImageFile(path));
  // The file exists, so the log names it, with its path, as a picture that cannot be loaded and
  // not as missing.
  EXPECT_EQ(logs.count("missing file"), 0);
  EXPECT_EQ(logs.count("cannot load image " + path), 1);
}

TEST(Image, RawDataIsChecked) {
  // These 64 bytes are just enough for 4 x 4 pixels of 4 bytes: one byte less is refused, while 2
  // x 2 needs only 16 of them.
  std::vector<unsigned char> px(4 * 4 * 4, 9);
  struct Case {
    const char* name;
    size_t len;
    int w, h, bits;
    bool ok;
  } cases[] = {
      {"exact", px.size(), 4, 4, 8, true},
      {"longer buffer", px.size(), 2, 2, 8, true},
      {"short buffer", px.size() - 1, 4, 4, 8, false},
      {"16 bits", px.size(), 2, 2, 16, false},
      {"zero width", px.size(), 0, 4, 8, false},
      {"negative height", px.size(), 4, -1, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture logs;
    Image image;
    EXPECT_EQ(image.initWithRawData(px.data(), c.len, c.w, c.h, c.bits), c.ok);
    EXPECT_EQ(logs.lines().size(), c.ok ? 0u : 1u);
    if (c.ok) {
      // For 2 x 2 this is 16, so the rest of a longer buffer is left out of the image.
      EXPECT_EQ(image.getDataLen(), static_cast<size_t>(c.w * c.h * 4));
    }
  }
}

TEST(Image, SaveFailuresAreLogged) {
  Image image;
  ASSERT_TRUE(image.initWithRawData(kPixels.data(), kPixels.size(), 3, 2, 8));
  std::string dir = scratch("savefail");
  // Folders cannot be created under /proc, not even by root, so the third case fails for any user.
  struct Case {
    const char* name;
    std::string path;
    const char* line;
  } cases[] = {
      {"unknown extension", dir + "a.bmp", "only .png, .jpg and .jpeg"},
      {"no extension", dir + "picture", "only .png, .jpg and .jpeg"},
      {"unwritable folder", "/proc/no-such-folder/a.png", "cannot write file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture logs;
    EXPECT_FALSE(image.saveToFile(c.path));
    EXPECT_EQ(logs.count(c.line), 1);
  }
  LogCapture logs;
  Image empty;
  // The extension is a known one, so it is the lack of pixels that makes this fail.
  EXPECT_FALSE(empty.saveToFile(dir + "empty.png"));
  EXPECT_EQ(logs.lines().size(), 1u);
}
