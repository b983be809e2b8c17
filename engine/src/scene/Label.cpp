/*
 * Turns UTF-8 text into alpha textures with FreeType and draws them as tinted quads. Setters that
 * affect layout or the outline store their value and call updateContent, which decodes the text,
 * breaks it into lines, measures them and paints the glyphs into one A8 bitmap covering the
 * label's box. Colours, opacity and the shadow are applied in draw, so changing them leaves the
 * textures alone. Labels with the same font file and pixel size share one font with its glyph
 * cache, and different sizes of a file share its bytes. Without a usable font or text there is no
 * texture, and draw does nothing.
 */
#include "engine/scene/Label.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"

namespace engine {

// --- Fonts -----------------------------------------------------------------

struct GlyphBitmap {
  // Both stay 0 for a glyph with nothing to paint, such as a space, and the paint loops then do no
  // work.
  int width = 0, rows = 0;
  // Offsets from the pen position on the baseline to the bitmap's left edge and, counted upwards,
  // to its top row.
  int left = 0, top = 0;
  float advance = 0;
  // Kept because FT_Get_Kerning takes glyph indices, not code points.
  unsigned index = 0;
  std::vector<uint8_t> alpha;  // rows top-down
};

// One open face at one pixel size. The face reads straight from `data`, which FreeType does not
// copy, so the bytes must live at least as long as the face; ~Font closes the face before the
// members are destroyed.
struct Label::Font {
  FT_Face face = nullptr;
  std::shared_ptr<std::vector<unsigned char>> data;
  float lineHeight = 0;
  float ascender = 0;
  bool kerning = false;
  // Filled on demand by glyph(). References into an unordered_map survive later insertions, so a
  // caller may hold one while other glyphs load.
  std::unordered_map<uint32_t, GlyphBitmap> glyphs;

  ~Font() {
    if (face) FT_Done_Face(face);
  }
  const GlyphBitmap& glyph(uint32_t cp);
  float kern(uint32_t left, uint32_t right);
};

namespace {

FT_Library freetype() {
  // Runs once, on first use. A failed start is remembered as null, so later calls do not try
  // again.
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
      logWarning("label: FreeType cannot start");
      lib = nullptr;
    }
    return lib;
  }();
  return library;
}

// Faces by full path and size; file contents by full path.
std::map<std::string, std::weak_ptr<Label::Font>>& fontCache() {
  // Allocated once and not destroyed at exit, so the map stays usable by code that runs during
  // shutdown. The weak pointers let a font close when its last label drops it.
  static auto* cache = new std::map<std::string, std::weak_ptr<Label::Font>>();
  return *cache;
}

std::map<std::string, std::weak_ptr<std::vector<unsigned char>>>& fontDataCache() {
  static auto* cache = new std::map<std::string, std::weak_ptr<std::vector<unsigned char>>>();
  return *cache;
}

// Returns null on failure. The size is rounded before the key is built, so 23.6 and 24.2 both
// become 24 and share one font; sizes that round below 1 become 1.
std::shared_ptr<Label::Font> loadFont(const std::string& fontFile, float size) {
  FileUtils* fu = FileUtils::getInstance();
  std::string path = fu->fullPathForFilename(fontFile);
  if (path.empty()) {
    FileUtils::logMissingFile(fontFile);
    return nullptr;
  }
  int pixels = std::max(1, static_cast<int>(std::lround(size)));
  std::string key = path + "|" + std::to_string(pixels);
  if (auto cached = fontCache()[key].lock()) return cached;
  FT_Library lib = freetype();
  if (!lib) return nullptr;

  std::shared_ptr<std::vector<unsigned char>> data = fontDataCache()[path].lock();
  if (!data) {
    // The bytes are cached apart from the sized fonts, so using one file at 12 and at 40 pixels
    // reads it once while either font lives.
    data = std::make_shared<std::vector<unsigned char>>(fu->getDataFromFile(path));
    if (data->empty()) return nullptr;  // getDataFromFile logged it
    fontDataCache()[path] = data;
  }
  auto font = std::make_shared<Label::Font>();
  font->data = data;
  if (FT_New_Memory_Face(lib, data->data(), static_cast<FT_Long>(data->size()), 0, &font->face) != 0) {
    font->face = nullptr;
    logWarning("label: cannot read the font %s", fontFile.c_str());
    return nullptr;
  }
  // On failure the last reference to `font` goes away with the return, which also closes the face.
  if (FT_Set_Pixel_Sizes(font->face, 0, static_cast<FT_UInt>(pixels)) != 0) {
    logWarning("label: the font %s has no size %d", fontFile.c_str(), pixels);
    return nullptr;
  }
  const FT_Size_Metrics& m = font->face->size->metrics;
  // FreeType gives these metrics in 1/64 pixel. A height of 1500 is 23.44 pixels and is rounded up
  // to 24, so lines start on whole pixel rows.
  font->lineHeight = std::ceil(static_cast<float>(m.height) / 64.0f);
  font->ascender = std::round(static_cast<float>(m.ascender) / 64.0f);
  font->kerning = FT_HAS_KERNING(font->face);
  // Stored after the last check, so a font that failed to load is not cached and the next request
  // tries again.
  fontCache()[key] = font;
  return font;
}

}  // namespace

