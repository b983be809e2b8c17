/*
 * Writes small sprite sheets and their plists into a scratch folder, loads them through the shared
 * SpriteFrameCache and checks the frames' geometry, the pixels they draw, the log lines of bad
 * files and the ways frames are removed. The atlas pictures are made of plain colour blocks, so
 * one pixel per quadrant tells a turned, shifted or wrongly cut frame. The fixture prepares
 * folder, sheet and search path before each test and empties the caches after it, because caches
 * and search paths outlive a test.
 */
#include <gtest/gtest.h>

#include "PictureHelpers.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "TestApp.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;
using testing_support::colorsClose;
using testing_support::writePicture;
using testing_support::TestApp;

namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);
const Color4B kMagenta(255, 0, 255, 255);
const Color4B kNone(0, 0, 0, 255);  // the screen's clear colour

// Image rows run from the top down while y counts up from the bottom, so the row is flipped: in an
// image 960 high, y 400 is row 559. The data must have four bytes a pixel; alpha is set to 255 so
// that only the colour counts.
Color4B pixel(Image* img, int x, int y) {
  const unsigned char* p = img->getData() + ((img->getHeight() - 1 - y) * img->getWidth() + x) * 4;
  return Color4B(p[0], p[1], p[2], 255);
}

std::string str(const Color4B& c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

void writeText(const std::string& path, const std::string& text) {
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before the next line can load it.
  std::ofstream(path, std::ios::binary) << text;
}

// w x h: red top-left, green top-right, blue bottom-left, white bottom-right.
std::vector<Color4B> quadrants(int w, int h) {
  std::vector<Color4B> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kWhite));
  return px;
}

// rect gives the picture's own width and height, also when it is rotated: {{5,0},{4,2}} then
// covers 2 x 4 texels of the sheet. The strings go into the XML as they are, so they must not
// contain ampersands or angle brackets.
std::string frameEntry(const std::string& name, const std::string& rect, const std::string& offset, bool rotated,
                       const std::string& source) {
  return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string><key>offset</key><string>" +
         offset + "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
         "<key>sourceSize</key><string>" + source + "</string></dict>";
}

std::string atlasPlist(const std::string& frames, const std::string& sheet) {
  // An empty sheet leaves textureFileName out, which makes the cache go by the plist's own name.
  // The {16,8} size is written for each sheet, even the 4 x 4 one.
  std::string meta = sheet.empty() ? "" : "<key>textureFileName</key><string>" + sheet + "</string>";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
         "</dict><key>metadata</key><dict><key>size</key><string>{16,8}</string>" + meta + "</dict></dict></plist>";
}

// A 16 x 8 magenta sheet with three pictures:
// - plain.png: the 4 x 4 quadrant picture at (0, 0);
// - turned.png: the 4 x 2 quadrant picture at (5, 0), stored turned clockwise (2 wide, 4 tall);
// - trimmed.png: red 4 x 4 at (8, 0): the top-left quarter of an 8 x 8 picture.
const std::string kFrames = frameEntry("plain.png", "{{0,0},{4,4}}", "{0,0}", false, "{4,4}") +
                            frameEntry("turned.png", "{{5,0},{4,2}}", "{0,0}", true, "{4,2}") +
                            frameEntry("trimmed.png", "{{8,0},{4,4}}", "{-2,2}", false, "{8,8}");

std::vector<Color4B> sheetPixels() {
  // Magenta fills the gaps, columns 4 and 7 among them, and is no expected colour, so a frame that
  // reads past its rectangle shows up.
  std::vector<Color4B> sheet(16 * 8, kMagenta);
  // For the turned picture, stored (0, 0) holds picture (0, 1), which is blue, and stored (1, 0)
  // holds (0, 0), which is red: the left column becomes the top row.
  std::vector<Color4B> plain = quadrants(4, 4), turned = quadrants(4, 2);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) sheet[y * 16 + x] = plain[y * 4 + x];
  // Turned clockwise: stored (sx, sy) holds picture (x = sy, y = 1 - sx).
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 2; ++sx) sheet[sy * 16 + 5 + sx] = turned[(1 - sx) * 4 + sy];
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) sheet[y * 16 + 8 + x] = kRed;
  return sheet;
}

