#pragma once
// A GL texture with its pixel format and sizes. One point is one pixel in this
// engine, so the content size in points equals the size in pixels unless the
// texture was made with a different content size.

#include <GLES2/gl2.h>

#include <optional>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Image;

class Texture2D : public Ref {
 public:
  enum class PixelFormat {
    AUTO,      // as the image comes (RGBA8888 or RGB888)
    RGBA8888,
    RGB888,
    RGB565,
    RGBA4444,
    RGB5A1,
    A8,        // alpha only (glyphs)
    I8,        // luminance
    AI88,      // luminance and alpha
    NONE,
  };

  Texture2D();
  ~Texture2D() override;

  // Uploads the image. RGBA images are premultiplied on the way unless they
  // already are; format AUTO keeps the image's own format, any other format
  // converts the pixels first.
  bool initWithImage(Image* image, PixelFormat format = PixelFormat::AUTO);
  // Uploads raw pixels of the given format. The first row in memory is
  // texture coordinate t = 0: the top row of an image, the bottom row of
  // pixels read back from a framebuffer. Null data leaves the pixels
  // undefined (render targets).
  bool initWithData(const void* data, size_t dataLen, PixelFormat format, int pixelsWide,
                    int pixelsHigh, const Size& contentSize);
  // Replaces a sub-rectangle of the pixels (same format as the texture).
  bool updateWithData(const void* data, int offsetX, int offsetY, int width, int height);

  GLuint getName() const { return _name; }
  int getPixelsWide() const { return _pixelsWide; }
  int getPixelsHigh() const { return _pixelsHigh; }
  const Size& getContentSize() const { return _contentSize; }
  Size getContentSizeInPixels() const { return _contentSize; }
  PixelFormat getPixelFormat() const { return _format; }
  bool hasPremultipliedAlpha() const { return _premultiplied; }
  // For textures whose pixels were made premultiplied elsewhere (render targets).
  void setPremultipliedAlpha(bool premultiplied) { _premultiplied = premultiplied; }
  bool hasMipmaps() const { return _hasMipmaps; }
  bool isPowerOfTwo() const;
  // Where the picture of an image with alpha can show: the rectangle (texel
  // units, origin top-left) of every texel that is not blank (0, 0, 0, 0),
  // grown by one texel, wider than the half texel a linear filter reaches.
  // Outside it every sample is blank while no mipmap or repeating edge
  // reaches further. Null when the pixels came from elsewhere (raw data,
  // updates, render targets) or the rectangle leaves out less than a tenth.
  const Rect* getVisibleRect() const { return _visibleRect && _visibleRectHolds ? &*_visibleRect : nullptr; }
  // Every texel fully opaque: a format without alpha, or an image whose
  // alpha is 255 everywhere. Blending such a picture at full opacity gives
  // the picture itself.
  bool isOpaque() const { return _opaque; }
  // Changes whenever the pixels (and with them the visible rectangle) are replaced.
  unsigned getPixelsVersion() const { return _pixelsVersion; }

  // Linear filtering.
  void setAntiAliasTexParameters();
  // Nearest filtering.
  void setAliasTexParameters();
  // Non-power-of-two textures always clamp to the edge (GL ES 2.0 cannot
  // repeat them) and never take mipmap filters.
  void setTexParameters(GLenum minFilter, GLenum magFilter, GLenum wrapS, GLenum wrapT);
  // Power-of-two textures only; false (logged) otherwise.
  bool generateMipmap();

  static int getBitsPerPixelForFormat(PixelFormat format);
  static const char* getStringForFormat(PixelFormat format);
  // Format used by initWithImage(image, AUTO) for RGBA images (RGBA8888 by default).
  static void setDefaultAlphaPixelFormat(PixelFormat format);
  static PixelFormat getDefaultAlphaPixelFormat();

 private:
  void releaseName();

  GLuint _name = 0;
  unsigned _generation = 0;
  int _pixelsWide = 0;
  int _pixelsHigh = 0;
  Size _contentSize;
  PixelFormat _format = PixelFormat::NONE;
  bool _premultiplied = false;
  bool _hasMipmaps = false;
  bool _antialiased = true;
  std::optional<Rect> _visibleRect;
  bool _opaque = false;
  bool _visibleRectHolds = true;
  unsigned _pixelsVersion = 0;
};

}  // namespace engine