// Renders a glyph on first request and returns the stored copy afterwards. The entry is inserted
// before loading, so a glyph that cannot be loaded is remembered as blank with zero advance.
const GlyphBitmap& Label::Font::glyph(uint32_t cp) {
  auto it = glyphs.find(cp);
  if (it != glyphs.end()) return it->second;
  GlyphBitmap& g = glyphs[cp];
  // FreeType returns index 0 for a character the font lacks, and that index is the font's
  // missing-glyph shape, which is then drawn instead.
  g.index = FT_Get_Char_Index(face, cp);
  if (FT_Load_Glyph(face, g.index, FT_LOAD_RENDER) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  g.advance = static_cast<float>(slot->advance.x) / 64.0f;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  const FT_Bitmap& bm = slot->bitmap;
  // The advance is already stored by now, so a space moves the pen although it has no pixels.
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return g;
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  g.alpha.resize(static_cast<size_t>(g.width) * g.rows);
  for (int y = 0; y < g.rows; ++y) {
    // FreeType reuses the slot for the next glyph, so the pixels are copied out. Source rows are
    // stepped by pitch, which may exceed the width, while the copy is packed tightly.
    const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    std::copy(src, src + g.width, g.alpha.begin() + static_cast<ptrdiff_t>(y) * g.width);
  }
  return g;
}

// Horizontal adjustment in pixels between two neighbouring characters, negative when they move
// closer: -96 in 1/64 units gives -1.5.
float Label::Font::kern(uint32_t left, uint32_t right) {
  if (!kerning) return 0;
  FT_Vector delta{};
  if (FT_Get_Kerning(face, glyph(left).index, glyph(right).index, FT_KERNING_DEFAULT, &delta) != 0) return 0;
  return static_cast<float>(delta.x) / 64.0f;
}

// --- Text ------------------------------------------------------------------

namespace {

// Malformed or cut-off sequences yield U+FFFD and advance by one byte, so decoding picks up again
// at the next byte instead of dropping the rest of the text.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes, 0 to 3; -1 marks a byte
    // that cannot start a sequence.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // A sequence must end inside the string: a 3-byte lead needs i + 2 < n. For ASCII the
    // right-hand side is n + 1, so this test cannot reject it.
    if (extra < 0 || i + extra >= n + (extra == 0 ? 1 : 0)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload. For E2 82 AC, extra is 2 and the mask 0x0F, which
    // gives 2; the loop then makes 0x82 and finally 0x20AC, the euro sign.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

bool isSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

// Scripts written without spaces: a line may break next to any of their characters.
bool breaksAnywhere(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

using Line = std::vector<uint32_t>;

// Adds advances and kerning just as updateContent does when it places the glyphs, so measured and
// painted widths agree. Trailing spaces count, which is why breakLines trims them at a wrap.
float lineWidth(Label::Font& font, const Line& line) {
  float w = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (i > 0) w += font.kern(line[i - 1], line[i]);
    w += font.glyph(line[i]).advance;
  }
  return w;
}

void trimRight(Line& line) {
  while (!line.empty() && isSpace(line.back())) line.pop_back();
}

void trimLeft(Line& line) {
  size_t k = 0;
  while (k < line.size() && isSpace(line[k])) ++k;
  line.erase(line.begin(), line.begin() + static_cast<ptrdiff_t>(k));
}

// Greedy breaking: characters join `cur` until the next one would pass maxWidth. A maxWidth of 0
// turns wrapping off and leaves explicit newlines. Empty text gives no lines, while "a\n" gives
// two, the second empty.
std::vector<Line> breakLines(Label::Font& font, const std::vector<uint32_t>& text, float maxWidth) {
  std::vector<Line> lines;
  Line cur;
  for (uint32_t cp : text) {
    if (cp == '\r') continue;
    if (cp == '\n') {
      lines.push_back(cur);
      cur.clear();
      continue;
    }
    if (maxWidth > 0 && !cur.empty()) {
      Line trial = cur;
      trial.push_back(cp);
      if (lineWidth(font, trial) > maxWidth) {
        // A space that overflows is itself the break, so the line ends here and the space is
        // dropped.
        if (isSpace(cp)) {
          trimRight(cur);
          lines.push_back(cur);
          cur.clear();
          continue;
        }
        // The last place the line may end: after a space, or next to a CJK character.
        size_t breakAt = 0;
        // With room for four equal characters, "aa bb" overflows at the second b while cur is "aa
        // b". The walk back stops at breakAt 3, the finished line is trimmed to "aa", and "b"
        // starts the next one.
        for (size_t i = cur.size(); i >= 1; --i) {
          uint32_t before = cur[i - 1];
          // At the end of cur the following character is the new one, so a break directly before
          // it is considered too.
          uint32_t after = i < cur.size() ? cur[i] : cp;
          if (isSpace(before) || breaksAnywhere(before) || breaksAnywhere(after)) {
            breakAt = i;
            break;
          }
        }
        if (breakAt == 0) breakAt = cur.size();  // one long word: break where it overflows
        Line rest(cur.begin() + static_cast<ptrdiff_t>(breakAt), cur.end());
        cur.resize(breakAt);
        trimRight(cur);
        lines.push_back(cur);
        trimLeft(rest);
        cur = rest;
      }
    }
    if (cur.empty() && isSpace(cp) && !lines.empty() && maxWidth > 0) continue;  // no leading space after a wrap
    cur.push_back(cp);
  }
  if (!cur.empty() || !lines.empty()) lines.push_back(cur);
  return lines;
}

// Alpha grown by `radius` pixels in every direction (a round pen).
std::vector<uint8_t> dilate(const std::vector<uint8_t>& src, int w, int h, int radius, int pad, int& outW, int& outH) {
  // The margin gives the grown shape room: a width of 10 with pad 2 becomes 14. A pad below the
  // radius would cut the shape off at the edges.
  outW = w + 2 * pad;
  outH = h + 2 * pad;
  std::vector<uint8_t> padded(static_cast<size_t>(outW) * outH, 0);
  for (int y = 0; y < h; ++y)
    std::copy(src.begin() + static_cast<ptrdiff_t>(y) * w, src.begin() + static_cast<ptrdiff_t>(y + 1) * w,
              padded.begin() + static_cast<ptrdiff_t>(y + pad) * outW + pad);
  std::vector<uint8_t> out(padded.size(), 0);
  for (int y = 0; y < outH; ++y) {
    for (int x = 0; x < outW; ++x) {
      // Takes the strongest alpha within the circle, which keeps soft edges soft. At radius 1 the
      // pixel and its four direct neighbours pass the distance test. The row loop stops once 255
      // is reached, as nothing can exceed it.
      uint8_t best = 0;
      for (int dy = -radius; dy <= radius && best < 255; ++dy) {
        int yy = y + dy;
        if (yy < 0 || yy >= outH) continue;
        for (int dx = -radius; dx <= radius; ++dx) {
          int xx = x + dx;
          if (xx < 0 || xx >= outW || dx * dx + dy * dy > radius * radius) continue;
          best = std::max(best, padded[static_cast<size_t>(yy) * outW + xx]);
        }
      }
      out[static_cast<size_t>(y) * outW + x] = best;
    }
  }
  return out;
}

}  // namespace

// --- Label -----------------------------------------------------------------

Label* Label::create() { return createObject<Label>(); }

// The result is autoreleased, so the caller must retain it or add it to a parent to keep it.
Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
  auto* label = new (std::nothrow) Label();
  if (label && label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment)) {
    label->autorelease();
    return label;
  }
  delete label;
  return nullptr;
}

