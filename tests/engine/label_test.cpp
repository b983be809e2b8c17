/*
 * Builds labels from a system font and judges them by what reaches the screen as well as by their
 * reported size, line count and text. The fixture puts one scene on a test app; a test adds a
 * label to it, asks the app for the screen pixels and reduces them to a bounding box and count of
 * lit pixels. That box is then compared with the label's own box, or with an earlier measurement
 * of the same label. Pure colours let one channel stand for the text and another for its outline
 * or shadow. Labels that share the scene would share a measurement, so a loop over cases takes
 * each one out again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "TestApp.h"
#include "engine/platform/Image.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// An absolute path outside the project, so the file may be absent; the fixture then skips its
// tests.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Bounding box (frame pixels, origin bottom-left) of the pixels where a channel passes the level.
struct Ink {
  // The minimums start far above a real coordinate and the maximums below zero, so the first lit
  // pixel sets all four. With no lit pixel they keep these start values and the midpoints mean
  // nothing, so check empty() before using them.
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
  bool empty() const { return count == 0; }
  float midX() const { return (minX + maxX) / 2.0f; }
  float midY() const { return (minY + maxY) / 2.0f; }
};

// With a negative channel the brightest of red, green and blue decides; 0 to 2 picks one of them.
// Alpha is ignored. A null image is recorded as a failure here, because the empty result alone
// would satisfy a test that expects a blank screen.
Ink inkOf(Image* img, int channel = -1, int level = 100) {
  Ink ink;
  if (!img) {
    ADD_FAILURE() << "no screen pixels";
    return ink;
  }
  int w = img->getWidth(), h = img->getHeight();
  const unsigned char* d = img->getData();
  for (int row = 0; row < h; ++row) {
    for (int x = 0; x < w; ++x) {
      // Four bytes per pixel, rows without padding. The cast widens the row before the
      // multiplication, so the offset is worked out in size_t.
      const unsigned char* p = d + (static_cast<size_t>(row) * w + x) * 4;
      int v = channel < 0 ? std::max({p[0], p[1], p[2]}) : p[channel];
      if (v <= level) continue;
      // Image rows run from the top while scene coordinates run from the bottom: with h = 100, row
      // 0 becomes y 99 and row 99 becomes y 0.
      int y = h - 1 - row;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxY = std::max(ink.maxY, y);
      ++ink.count;
    }
  }
  return ink;
}

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip returns from SetUp at once and the test body does not run, so scene is not used while
    // still null.
    if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "needs fonts-dejavu-core (scripts/setup.sh)";
    scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
  }
  // Unwrapped width of a text in the test font. The wrapping cases take their limits from it
  // instead of from fixed pixel numbers. A label that could not be created gives -1.
  float widthOf(const std::string& text, float size = 20) {
    Label* l = Label::createWithTTF(text, kFont, size);
    return l ? l->getContentSize().width : -1;
  }

  TestApp app;
  Scene* scene = nullptr;
};

}  // namespace

TEST_F(LabelTest, TextRendersGlyphPixelsInsideItsBoxInItsColour) {
  Label* label = Label::createWithTTF("Hello", kFont, 40);
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->hasFont());
  EXPECT_EQ(label->getString(), "Hello");
  EXPECT_EQ(label->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
  Size size = label->getContentSize();
  EXPECT_GT(size.width, 60);
  EXPECT_GT(size.height, 40);
  EXPECT_LT(size.height, 60);
  label->setPosition(320, 480);
  scene->addChild(label);
  Image* img = app.screenPixels();
  Ink ink = inkOf(img);
  ASSERT_FALSE(ink.empty());
  Rect box = label->getBoundingBox();
  // One pixel of slack on each side, for rounding and softened glyph edges.
  EXPECT_GE(ink.minX, box.getMinX() - 1);
  EXPECT_LE(ink.maxX, box.getMaxX() + 1);
  EXPECT_GE(ink.minY, box.getMinY() - 1);
  EXPECT_LE(ink.maxY, box.getMaxY() + 1);
  EXPECT_GT(ink.maxX - ink.minX, size.width * 0.8f) << "the glyphs span the text";
  app.saveScreenshot("label_hello.png");

  // The text colour and the node colour multiply: white text on a blue node leaves blue alone.
  // Opacity 0 hides the text whatever its colours.
  struct Case {
    Color4B text;
    Color3B node;
    uint8_t opacity;
    int channel;  // the one channel that shows, -1 for none
  } cases[] = {
      {Color4B(255, 0, 0, 255), Color3B::WHITE, 255, 0},
      {Color4B::WHITE, Color3B(0, 0, 255), 255, 2},
      {Color4B(0, 255, 0, 255), Color3B::WHITE, 0, -1},
  };
  for (const Case& c : cases) {
    label->setTextColor(c.text);
    label->setColor(c.node);
    label->setOpacity(c.opacity);
    img = app.screenPixels();
    // With channel 2 the comparison demands ink in blue and none in red and green. With -1 it is
    // true for all three, so the whole screen has to be dark.
    for (int ch = 0; ch < 3; ++ch)
      EXPECT_EQ(inkOf(img, ch).empty(), ch != c.channel) << "channel " << ch << " with " << c.channel << " lit";
  }
}

TEST_F(LabelTest, AlignmentPlacesTheTextInsideTheBox) {
  struct Case {
    TextHAlignment h;
    TextVAlignment v;
    const char* name;
  } cases[] = {
      {TextHAlignment::LEFT, TextVAlignment::TOP, "left top"},
      {TextHAlignment::CENTER, TextVAlignment::CENTER, "centre centre"},
      {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, "right bottom"},
      {TextHAlignment::CENTER, TextVAlignment::TOP, "centre top"},
      {TextHAlignment::RIGHT, TextVAlignment::CENTER, "right centre"},
  };
  // A 400 x 200 box from (100, 300) to (500, 500).
  for (const Case& c : cases) {
    Label* label = Label::createWithTTF("Hi", kFont, 30, Size(400, 200), c.h, c.v);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(400, 200)) << c.name;
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(100, 300);
    scene->addChild(label);
    Ink ink = inkOf(app.screenPixels());
    ASSERT_FALSE(ink.empty()) << c.name;
    // The glyphs do not touch the box edge exactly, hence the tolerances. The horizontal centre is
    // 100 + 400 / 2 = 300.
    switch (c.h) {
      case TextHAlignment::LEFT: EXPECT_NEAR(ink.minX, 100, 8) << c.name; break;
      case TextHAlignment::CENTER: EXPECT_NEAR(ink.midX(), 300, 4) << c.name; break;
      case TextHAlignment::RIGHT: EXPECT_NEAR(ink.maxX, 500, 8) << c.name; break;
    }
    // Top is the larger y: 500 for the upper edge, 300 for the lower, 400 for the middle. The
    // slack is wider than for the horizontal checks, since a line keeps room above and below its
    // glyphs.
    switch (c.v) {
      case TextVAlignment::TOP: EXPECT_NEAR(ink.maxY, 500, 12) << c.name; break;
      case TextVAlignment::CENTER: EXPECT_NEAR(ink.midY(), 400, 8) << c.name; break;
      case TextVAlignment::BOTTOM: EXPECT_NEAR(ink.minY, 300, 12) << c.name; break;
    }
    if (c.h == TextHAlignment::RIGHT && c.v == TextVAlignment::BOTTOM) app.saveScreenshot("label_right_bottom.png");
    // Left in the scene, this label would add its pixels to the next case's measurement.
    label->removeFromParent();
  }
}

TEST_F(LabelTest, LinesBreakAtNewlinesSpacesAndWhereverCjkAllows) {
  // Height of a single line, the unit for the expected heights below.
  const float oneLine = Label::createWithTTF("x", kFont, 20)->getContentSize().height;
  // Two pixels less than this forces a break at the space, two more keeps both words together.
  const float pair = widthOf("aaa bbb");
  // A width of 0 means no wrapping. A newline at the end opens a second, empty line, while an
  // empty text has no line and no height. A word without spaces is split where the width runs out:
  // "abcde" fits, so "fghij" moves down. The six CJK characters break after the third, again
  // without a space.
  struct Case {
    const char* name;
    std::string text;
    float width;
    int lines;
  } cases[] = {
      {"no width", "aaa bbb ccc ddd", 0, 1},
      {"newline", "aaa\nbbb", 0, 2},
      {"newline at the end", "aaa\n", 0, 2},
      {"empty", "", 0, 0},
      {"just too narrow", "aaa bbb", pair - 2, 2},
      {"wide enough", "aaa bbb", pair + 2, 1},
      {"three words", "aaa bbb ccc", pair + 2, 2},
      {"long word", "abcdefghij", widthOf("abcde") + 1, 2},
      {"cjk", "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94\xE5\x85\xAD",
       widthOf("\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89") + 1, 2},
      {"newline and wrap", "aaa bbb\nccc", pair - 2, 3},
  };
  for (const Case& c : cases) {
    // Height 0 leaves the height to the text, so it can be compared with the line count.
    Label* label = Label::createWithTTF(c.text, kFont, 20, Size(c.width, 0));
    ASSERT_NE(label, nullptr) << c.name;
    EXPECT_EQ(label->getStringNumLines(), c.lines) << c.name;
    EXPECT_FLOAT_EQ(label->getContentSize().height, oneLine * c.lines) << c.name;
    if (c.width > 0) {
      EXPECT_FLOAT_EQ(label->getContentSize().width, c.width) << c.name;
    }
  }

  // The maximum line width wraps a label without a box.
  Label* wrapped = Label::createWithTTF("aaa bbb", kFont, 20);
  EXPECT_EQ(wrapped->getStringNumLines(), 1);
  wrapped->setMaxLineWidth(pair - 2);
  EXPECT_EQ(wrapped->getStringNumLines(), 2);
  // Without a box the label is as wide as its widest line, so the limit is an upper bound and not
  // the exact width.
  EXPECT_LE(wrapped->getContentSize().width, pair - 2);

  // Two lines of ink, one above the other.
  wrapped->setPosition(320, 480);
  scene->addChild(wrapped);
  Ink ink = inkOf(app.screenPixels());
  // One line's ink is lower than the line height, so a larger spread needs a second line.
  EXPECT_GT(ink.maxY - ink.minY, oneLine);

  // UTF-8: one glyph per character.
  EXPECT_NEAR(widthOf("\xC3\xBC\xC3\xBC"), 2 * widthOf("\xC3\xBC"), 1);
  EXPECT_NEAR(widthOf("\xC3\xBC"), widthOf("u"), 1);
}

TEST_F(LabelTest, MissingFontLogsOnceAndLeavesAnEmptyLabel) {
  // Whatever the fixture logged must not count towards the totals below.
  app.log().clear();
  Label* label = Label::createWithTTF("Hi", "fonts/nofont.ttf", 20, Size(100, 40), TextHAlignment::CENTER);
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->hasFont());
  EXPECT_EQ(app.log().count("missing file: fonts/nofont.ttf"), 1);
  EXPECT_EQ(label->getContentSize(), Size(100, 40));
  // Changing the text and the box lays the label out again without a font. The final count shows
  // that neither change, nor drawing, reports the missing file a second time.
  label->setString("Hello");
  label->setDimensions(120, 40);
  EXPECT_EQ(label->getString(), "Hello");
  EXPECT_EQ(label->getContentSize(), Size(120, 40));
  label->setPosition(320, 480);
  scene->addChild(label);
  EXPECT_TRUE(inkOf(app.screenPixels()).empty());
  EXPECT_EQ(app.log().count("missing file:"), 1);
}

TEST_F(LabelTest, OutlineAndShadowDrawBehindTheText) {
  Label* label = Label::createWithTTF("Ok", kFont, 40);
  ASSERT_NE(label, nullptr);
  label->setPosition(320, 480);
  scene->addChild(label);
  // White text lights green, but a red outline and a blue shadow do not, so this channel measures
  // the glyphs alone.
  Ink plain = inkOf(app.screenPixels(), 1);
  ASSERT_FALSE(plain.empty());

  label->enableOutline(Color4B(255, 0, 0, 255), 3);
  Image* img = app.screenPixels();
  // Red holds the outline and the white text together, so its box is the outer edge of both.
  Ink outline = inkOf(img, 0);
  EXPECT_LT(outline.minX, plain.minX - 1) << "the outline reaches beyond the glyphs";
  EXPECT_GT(outline.maxY, plain.maxY + 1);
  Ink white = inkOf(img, 1);
  // An outline drawn over the glyphs would take green away and lower this count. A tenth either
  // way allows for blended edges.
  EXPECT_NEAR(white.count, plain.count, plain.count / 10) << "the text stays on top";
  app.saveScreenshot("label_outline.png");

  // The outline has to go before the shadow is measured, or the red count at the end would still
  // include it.
  label->disableEffect();
  // The offset points right and down, so the blue ink has to grow at maxX and shrink at minY. Five
  // of the six pixels are demanded, leaving one for rounding.
  label->enableShadow(Color4B(0, 0, 255, 255), Size(6, -6));
  Ink shadow = inkOf(app.screenPixels(), 2);
  EXPECT_GE(shadow.maxX, plain.maxX + 5);
  EXPECT_LE(shadow.minY, plain.minY - 5);
  EXPECT_TRUE(inkOf(app.screenPixels(), 0).count <= plain.count + plain.count / 10) << "outline gone";
}
