#pragma once
// Raw pixels of a picture: 8 bits per channel, rows top-down, either RGBA
// (4 bytes a pixel, red first) or RGB (3 bytes a pixel). Decodes PNG and JPEG
// and encodes them again.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Image : public Ref {
 public:
  enum class Format { NONE, RGBA8888, RGB888 };

  Image() = default;

  // Loads a file through the search paths. A missing file writes the
  // missing-file line; a file that does not decode is logged. False either way.
  bool initWithImageFile(const std::string& name);
  // PNG or JPEG, told apart by the signature. False with a log line on bad data.
  bool initWithImageData(const unsigned char* data, size_t len);
  // RGBA8888 pixels, rows top-down; len must hold width x height x 4 bytes and
  // bitsPerComponent must be 8.
  bool initWithRawData(const unsigned char* data, size_t len, int width, int height,
                       int bitsPerComponent, bool premultiplied = false);

  const unsigned char* getData() const { return _data.empty() ? nullptr : _data.data(); }
  unsigned char* getData() { return _data.empty() ? nullptr : _data.data(); }
  size_t getDataLen() const { return _data.size(); }
  int getWidth() const { return _width; }
  int getHeight() const { return _height; }
  bool hasAlpha() const { return _format == Format::RGBA8888; }
  bool hasPremultipliedAlpha() const { return _premultiplied; }
  Format getRenderFormat() const { return _format; }
  int getBitsPerComponent() const { return _format == Format::NONE ? 0 : 8; }
  int getBytesPerPixel() const;
  bool isEmpty() const { return _data.empty(); }

  // Writes the picture to an absolute path through a temporary file. ".png"
  // keeps alpha unless isToRGB; ".jpg" and ".jpeg" always drop it. False with
  // a log line on failure. PNG stores straight alpha, so premultiplied
  // pixels (read back from GL) are divided by their alpha on the way out;
  // pixels of alpha 0 are written with the colour channels they hold.
  bool saveToFile(const std::string& fullPath, bool isToRGB = true) const;

  // Encoders, also used by saveToFile. Empty on failure (logged).
  std::vector<unsigned char> encodePng(bool withAlpha) const;
  std::vector<unsigned char> encodeJpeg(int quality = 90) const;

 private:
  bool decodePng(const unsigned char* data, size_t len);
  bool decodeJpeg(const unsigned char* data, size_t len);

  std::vector<unsigned char> _data;
  int _width = 0;
  int _height = 0;
  Format _format = Format::NONE;
  bool _premultiplied = false;
};

}  // namespace engine