// Set before a size is known; setContentSize later derives the anchor's offset in points from this
// fraction.
Label::Label() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

Label::~Label() {
  if (_texture) _texture->release();
  if (_outlineTexture) _outlineTexture->release();
}

bool Label::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  return true;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
  if (!init()) return false;
  _text = text;
  _dimensions = dimensions;
  _hAlignment = hAlignment;
  _vAlignment = vAlignment;
  // Comes last because it runs updateContent, which reads the text, box and alignment set above. A
  // font that cannot be loaded does not fail the init: the label exists without a texture until a
  // usable font is set.
  setTTFFont(fontFile, fontSize);
  return true;
}

void Label::setTTFFont(const std::string& fontFile, float fontSize) {
  _fontFile = fontFile;
  // Zero or negative sizes become 12 before the value is stored, so the field matches what
  // loadFont was asked for.
  _fontSize = fontSize > 0 ? fontSize : 12;
  _font = loadFont(fontFile, _fontSize);
  updateContent();
}

void Label::setString(const std::string& text) {
  if (text == _text) return;
  _text = text;
  updateContent();
}

// The texture holds alpha alone, so a new colour takes effect at the next draw without a rebuild.
void Label::setTextColor(const Color4B& color) { _textColor = color; }

void Label::setDimensions(float width, float height) {
  // Zero means the box takes the text's own size in that direction. Negative input is treated as
  // zero.
  Size d(std::max(0.0f, width), std::max(0.0f, height));
  if (d == _dimensions) return;
  _dimensions = d;
  updateContent();
}

