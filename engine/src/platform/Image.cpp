/*
 * Turns PNG, JPEG or raw bytes into tightly packed 8-bit RGB or RGBA pixels held by an Image, and
 * encodes those pixels back to PNG or JPEG. The leading bytes choose the decoder, while the file
 * extension chooses the encoder when saving. Both C libraries report fatal errors by longjmp, so
 * each codec run is split in two: a small helper that calls setjmp and drives the library, and an
 * Image method that owns the buffers, destroys the library structs and logs the saved message. The
 * decoders replace the Image's fields only after the helper succeeds, so a failed load leaves the
 * earlier picture in place.
 */
#include "engine/platform/Image.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// Limit per side for decoded and raw pictures. At four bytes per pixel the largest buffer is 16384
// * 16384 * 4 = 1 GiB, which still fits a 32-bit size_t.
constexpr int kMaxDimension = 16384;

// ---- PNG --------------------------------------------------------------------

struct PngState {
  // Reading uses the three src fields and writing uses only out. The source bytes are borrowed and
  // must outlive the decode.
  const unsigned char* src = nullptr;
  size_t srcLen = 0;
  size_t srcPos = 0;
  std::vector<unsigned char>* out = nullptr;
  std::string message;
};

// libpng expects exactly n bytes or an error, so a short read ends in png_error, which does not
// return. srcPos never passes srcLen, so the subtraction cannot wrap, whereas testing srcPos + n
// could overflow.
void pngReadFn(png_structp png, png_bytep dst, png_size_t n) {
  auto* st = static_cast<PngState*>(png_get_io_ptr(png));
  if (st->srcLen - st->srcPos < n) png_error(png, "unexpected end of data");
  std::memcpy(dst, st->src + st->srcPos, n);
  st->srcPos += n;
}

void pngWriteFn(png_structp png, png_bytep data, png_size_t n) {
  auto* st = static_cast<PngState*>(png_get_io_ptr(png));
  st->out->insert(st->out->end(), data, data + n);
}

// Output goes straight into a vector, so there is nothing to flush.
void pngFlushFn(png_structp) {}

// libpng requires that an error handler never returns. The text is stored first, in the PngState
// owned by the caller of the setjmp helper, so it is still there to log after the jump.
void pngErrorFn(png_structp png, png_const_charp msg) {
  auto* st = static_cast<PngState*>(png_get_error_ptr(png));
  st->message = msg ? msg : "unknown error";
  png_longjmp(png, 1);
}

void pngWarningFn(png_structp, png_const_charp) {}

// Kept in decodePng's frame rather than in pngDecode, so the vectors are destroyed normally even
// when libpng jumps out.
struct PngDecoded {
  std::vector<unsigned char> pixels;
  std::vector<png_bytep> rows;
  png_uint_32 width = 0, height = 0;
  int channels = 0;
};

// Everything that changes after setjmp lives behind pointers, so it is
// well defined after a longjmp.
bool pngDecode(png_structp png, png_infop info, PngState* st, PngDecoded* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, st, pngReadFn);
  png_read_info(png, info);
  out->width = png_get_image_width(png, info);
  out->height = png_get_image_height(png, info);
  // Checked before any pixel memory is allocated, so a header claiming a huge size costs nothing.
  // The png_error call jumps back to the setjmp above and makes the function return false.
  if (out->width == 0 || out->height == 0 || out->width > kMaxDimension || out->height > kMaxDimension)
    png_error(png, "image size out of range");
  int colorType = png_get_color_type(png, info);
  // Palette entries become RGB, grey below 8 bits becomes 8-bit, and a transparency chunk becomes
  // an alpha channel. With 16-bit samples cut to 8 and grey widened to RGB, each accepted input
  // ends up with 3 or 4 one-byte channels.
  png_set_expand(png);
  png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  // Must follow the transform requests: only after this call do the channel count and row size
  // describe the converted output. A palette picture with transparency, for example, now reports 4
  // channels instead of 1.
  png_read_update_info(png, info);
  out->channels = png_get_channels(png, info);
  if (out->channels != 3 && out->channels != 4) png_error(png, "unsupported channel layout");
  size_t stride = png_get_rowbytes(png, info);
  out->pixels.resize(stride * out->height);
  out->rows.resize(out->height);
  // The row pointers point into pixels, so that vector must not be resized again before the read
  // is done.
  for (png_uint_32 y = 0; y < out->height; ++y) out->rows[y] = out->pixels.data() + y * stride;
  png_read_image(png, out->rows.data());
  // Reads the chunks after the pixels, so damage libpng treats as an error there also fails the
  // decode.
  png_read_end(png, nullptr);
  return true;
}