class SpriteFrameCacheTest : public ::testing::Test {
 protected:
  // The search paths are saved before the folder is added, or TearDown could not put the old ones
  // back. The plist names sheet.png without a folder, and it is found beside the plist in sub.
  void SetUp() override {
    dir = testing_support::scratchDir("frame-cache");
    std::filesystem::create_directories(dir + "sub");
    savedPaths = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->addSearchPath(dir, true);
    writePicture(dir + "sub/sheet.png", 16, 8, sheetPixels());
    writeText(dir + "sub/atlas.plist", atlasPlist(kFrames, "sheet.png"));
    cache = SpriteFrameCache::getInstance();
    scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
  }
  // Runs while app is still alive, since the fixture's members are destroyed later. The frames go
  // before the textures they use.
  void TearDown() override {
    cache->removeSpriteFrames();
    FileUtils::getInstance()->setSearchPaths(savedPaths);
    TextureCache::getInstance()->removeAllTextures();
  }

  TestApp app;
  Scene* scene = nullptr;
  SpriteFrameCache* cache = nullptr;
  std::string dir;
  std::vector<std::string> savedPaths;
};

}  // namespace

TEST_F(SpriteFrameCacheTest, AtlasFramesKeepTheirGeometryAndDrawTheirOwnTexels) {
  ASSERT_TRUE(cache->addSpriteFramesWithFile("sub/atlas.plist"));
  EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("sub/atlas.plist"));
  EXPECT_EQ(cache->getSpriteFrameCount(), 3u);
  struct Case {
    const char* name;
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size source;
    // Colours at the quadrant centres of the sprite drawn 10 times larger.
    Color4B tl, tr, bl, br;
    // Distance from the sprite's centre to a quadrant's centre, a quarter of the drawn size: 4 x 2
    // at scale 10 is 40 x 20, so 10 and 5. The trimmed picture counts as 80 x 80 with its red part
    // moved by (-20, 20), right onto the top-left probe, and the other three find the empty
    // screen.
    float dx, dy;
  } cases[] = {
      {"plain.png", Rect(0, 0, 4, 4), false, Vec2(0, 0), Size(4, 4), kRed, kGreen, kBlue, kWhite, 10, 10},
      {"turned.png", Rect(5, 0, 4, 2), true, Vec2(0, 0), Size(4, 2), kRed, kGreen, kBlue, kWhite, 10, 5},
      {"trimmed.png", Rect(8, 0, 4, 4), false, Vec2(-2, 2), Size(8, 8), kRed, kNone, kNone, kNone, 20, 20},
  };
  for (const Case& c : cases) {
    SpriteFrame* frame = cache->getSpriteFrameByName(c.name);
    ASSERT_NE(frame, nullptr) << c.name;
    EXPECT_EQ(frame->getRect(), c.rect) << c.name;
    EXPECT_EQ(frame->isRotated(), c.rotated) << c.name;
    EXPECT_EQ(frame->getOffset(), c.offset) << c.name;
    EXPECT_EQ(frame->getOriginalSize(), c.source) << c.name;

    // Sprites find frames by name through the cache.
    Sprite* s = Sprite::createWithSpriteFrameName(c.name);
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(s->getContentSize(), c.source) << c.name;
    // Takes the nearest texel: at ten times the size, smoothing would blend neighbouring quadrants
    // and the magenta around the frame into the colours.
    s->getTexture()->setAliasTexParameters();
    s->setPosition(300, 400);
    s->setScale(10);
    scene->addChild(s);
    Image* img = app.screenPixels();
    ASSERT_NE(img, nullptr);
    struct Probe {
      float x, y;
      Color4B want;
      const char* where;
    } probes[] = {{-c.dx, c.dy, c.tl, "top-left"},
                  {c.dx, c.dy, c.tr, "top-right"},
                  {-c.dx, -c.dy, c.bl, "bottom-left"},
                  {c.dx, -c.dy, c.br, "bottom-right"}};
    for (const Probe& p : probes) {
      Color4B got = pixel(img, static_cast<int>(300 + p.x), static_cast<int>(400 + p.y));
      EXPECT_TRUE(colorsClose(got, p.want)) << c.name << " " << p.where << ": got " << str(got) << " want " << str(p.want);
    }
    s->removeFromParent();
  }
}