// Applies while the box has no fixed width; updateContent prefers _dimensions.width when that is
// above 0.
void Label::setMaxLineWidth(float width) {
  width = std::max(0.0f, width);
  if (width == _maxLineWidth) return;
  _maxLineWidth = width;
  updateContent();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, _vAlignment); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
  if (h == _hAlignment && v == _vAlignment) return;
  _hAlignment = h;
  _vAlignment = v;
  updateContent();
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
  _outline = outlineSize > 0;
  _outlineColor = color;
  // The cap bounds the cost of dilate, whose search area grows with the square of the radius.
  _outlineSize = std::min(std::max(outlineSize, 0), 16);
  updateContent();
}

// Needs no rebuild, since draw reuses the text or outline texture for the shadow, shifted and
// tinted.
void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
  _shadow = true;
  _shadowColor = color;
  _shadowOffset = offset;
}

void Label::disableEffect() {
  bool hadOutline = _outline;
  _outline = false;
  _shadow = false;
  if (hadOutline) updateContent();
}

// Rebuilds layout and textures from the current fields. The content size is set even on the paths
// that end without a texture, so the node can still be laid out by its parent.
void Label::updateContent() {
  auto dropTextures = [this] {
    if (_texture) _texture->release();
    if (_outlineTexture) _outlineTexture->release();
    _texture = _outlineTexture = nullptr;
  };
  if (!_font) {
    dropTextures();
    _numLines = 0;
    setContentSize(_dimensions);
    return;
  }
  Font& font = *_font;
  float wrap = _dimensions.width > 0 ? _dimensions.width : _maxLineWidth;
  std::vector<Line> lines = breakLines(font, decodeUtf8(_text), wrap);
  _numLines = static_cast<int>(lines.size());

  std::vector<float> widths;
  float textW = 0;
  for (const Line& l : lines) {
    widths.push_back(lineWidth(font, l));
    textW = std::max(textW, widths.back());
  }
  textW = std::ceil(textW);
  float textH = font.lineHeight * static_cast<float>(lines.size());
  float boxW = _dimensions.width > 0 ? _dimensions.width : textW;
  float boxH = _dimensions.height > 0 ? _dimensions.height : textH;
  setContentSize(Size(boxW, boxH));

  // A fractional box is rounded up to whole pixels: a height of 20.5 gets 21 rows, and
  // _textureRect then starts at -0.5, so the extra half hangs below the box.
  int texW = static_cast<int>(std::ceil(boxW)), texH = static_cast<int>(std::ceil(boxH));
  if (lines.empty() || texW <= 0 || texH <= 0) {
    dropTextures();
    return;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(texW) * texH, 0);
  float top = 0;
  // Rows count downwards from the top of the box. Text 40 high in a box of 100 starts at row 30
  // when centred; text taller than the box gives a negative start, and the pixel checks below clip
  // it.
  if (_vAlignment == TextVAlignment::CENTER) top = std::round((boxH - textH) / 2);
  if (_vAlignment == TextVAlignment::BOTTOM) top = std::round(boxH - textH);
  for (size_t li = 0; li < lines.size(); ++li) {
    float x = 0;
    if (_hAlignment == TextHAlignment::CENTER) x = std::round((boxW - widths[li]) / 2);
    if (_hAlignment == TextHAlignment::RIGHT) x = std::round(boxW - widths[li]);
    // With lineHeight 24 and ascender 18, the second line of top-aligned text has its baseline at
    // row 42, and a glyph with top 14 starts at row 28.
    int baseline = static_cast<int>(top + font.lineHeight * static_cast<float>(li) + font.ascender);
    const Line& line = lines[li];
    for (size_t i = 0; i < line.size(); ++i) {
      if (i > 0) x += font.kern(line[i - 1], line[i]);
      const GlyphBitmap& g = font.glyph(line[i]);
      int gx = static_cast<int>(std::lround(x)) + g.left;
      int gy = baseline - g.top;
      for (int row = 0; row < g.rows; ++row) {
        int py = gy + row;
        if (py < 0 || py >= texH) continue;
        for (int col = 0; col < g.width; ++col) {
          int px = gx + col;
          if (px < 0 || px >= texW) continue;
          uint8_t& dst = pixels[static_cast<size_t>(py) * texW + px];
          // The larger alpha wins where glyph boxes overlap, so the blank corner of one cannot
          // erase its neighbour.
          dst = std::max(dst, g.alpha[static_cast<size_t>(row) * g.width + col]);
        }
      }
      x += g.advance;
    }
  }

  if (!_texture) _texture = new Texture2D();
  Size texSize(static_cast<float>(texW), static_cast<float>(texH));
  if (!_texture->initWithData(pixels.data(), pixels.size(), Texture2D::PixelFormat::A8, texW, texH, texSize)) {
    dropTextures();
    return;
  }
  // The texture's top row is the box's top edge.
  _textureRect = Rect(0, boxH - static_cast<float>(texH), static_cast<float>(texW), static_cast<float>(texH));

  if (_outline) {
    int ow = 0, oh = 0;
    // Grown from the finished text bitmap, with padding equal to the radius. draw must widen its
    // quads by the same _outlineSize to keep outline and text aligned.
    std::vector<uint8_t> grown = dilate(pixels, texW, texH, _outlineSize, _outlineSize, ow, oh);
    if (!_outlineTexture) _outlineTexture = new Texture2D();
    if (!_outlineTexture->initWithData(grown.data(), grown.size(), Texture2D::PixelFormat::A8, ow, oh,
                                       Size(static_cast<float>(ow), static_cast<float>(oh)))) {
      _outlineTexture->release();
      _outlineTexture = nullptr;
    }
  } else if (_outlineTexture) {
    _outlineTexture->release();
    _outlineTexture = nullptr;
  }
}