// Expects h rows of w * channels bytes without padding, and rows already sized to h. The vector is
// passed in because a longjmp would skip the destructor of a local one.
bool pngEncode(png_structp png, png_infop info, PngState* st, const unsigned char* rgb, int w, int h,
               int channels, std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, st, pngWriteFn, pngFlushFn);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y)
    (*rows)[static_cast<size_t>(y)] = const_cast<png_bytep>(rgb + static_cast<size_t>(y) * w * channels);
  png_write_image(png, rows->data());
  png_write_end(png, nullptr);
  return true;
}

// ---- JPEG -------------------------------------------------------------------

struct JpegError {
  // Must stay the first member: libjpeg hands back only a pointer to mgr, and jpegErrorExit casts
  // it to the whole JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default handler, which would exit the process. The message is formatted
// before the jump, while cinfo still holds the error details.
void jpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Drops messages libjpeg would otherwise print to stderr.
void jpegSilent(j_common_ptr) {}

struct JpegDecoded {
  std::vector<unsigned char> pixels;
  int width = 0, height = 0;
};

bool jpegDecode(jpeg_decompress_struct* cinfo, JpegError* err, const unsigned char* data, size_t len,
                JpegDecoded* out) {
  // Set before the create call because that call can already raise an error.
  if (setjmp(err->jump)) return false;
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(len));
  jpeg_read_header(cinfo, TRUE);
  // Has to sit between reading the header, which picks a default output colour space, and starting
  // decompression, which fixes it. Greyscale files are widened to three channels this way.
  cinfo->out_color_space = JCS_RGB;
  jpeg_start_decompress(cinfo);
  out->width = static_cast<int>(cinfo->output_width);
  out->height = static_cast<int>(cinfo->output_height);
  if (cinfo->output_components != 3 || out->width > kMaxDimension || out->height > kMaxDimension) {
    std::snprintf(err->message, sizeof err->message, "unsupported picture layout");
    return false;
  }
  size_t stride = static_cast<size_t>(out->width) * 3;
  out->pixels.resize(stride * static_cast<size_t>(out->height));
  while (cinfo->output_scanline < cinfo->output_height) {
    // libjpeg advances output_scanline as rows are read, so it serves as both loop counter and row
    // index.
    JSAMPROW row = out->pixels.data() + stride * cinfo->output_scanline;
    jpeg_read_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

bool jpegEncode(jpeg_compress_struct* cinfo, JpegError* err, const unsigned char* rgb, int w, int h,
                int quality, unsigned char** outBuf, unsigned long* outLen) {
  if (setjmp(err->jump)) return false;
  jpeg_create_compress(cinfo);
  // libjpeg allocates the output buffer itself and reports it through outBuf and outLen; the
  // caller frees it.
  jpeg_mem_dest(cinfo, outBuf, outLen);
  cinfo->image_width = static_cast<JDIMENSION>(w);
  cinfo->image_height = static_cast<JDIMENSION>(h);
  cinfo->input_components = 3;
  cinfo->in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first. They also reset the quality
  // tables, so the quality is applied afterwards.
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, quality, TRUE);
  jpeg_start_compress(cinfo, TRUE);
  size_t stride = static_cast<size_t>(w) * 3;
  while (cinfo->next_scanline < cinfo->image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb + stride * cinfo->next_scanline);
    jpeg_write_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_compress(cinfo);
  return true;
}

bool isPng(const unsigned char* d, size_t n) { return n >= 8 && png_sig_cmp(d, 0, 8) == 0; }
bool isJpeg(const unsigned char* d, size_t n) { return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF; }

// Returns the extension with its dot, in lower case: "shots/A.PNG" gives ".png". A dot before the
// last slash belongs to a directory, so "v1.2/shot" gives an empty string.
std::string lowerExtension(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  // Taking unsigned char matters because tolower is undefined for negative values, which plain
  // char can hold for non-ASCII bytes.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

}  // namespace

int Image::getBytesPerPixel() const {
  switch (_format) {
    case Format::RGBA8888: return 4;
    case Format::RGB888: return 3;
    default: return 0;
  }
}

bool Image::initWithImageFile(const std::string& name) {
  std::string full = FileUtils::getInstance()->fullPathForFilename(name);
  if (full.empty()) {
    FileUtils::logMissingFile(name);
    return false;
  }
  std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(full);
  if (bytes.empty()) {
    logWarning("cannot decode image %s: empty file", name.c_str());
    return false;
  }
  bool ok = false;
  if (isPng(bytes.data(), bytes.size()))
    ok = decodePng(bytes.data(), bytes.size());
  else if (isJpeg(bytes.data(), bytes.size()))
    ok = decodeJpeg(bytes.data(), bytes.size());
  else
    logWarning("cannot decode image: not a PNG or JPEG picture (%zu bytes)", bytes.size());
  // The decoders log the cause without knowing the file, so this second line adds the name.
  if (!ok) logWarning("cannot load image %s", name.c_str());
  return ok;
}

bool Image::initWithImageData(const unsigned char* data, size_t len) {
  if (!data || len == 0) {
    logWarning("cannot decode image: no data");
    return false;
  }
  if (isPng(data, len)) return decodePng(data, len);
  if (isJpeg(data, len)) return decodeJpeg(data, len);
  logWarning("cannot decode image: not a PNG or JPEG picture (%zu bytes)", len);
  return false;
}

bool Image::decodePng(const unsigned char* data, size_t len) {
  PngState st;
  st.src = data;
  st.srcLen = len;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st, pngErrorFn, pngWarningFn);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, &info, nullptr);
    logWarning("cannot decode PNG image: out of memory");
    return false;
  }
  PngDecoded out;
  bool ok = pngDecode(png, info, &st, &out);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    logWarning("cannot decode PNG image: %s", st.message.c_str());
    return false;
  }
  // Reached only after a full decode, so the pixels, size and format change together.
  _data = std::move(out.pixels);
  _width = static_cast<int>(out.width);
  _height = static_cast<int>(out.height);
  _format = out.channels == 4 ? Format::RGBA8888 : Format::RGB888;
  // PNG stores straight alpha, and the colours are not multiplied on load.
  _premultiplied = false;
  return true;
}