TEST_F(SpriteFrameCacheTest, AFileLoadsOnceAndItsSheetComesFromTheMetadataTheCallerOrItsName) {
  ASSERT_TRUE(cache->addSpriteFramesWithFile("sub/atlas.plist"));
  SpriteFrame* first = cache->getSpriteFrameByName("plain.png");
  ASSERT_TRUE(cache->addSpriteFramesWithFile("sub/atlas.plist"));
  EXPECT_EQ(cache->getSpriteFrameByName("plain.png"), first) << "a second load keeps the frames";

  // The sheet named by the caller wins over the metadata.
  writePicture(dir + "other.png", 16, 8, std::vector<Color4B>(16 * 8, kBlue));
  writeText(dir + "sub/given.plist", atlasPlist(frameEntry("given.png", "{{0,0},{2,2}}", "{0,0}", false, "{2,2}"),
                                                "sheet.png"));
  // other.png lies in the search folder and not beside the plist, so the caller's name is looked
  // up by itself. addImage gives the cached texture for a known file, so equal pointers mean the
  // same sheet.
  ASSERT_TRUE(cache->addSpriteFramesWithFile("sub/given.plist", "other.png"));
  EXPECT_EQ(cache->getSpriteFrameByName("given.png")->getTexture(), TextureCache::getInstance()->addImage("other.png"));

  // Without textureFileName the sheet is the plist's name with .png.
  writePicture(dir + "sub/bare.png", 4, 4, std::vector<Color4B>(16, kGreen));
  writeText(dir + "sub/bare.plist", atlasPlist(frameEntry("bare.png", "{{0,0},{4,4}}", "{0,0}", false, "{4,4}"), ""));
  ASSERT_TRUE(cache->addSpriteFramesWithFile("sub/bare.plist"));
  EXPECT_EQ(cache->getSpriteFrameByName("bare.png")->getTexture(),
            TextureCache::getInstance()->addImage("sub/bare.png"));

  // Frames added by hand sit beside the atlas frames.
  SpriteFrame* own = SpriteFrame::createWithTexture(first->getTexture(), Rect(0, 0, 1, 1));
  cache->addSpriteFrame(own, "own.png");
  EXPECT_EQ(cache->getSpriteFrameByName("own.png"), own);
  EXPECT_EQ(cache->getSpriteFrameCount(), 6u);
}

