/*
 * Creates GL textures from images or raw pixels and keeps what is known about their contents:
 * size, format, premultiplication, visible rectangle and opacity. initWithImage premultiplies and
 * converts the pixels, hands them to initWithData for the upload, and then adds what it learned
 * from the source. Changes to pixels or parameters first flush the renderers with queued draws
 * that use the texture, because those draws read it only when they are sent. Each name is tied to
 * the context generation in which it was made and is deleted only in that one.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

using PixelFormat = Texture2D::PixelFormat;

PixelFormat& defaultAlphaFormat() {
  static PixelFormat format = PixelFormat::RGBA8888;
  return format;
}

struct GLFormat {
  GLenum format;
  GLenum type;
  int bytesPerPixel;
};

// Returns false for AUTO and NONE, which name no pixel layout, and leaves the output untouched;
// callers use this to reject such formats.
bool glFormatFor(PixelFormat f, GLFormat* out) {
  switch (f) {
    case PixelFormat::RGBA8888: *out = {GL_RGBA, GL_UNSIGNED_BYTE, 4}; return true;
    case PixelFormat::RGB888: *out = {GL_RGB, GL_UNSIGNED_BYTE, 3}; return true;
    case PixelFormat::RGB565: *out = {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2}; return true;
    case PixelFormat::RGBA4444: *out = {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2}; return true;
    case PixelFormat::RGB5A1: *out = {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2}; return true;
    case PixelFormat::A8: *out = {GL_ALPHA, GL_UNSIGNED_BYTE, 1}; return true;
    case PixelFormat::I8: *out = {GL_LUMINANCE, GL_UNSIGNED_BYTE, 1}; return true;
    case PixelFormat::AI88: *out = {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 2}; return true;
    default: return false;
  }
}

// Picks the largest alignment that divides the row, so GL assumes no padding between rows. Three
// RGB888 pixels take 9 bytes and need 1; with an alignment of 4, GL would step 12 bytes per row
// and skew the picture.
GLint unpackAlignmentFor(size_t rowBytes) {
  if (rowBytes % 8 == 0) return 8;
  if (rowBytes % 4 == 0) return 4;
  if (rowBytes % 2 == 0) return 2;
  return 1;
}

// A power of two has a single bit set, so 64 & 63 is 0 while 96 & 95 is 64. Zero and negative
// sizes are ruled out first.
bool isPot(int v) { return v > 0 && (v & (v - 1)) == 0; }

uint8_t luminance(const uint8_t* p) {
  // The weights add up to 1000 and the 500 rounds to nearest: white gives 255, pure red (76245 +
  // 500) / 1000 = 76.
  return static_cast<uint8_t>((p[0] * 299 + p[1] * 587 + p[2] * 114 + 500) / 1000);
}

void put16(std::vector<uint8_t>& out, size_t i, uint16_t v) {
  // GL reads packed 16-bit pixels in the machine's byte order.
  reinterpret_cast<uint16_t*>(out.data())[i] = v;
}

// Converts RGBA or RGB pixels (srcBpp 4 or 3) to the format.
std::vector<uint8_t> convertPixels(const uint8_t* src, int srcBpp, size_t count, PixelFormat f, int dstBpp) {
  std::vector<uint8_t> out(count * static_cast<size_t>(dstBpp));
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = src + i * static_cast<size_t>(srcBpp);
    // Sources without alpha count as fully opaque.
    uint8_t r = p[0], g = p[1], b = p[2], a = srcBpp == 4 ? p[3] : 255;
    switch (f) {
      case PixelFormat::RGBA8888:
        out[i * 4] = r, out[i * 4 + 1] = g, out[i * 4 + 2] = b, out[i * 4 + 3] = a;
        break;
      case PixelFormat::RGB888:
        out[i * 3] = r, out[i * 3 + 1] = g, out[i * 3 + 2] = b;
        break;
      case PixelFormat::RGB565:
        // Keeps the top 5, 6 and 5 bits: (255, 128, 0) becomes 31, 32 and 0, packed as 0xFC00.
        put16(out, i, static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)));
        break;
      case PixelFormat::RGBA4444:
        put16(out, i, static_cast<uint16_t>(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4)));
        break;
      case PixelFormat::RGB5A1:
        // Alpha shrinks to one bit: 128 and above become 1, anything lower 0.
        put16(out, i, static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7)));
        break;
      case PixelFormat::A8: out[i] = a; break;
      case PixelFormat::I8: out[i] = luminance(p); break;
      case PixelFormat::AI88:
        out[i * 2] = luminance(p), out[i * 2 + 1] = a;
        break;
      default: break;
    }
  }
  return out;
}

}  // namespace

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() { releaseName(); }

// Deletes the GL texture only if its context is still the current generation; in a later one the
// same number could name another texture. The name is cleared either way, so a second call does
// nothing.
void Texture2D::releaseName() {
  if (_name && _generation == GLView::getContextGeneration()) glDeleteTextures(1, &_name);
  _name = 0;
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) {
  // initWithImage replaces AUTO by this default, so the default itself has to be a real format.
  if (format == PixelFormat::AUTO || format == PixelFormat::NONE) format = PixelFormat::RGBA8888;
  defaultAlphaFormat() = format;
}

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return defaultAlphaFormat(); }

namespace {

// Texels of margin around the picture: a linear filter reaches half a texel
// beyond a texel, the rest absorbs rounding of interpolated coordinates.
constexpr int kVisibleMargin = 1;
// A smaller saving is not worth a second quad kept per sprite.
constexpr float kMinimumSavedShare = 0.1f;

// Blank means that all four bytes are zero. A premultiplied texel with colour but no alpha still
// adds light when blended, so it counts as visible.
bool isBlank(const uint8_t* texel) {
  uint32_t v;
  // Copying avoids reading a possibly misaligned byte pointer as a 32-bit value.
  std::memcpy(&v, texel, sizeof v);
  return v == 0;
}

// The rectangle of the non-blank texels of RGBA pixels (rows top-down) with
// the margin, or nothing when the picture is blank or the rectangle saves little.
std::optional<Rect> visibleTexels(const uint8_t* rgba, int width, int height) {
  // The limits start out inverted, so the first non-blank row sets them; maxY staying at -1 means
  // that none was found.
  int minX = width, maxX = -1, minY = height, maxY = -1;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    int first = 0;
    while (first < width && isBlank(row + first * 4)) ++first;
    if (first == width) continue;
    // The loop from the right needs no bounds check, because this row is known to hold a non-blank
    // texel at first.
    int last = width - 1;
    while (isBlank(row + last * 4)) --last;
    minX = std::min(minX, first);
    maxX = std::max(maxX, last);
    minY = std::min(minY, y);
    maxY = y;
  }
  if (maxY < 0) return std::nullopt;
  // The right and bottom edges are exclusive, hence the + 1. In a picture 100 wide with visible
  // columns 20 to 59, left is 19 and right is 61. Clamping keeps the margin inside the picture.
  const int left = std::max(0, minX - kVisibleMargin), right = std::min(width, maxX + 1 + kVisibleMargin);
  const int top = std::max(0, minY - kVisibleMargin), bottom = std::min(height, maxY + 1 + kVisibleMargin);
  const float kept = static_cast<float>(right - left) * static_cast<float>(bottom - top);
  // For 100 x 100 texels the limit is about 9000: a rectangle of 95 x 95 (9025) is dropped, one of
  // 80 x 80 (6400) is kept.
  if (kept > (1 - kMinimumSavedShare) * static_cast<float>(width) * static_cast<float>(height)) return std::nullopt;
  return Rect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
              static_cast<float>(bottom - top));
}

bool allOpaque(const uint8_t* rgba, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (rgba[i * 4 + 3] != 255) return false;
  return true;
}

// Meant for real formats: AUTO and NONE would also yield true, but callers have passed glFormatFor
// before asking.
bool formatHasAlpha(Texture2D::PixelFormat f) {
  using F = Texture2D::PixelFormat;
  return f != F::RGB888 && f != F::RGB565 && f != F::I8;
}

}  // namespace

bool Texture2D::initWithImage(Image* image, PixelFormat format) {
  if (!image || image->isEmpty()) {
    logWarning("cannot make texture: image without pixels");
    return false;
  }
  const int bpp = image->getBytesPerPixel();
  const size_t count = static_cast<size_t>(image->getWidth()) * static_cast<size_t>(image->getHeight());
  const uint8_t* src = image->getData();
  std::vector<uint8_t> premultiplied;
  bool alpha = image->hasAlpha();
  if (alpha && !image->hasPremultipliedAlpha()) {
    // Works on a copy, so the image keeps its own pixels. Images with alpha are taken to have four
    // bytes per pixel.
    premultiplied.assign(src, src + count * 4);
    for (size_t i = 0; i < count; ++i) {
      uint8_t* p = &premultiplied[i * 4];
      unsigned a = p[3];
      // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
      p[0] = static_cast<uint8_t>((p[0] * a + 127) / 255);
      p[1] = static_cast<uint8_t>((p[1] * a + 127) / 255);
      p[2] = static_cast<uint8_t>((p[2] * a + 127) / 255);
    }
    src = premultiplied.data();
  }
  // Under AUTO an image without alpha takes three bytes per pixel, whatever the default for alpha
  // images is.
  if (format == PixelFormat::AUTO) format = alpha ? defaultAlphaFormat() : PixelFormat::RGB888;
  GLFormat gl{};
  if (!glFormatFor(format, &gl)) {
    logWarning("cannot make texture: unknown pixel format");
    return false;
  }
  std::vector<uint8_t> converted;
  const void* data = src;
  // Pixels already in the target layout are uploaded straight from the source, without a converted
  // copy.
  bool sameLayout = (format == PixelFormat::RGBA8888 && bpp == 4) || (format == PixelFormat::RGB888 && bpp == 3);
  if (!sameLayout) {
    converted = convertPixels(src, bpp, count, format, gl.bytesPerPixel);
    data = converted.data();
  }
  Size size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
  if (!initWithData(data, count * static_cast<size_t>(gl.bytesPerPixel), format, image->getWidth(),
                    image->getHeight(), size))
    return false;
  const bool keepsAlpha = formatHasAlpha(format);
  // This must follow initWithData, which resets the premultiplied flag, the visible rectangle and
  // the opacity.
  _premultiplied = alpha && keepsAlpha;
  // Conversions keep blank texels blank, so the source's rectangle holds.
  // (initWithData has moved the pixels' version on already.)
  if (alpha && keepsAlpha && bpp == 4) {
    _visibleRect = visibleTexels(src, image->getWidth(), image->getHeight());
    // Testing the source is enough, since an alpha of 255 becomes the highest value in each of the
    // smaller alpha formats.
    _opaque = allOpaque(src, count);
  }
  return true;
}

// Null data allocates a texture without defined contents, and the length check is then skipped.
// Otherwise the rows must be tightly packed and dataLen must cover them all; extra bytes are
// ignored.
bool Texture2D::initWithData(const void* data, size_t dataLen, PixelFormat format, int pixelsWide,
                             int pixelsHigh, const Size& contentSize) {
  GLFormat gl{};
  if (!glFormatFor(format, &gl)) {
    logWarning("cannot make texture: unknown pixel format");
    return false;
  }
  if (pixelsWide <= 0 || pixelsHigh <= 0) {
    logWarning("cannot make texture: size %d x %d", pixelsWide, pixelsHigh);
    return false;
  }
  size_t rowBytes = static_cast<size_t>(pixelsWide) * static_cast<size_t>(gl.bytesPerPixel);
  if (data && dataLen < rowBytes * static_cast<size_t>(pixelsHigh)) {
    logWarning("cannot make texture: %zu bytes for %d x %d %s", dataLen, pixelsWide, pixelsHigh,
        getStringForFormat(format));
    return false;
  }
  // Without a current context the query leaves the 0 in place, which the next test takes as the
  // sign that no texture can be made.
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (maxSize <= 0) {
    logWarning("cannot make texture: no GL context");
    return false;
  }
  if (pixelsWide > maxSize || pixelsHigh > maxSize) {
    logWarning("cannot make texture: %d x %d is larger than the GL limit %d", pixelsWide, pixelsHigh, maxSize);
    return false;
  }
  // Arguments rejected above leave the old texture as it was. From here on it is replaced, so
  // draws still waiting for the old pixels go out before its name is deleted.
  Renderer::flushAllUsing(this);
  releaseName();
  // Clears errors left by earlier GL calls, so that the check after the upload reports only this
  // one. The limit ends the loop if the driver keeps returning errors.
  for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
  }
  glGenTextures(1, &_name);
  if (!_name) {
    logWarning("cannot make texture: glGenTextures failed");
    return false;
  }
  _generation = GLView::getContextGeneration();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignmentFor(rowBytes));
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(gl.format), pixelsWide, pixelsHigh, 0, gl.format, gl.type, data);
  // Back to GL's default, which other uploads may count on.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    logWarning("cannot make texture: glTexImage2D failed (0x%04X)", static_cast<unsigned>(err));
    releaseName();
    return false;
  }
  _pixelsWide = pixelsWide;
  _pixelsHigh = pixelsHigh;
  _contentSize = contentSize;
  _format = format;
  // Raw data says nothing about premultiplication or visible texels, so the cautious values are
  // set; initWithImage refines them afterwards.
  _premultiplied = false;
  _hasMipmaps = false;
  _visibleRect.reset();
  _opaque = !formatHasAlpha(format);
  ++_pixelsVersion;
  // A new GL texture starts with a minifying filter that needs mipmaps and would not sample
  // properly without them. Setting the parameters again avoids that and carries the chosen
  // smoothing over to the new name.
  if (_antialiased)
    setAntiAliasTexParameters();
  else
    setAliasTexParameters();
  return true;
}

// The data must hold width x height tightly packed pixels in the texture's own format. There is no
// length to check, so this is up to the caller.
bool Texture2D::updateWithData(const void* data, int offsetX, int offsetY, int width, int height) {
  GLFormat gl{};
  if (!_name || !data || !glFormatFor(_format, &gl)) return false;
  // The region must lie wholly inside the texture; it is refused, not clipped.
  if (offsetX < 0 || offsetY < 0 || width <= 0 || height <= 0 || offsetX + width > _pixelsWide ||
      offsetY + height > _pixelsHigh) {
    logWarning("texture update %d,%d %d x %d outside %d x %d", offsetX, offsetY, width, height, _pixelsWide, _pixelsHigh);
    return false;
  }
  Renderer::flushAllUsing(this);
  // The new pixels may show anywhere and be transparent.
  _visibleRect.reset();
  _opaque = !formatHasAlpha(_format);
  // Moves on with each accepted change of pixels, so a holder of an older number can tell that the
  // contents differ.
  ++_pixelsVersion;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignmentFor(static_cast<size_t>(width) * gl.bytesPerPixel));
  glTexSubImage2D(GL_TEXTURE_2D, 0, offsetX, offsetY, width, height, gl.format, gl.type, data);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return true;
}

bool Texture2D::isPowerOfTwo() const { return isPot(_pixelsWide) && isPot(_pixelsHigh); }

void Texture2D::setAntiAliasTexParameters() {
  // Remembered even while there is no GL texture: initWithData reads it when it makes one.
  _antialiased = true;
  setTexParameters(_hasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
}

void Texture2D::setAliasTexParameters() {
  _antialiased = false;
  setTexParameters(_hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE,
                   GL_CLAMP_TO_EDGE);
}

void Texture2D::setTexParameters(GLenum minFilter, GLenum magFilter, GLenum wrapS, GLenum wrapT) {
  if (!_name) return;
  bool mipmapFilter = minFilter != GL_LINEAR && minFilter != GL_NEAREST;
  // A mipmap filter without mipmap levels would leave the texture incomplete, so it falls back to
  // the plain filter of the same kind: the two NEAREST_MIPMAP ones to GL_NEAREST, the others to
  // GL_LINEAR.
  if (mipmapFilter && !_hasMipmaps)
    minFilter = (minFilter == GL_NEAREST_MIPMAP_NEAREST || minFilter == GL_NEAREST_MIPMAP_LINEAR) ? GL_NEAREST
                                                                                                  : GL_LINEAR;
  // OpenGL ES 2 allows only clamped edges for sizes that are not powers of two, so a requested
  // repeat is overridden.
  if (!isPowerOfTwo()) {
    wrapS = GL_CLAMP_TO_EDGE;
    wrapT = GL_CLAMP_TO_EDGE;
  }
  // Parameters belong to the texture and act when a draw is executed, so queued draws must go out
  // under the old ones.
  Renderer::flushAllUsing(this);
  // Mipmap levels and repeating edges sample texels far from the fragment.
  _visibleRectHolds =
      (minFilter == GL_LINEAR || minFilter == GL_NEAREST) && wrapS == GL_CLAMP_TO_EDGE && wrapT == GL_CLAMP_TO_EDGE;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrapS));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrapT));
}

bool Texture2D::generateMipmap() {
  if (!_name) return false;
  if (!isPowerOfTwo()) {
    logWarning("texture %d x %d: mipmaps need power-of-two sizes", _pixelsWide, _pixelsHigh);
    return false;
  }
  Renderer::flushAllUsing(this);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _name);
  glGenerateMipmap(GL_TEXTURE_2D);
  // The filter in force does not change here. To sample from the new levels, set the parameters
  // again; the two smoothing setters then choose a mipmap filter.
  _hasMipmaps = true;
  return true;
}

int Texture2D::getBitsPerPixelForFormat(PixelFormat format) {
  GLFormat gl{};
  // Formats without a pixel layout, such as AUTO and NONE, give 0.
  return glFormatFor(format, &gl) ? gl.bytesPerPixel * 8 : 0;
}

const char* Texture2D::getStringForFormat(PixelFormat format) {
  switch (format) {
    case PixelFormat::AUTO: return "AUTO";
    case PixelFormat::RGBA8888: return "RGBA8888";
    case PixelFormat::RGB888: return "RGB888";
    case PixelFormat::RGB565: return "RGB565";
    case PixelFormat::RGBA4444: return "RGBA4444";
    case PixelFormat::RGB5A1: return "RGB5A1";
    case PixelFormat::A8: return "A8";
    case PixelFormat::I8: return "I8";
    case PixelFormat::AI88: return "AI88";
    case PixelFormat::NONE: return "NONE";
  }
  // Reached only by a value outside the enum, since each named format returns above.
  return "NONE";
}

}  // namespace engine