bool Image::decodeJpeg(const unsigned char* data, size_t len) {
  // Zeroed so that the destroy call below is harmless even if creation failed early.
  jpeg_decompress_struct cinfo{};
  JpegError err{};
  cinfo.err = jpeg_std_error(&err.mgr);
  // The overrides must come after jpeg_std_error, which fills in every handler with its default.
  err.mgr.error_exit = jpegErrorExit;
  err.mgr.output_message = jpegSilent;
  JpegDecoded out;
  bool ok = jpegDecode(&cinfo, &err, data, len, &out);
  jpeg_destroy_decompress(&cinfo);
  if (!ok) {
    logWarning("cannot decode JPEG image: %s", err.message);
    return false;
  }
  _data = std::move(out.pixels);
  _width = out.width;
  _height = out.height;
  _format = Format::RGB888;
  _premultiplied = false;
  return true;
}

bool Image::initWithRawData(const unsigned char* data, size_t len, int width, int height,
                            int bitsPerComponent, bool premultiplied) {
  if (!data || width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) {
    logWarning("cannot make image from raw data: bad size %d x %d", width, height);
    return false;
  }
  if (bitsPerComponent != 8) {
    logWarning("cannot make image from raw data: %d bits per component (only 8)", bitsPerComponent);
    return false;
  }
  // Raw input is taken as RGBA, four bytes per pixel: 2 x 2 needs 16 bytes. Extra bytes beyond
  // that are accepted and ignored.
  size_t need = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  if (len < need) {
    logWarning("cannot make image from raw data: %zu bytes for %d x %d (need %zu)", len, width, height, need);
    return false;
  }
  _data.assign(data, data + need);
  _width = width;
  _height = height;
  _format = Format::RGBA8888;
  _premultiplied = premultiplied;
  return true;
}