TEST_F(SpriteFrameCacheTest, MissingOrBrokenFilesWriteOneLineAndAddNothing) {
  writeText(dir + "sub/nosheet.plist", atlasPlist(kFrames, "gone.png"));
  writeText(dir + "sub/noframes.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>metadata</key><dict/></dict></plist>");
  writeText(dir + "sub/outside.plist",
            atlasPlist(frameEntry("out.png", "{{14,0},{4,4}}", "{0,0}", false, "{4,4}") +
                           frameEntry("in.png", "{{0,0},{4,4}}", "{0,0}", false, "{4,4}"),
                       "sheet.png"));
  // out.png starts at x 14 and is 4 wide, so it would end at 18 on a sheet 16 wide. Only that
  // frame is left out: in.png stays, and the file counts as loaded.
  struct Case {
    const char* plist;
    const char* line;
    bool loads;
    size_t frames;
  } cases[] = {
      {"sub/nothere.plist", "missing file: sub/nothere.plist", false, 0},
      {"sub/nosheet.plist", "missing file: sub/gone.png", false, 0},
      {"sub/noframes.plist", "malformed atlas: sub/noframes.plist (no frames)", false, 0},
      {"sub/outside.plist", "atlas sub/outside.plist: frame out.png has no usable rectangle", true, 1},
  };
  for (const Case& c : cases) {
    cache->removeSpriteFrames();
    app.log().clear();
    EXPECT_EQ(cache->addSpriteFramesWithFile(c.plist), c.loads) << c.plist;
    EXPECT_EQ(app.log().count(c.line), 1) << c.plist;
    EXPECT_EQ(app.log().lines().size(), 1u) << c.plist;
    EXPECT_EQ(cache->getSpriteFrameCount(), c.frames) << c.plist;
    EXPECT_EQ(cache->isSpriteFramesWithFileLoaded(c.plist), c.loads) << c.plist;
  }
  app.log().clear();
  EXPECT_EQ(cache->getSpriteFrameByName("nothere.png"), nullptr);
  EXPECT_EQ(cache->findSpriteFrameByName("nothere.png"), nullptr);
  EXPECT_EQ(Sprite::createWithSpriteFrameName("nothere.png"), nullptr);
  EXPECT_EQ(app.log().count("sprite frame not found: nothere.png"), 2) << "the quiet lookup writes nothing";
}

TEST_F(SpriteFrameCacheTest, FramesGoByNameFileTextureOrWhenUnused) {
  writePicture(dir + "other.png", 4, 4, std::vector<Color4B>(16, kBlue));
  writeText(dir + "other.plist",
            atlasPlist(frameEntry("blue.png", "{{0,0},{4,4}}", "{0,0}", false, "{4,4}"), "other.png"));
  // Brings the cache back to 3 + 1 frames before each way of removal. ASSERT lines need a function
  // without a return value, and a failing one leaves only this lambda.
  auto loadBoth = [&] {
    cache->removeSpriteFrames();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sub/atlas.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("other.plist"));
    ASSERT_EQ(cache->getSpriteFrameCount(), 4u);
  };
  auto has = [&](const char* name) { return cache->findSpriteFrameByName(name) != nullptr; };

  loadBoth();
  cache->removeSpriteFrameByName("plain.png");
  EXPECT_FALSE(has("plain.png"));
  EXPECT_TRUE(has("turned.png"));
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("sub/atlas.plist")) << "a file that lost a frame loads again";
  // Losing one frame took the loaded mark off the file. With the mark still on, this load would do
  // nothing and plain.png would stay away.
  ASSERT_TRUE(cache->addSpriteFramesWithFile("sub/atlas.plist"));
  EXPECT_TRUE(has("plain.png"));

  loadBoth();
  cache->removeSpriteFramesFromFile("sub/atlas.plist");
  EXPECT_EQ(cache->getSpriteFrameCount(), 1u);
  EXPECT_TRUE(has("blue.png"));
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("sub/atlas.plist"));
  EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("other.plist"));

  loadBoth();
  cache->removeSpriteFramesFromTexture(cache->getSpriteFrameByName("blue.png")->getTexture());
  EXPECT_EQ(cache->getSpriteFrameCount(), 3u);
  EXPECT_FALSE(has("blue.png"));

  loadBoth();
  // A reference from outside the cache is what counts as use. showing keeps its sprite alive past
  // the tick, so even a live sprite is seen not to save trimmed.png, and turned.png is the one
  // frame left.
  RefPtr<SpriteFrame> held(cache->getSpriteFrameByName("turned.png"));
  RefPtr<Sprite> showing(Sprite::createWithSpriteFrameName("trimmed.png"));  // a sprite copies, it does not hold
  ASSERT_NE(showing, nullptr);
  app.tick();  // new frames are held by the autorelease pool until the frame ends
  cache->removeUnusedSpriteFrames();
  EXPECT_EQ(cache->getSpriteFrameCount(), 1u);
  EXPECT_TRUE(has("turned.png"));
}
