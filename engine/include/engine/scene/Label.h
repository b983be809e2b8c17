#pragma once
// A line or box of text rendered with FreeType from a TrueType font.
//
// The whole text becomes one alpha-only texture, drawn with the glyph program
// in the text colour (times the node's colour and opacity, premultiplied).
// Lines break at '\n' and, when there is a width to keep to (the box width, or
// else the maximum line width), at spaces; CJK text can break between any two
// characters, and a word longer than the width breaks where it must. The
// content size is the box when dimensions are given (a zero box height means
// the height of the text), else the size of the text. Lines are aligned within
// the box horizontally, and the block of lines vertically. The anchor
// defaults to the centre.
//
// A missing font writes the missing-file line; the label is still made and
// shows nothing.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
 public:
  static Label* create();
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                              TextVAlignment vAlignment = TextVAlignment::TOP);

  Label();
  ~Label() override;
  bool init() override;
  virtual bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

  // Font file (through the search paths) and size in points.
  void setTTFFont(const std::string& fontFile, float fontSize);
  const std::string& getFontFile() const { return _fontFile; }
  float getFontSize() const { return _fontSize; }
  // False when the font could not be loaded.
  bool hasFont() const { return _font != nullptr; }

  virtual void setString(const std::string& text);
  const std::string& getString() const { return _text; }
  // Lines of the current layout (0 for an empty text).
  int getStringNumLines() const { return _numLines; }

  void setTextColor(const Color4B& color);
  const Color4B& getTextColor() const { return _textColor; }

  void setDimensions(float width, float height);
  const Size& getDimensions() const { return _dimensions; }
  void setWidth(float width) { setDimensions(width, _dimensions.height); }
  void setHeight(float height) { setDimensions(_dimensions.width, height); }
  // Wrapping width used when the box has no width; 0 means no wrapping.
  void setMaxLineWidth(float width);
  float getMaxLineWidth() const { return _maxLineWidth; }

  void setAlignment(TextHAlignment h);
  void setAlignment(TextHAlignment h, TextVAlignment v);
  void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, _vAlignment); }
  void setVerticalAlignment(TextVAlignment v) { setAlignment(_hAlignment, v); }
  TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
  TextVAlignment getVerticalAlignment() const { return _vAlignment; }

  // An outline of the given width (pixels) around the glyphs, drawn behind them.
  void enableOutline(const Color4B& color, int outlineSize = 1);
  // A copy of the text behind it, moved by the offset (points, y up). Blur is not supported and ignored.
  void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2), int blurRadius = 0);
  void disableEffect();

  void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
  const BlendFunc& getBlendFunc() const { return _blendFunc; }
  // The rendered text (null while there is nothing to show).
  Texture2D* getTexture() const { return _texture; }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  struct Font;

 protected:
  void updateContent();
  V3F_C4B_T2F_Quad makeQuad(float x, float y, float w, float h, const Color4B& color) const;
  Color4B tinted(const Color4B& color) const;

  std::string _text;
  std::string _fontFile;
  float _fontSize = 12;
  std::shared_ptr<Font> _font;
  Size _dimensions;
  float _maxLineWidth = 0;
  TextHAlignment _hAlignment = TextHAlignment::LEFT;
  TextVAlignment _vAlignment = TextVAlignment::TOP;
  Color4B _textColor = Color4B::WHITE;
  BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;

  bool _outline = false;
  int _outlineSize = 0;
  Color4B _outlineColor;
  bool _shadow = false;
  Color4B _shadowColor;
  Size _shadowOffset;

  Texture2D* _texture = nullptr;
  Texture2D* _outlineTexture = nullptr;
  // Where the texture lies in the content (points; the texture may be a little larger than the box).
  Rect _textureRect;
  int _numLines = 0;
};

}  // namespace engine