std::vector<unsigned char> Image::encodePng(bool withAlpha) const {
  if (_data.empty()) return {};
  // Alpha is written only if it is both requested and present; an RGB picture always yields a
  // 3-channel PNG.
  withAlpha = withAlpha && hasAlpha();
  int channels = withAlpha ? 4 : 3;
  std::vector<unsigned char> converted;
  const unsigned char* src = _data.data();
  if (withAlpha && _premultiplied) {
    // PNG keeps straight alpha. A pixel without alpha has no colour to
    // divide out and keeps the channels it holds (the clear colour of a
    // picture read back from GL, say).
    converted = _data;
    for (size_t i = 0; i < converted.size(); i += 4) {
      unsigned a = converted[i + 3];
      if (a == 0) continue;
      // Adding a / 2 rounds to nearest: a stored 64 with alpha 128 gives (64 * 255 + 64) / 128 =
      // 128. The cap handles a colour larger than its alpha, such as 200 with alpha 100, which
      // would give 510.
      for (size_t c = 0; c < 3; ++c)
        converted[i + c] = static_cast<unsigned char>(std::min(255u, (converted[i + c] * 255u + a / 2) / a));
    }
    src = converted.data();
  } else if (hasAlpha() && !withAlpha) {
    converted.resize(static_cast<size_t>(_width) * _height * 3);
    // Copies the first three bytes of each pixel and skips the alpha byte, without rescaling the
    // colours.
    for (size_t i = 0, n = static_cast<size_t>(_width) * _height; i < n; ++i)
      std::memcpy(&converted[i * 3], &_data[i * 4], 3);
    src = converted.data();
  }
  std::vector<unsigned char> out;
  PngState st;
  st.out = &out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &st, pngErrorFn, pngWarningFn);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    logWarning("cannot encode PNG image: out of memory");
    return {};
  }
  std::vector<png_bytep> rows(static_cast<size_t>(_height));
  bool ok = pngEncode(png, info, &st, src, _width, _height, channels, &rows);
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    logWarning("cannot encode PNG image: %s", st.message.c_str());
    return {};
  }
  return out;
}

std::vector<unsigned char> Image::encodeJpeg(int quality) const {
  if (_data.empty()) return {};
  std::vector<unsigned char> converted;
  const unsigned char* src = _data.data();
  if (hasAlpha()) {
    converted.resize(static_cast<size_t>(_width) * _height * 3);
    for (size_t i = 0, n = static_cast<size_t>(_width) * _height; i < n; ++i)
      std::memcpy(&converted[i * 3], &_data[i * 4], 3);
    src = converted.data();
  }
  jpeg_compress_struct cinfo{};
  JpegError err{};
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegErrorExit;
  err.mgr.output_message = jpegSilent;
  unsigned char* buf = nullptr;
  unsigned long bufLen = 0;
  // Quality is limited to 1 to 100, so 0 becomes 1 and 150 becomes 100.
  bool ok = jpegEncode(&cinfo, &err, src, _width, _height, std::clamp(quality, 1, 100), &buf, &bufLen);
  jpeg_destroy_compress(&cinfo);
  std::vector<unsigned char> out;
  // The bytes are copied out before libjpeg's malloc'd buffer is freed; free also accepts null, if
  // nothing was allocated.
  if (ok && buf) out.assign(buf, buf + bufLen);
  std::free(buf);
  if (!ok) logWarning("cannot encode JPEG image: %s", err.message);
  return out;
}

bool Image::saveToFile(const std::string& fullPath, bool isToRGB) const {
  if (_data.empty()) {
    logWarning("cannot save image %s: no pixels", fullPath.c_str());
    return false;
  }
  std::string ext = lowerExtension(fullPath);
  std::vector<unsigned char> bytes;
  if (ext == ".png") {
    bytes = encodePng(!isToRGB);
  } else if (ext == ".jpg" || ext == ".jpeg") {
    // JPEG has no alpha channel, so isToRGB makes no difference here.
    bytes = encodeJpeg();
  } else {
    logWarning("cannot save image %s: only .png, .jpg and .jpeg are supported", fullPath.c_str());
    return false;
  }
  // Both encoders signal failure with an empty vector, so no empty file is written.
  if (bytes.empty()) {
    logWarning("cannot save image %s", fullPath.c_str());
    return false;
  }
  return FileUtils::getInstance()->writeDataToFile(bytes, fullPath);
}

}  // namespace engine