// Multiplies the colour by the node's displayed colour and opacity, then premultiplies it by the
// resulting alpha. Opaque white at opacity 128 on an untinted node gives 128 in all four channels.
// Adding 127 before the division rounds to nearest.
Color4B Label::tinted(const Color4B& color) const {
  auto mul = [](unsigned a, unsigned b) { return (a * b + 127) / 255; };
  unsigned a = mul(color.a, _displayedOpacity);
  return Color4B(static_cast<uint8_t>(mul(mul(color.r, _displayedColor.r), a)),
                 static_cast<uint8_t>(mul(mul(color.g, _displayedColor.g), a)),
                 static_cast<uint8_t>(mul(mul(color.b, _displayedColor.b), a)), static_cast<uint8_t>(a));
}

// Texture row 0 is the top of the bitmap while the node's y axis points up, so the top corners
// take v = 0.
V3F_C4B_T2F_Quad Label::makeQuad(float x, float y, float w, float h, const Color4B& color) const {
  V3F_C4B_T2F_Quad q{};
  q.bl.vertices = {x, y, 0};
  q.br.vertices = {x + w, y, 0};
  q.tl.vertices = {x, y + h, 0};
  q.tr.vertices = {x + w, y + h, 0};
  q.tl.texCoords = {0, 0};
  q.tr.texCoords = {1, 0};
  q.bl.texCoords = {0, 1};
  q.br.texCoords = {1, 1};
  q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = color;
  return q;
}

// Works back to front: shadow, outline, text. With an outline of 2, a 100 by 30 text at the origin
// gets an outline quad of 104 by 34 starting at (-2, -2).
void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (!renderer || !_texture) return;
  const Rect& r = _textureRect;
  if (_shadow) {
    // The outlined shape casts the shadow when there is one, so the shadow is as wide as what is
    // seen.
    Texture2D* tex = _outlineTexture ? _outlineTexture : _texture;
    float pad = _outlineTexture ? static_cast<float>(_outlineSize) : 0;
    renderer->drawQuad(makeQuad(r.origin.x - pad + _shadowOffset.width, r.origin.y - pad + _shadowOffset.height,
                                r.size.width + 2 * pad, r.size.height + 2 * pad, tinted(_shadowColor)),
                       transform, tex, _glProgram, _blendFunc);
  }
  if (_outlineTexture) {
    float pad = static_cast<float>(_outlineSize);
    renderer->drawQuad(makeQuad(r.origin.x - pad, r.origin.y - pad, r.size.width + 2 * pad, r.size.height + 2 * pad,
                                tinted(_outlineColor)),
                       transform, _outlineTexture, _glProgram, _blendFunc);
  }
  renderer->drawQuad(makeQuad(r.origin.x, r.origin.y, r.size.width, r.size.height, tinted(_textColor)), transform,
                     _texture, _glProgram, _blendFunc);
}

}  // namespace engine
