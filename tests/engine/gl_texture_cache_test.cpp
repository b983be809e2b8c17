/*
 * Checks how the texture cache finds, shares and drops textures, on a headless GL screen. The
 * fixture empties the shared cache and writes two 3 x 2 pictures into a scratch directory on the
 * search path, so a test starts at zero textures and loads real files. The tests then compare
 * pointers, texture counts and log lines, and read pixels back where the content matters. Pointers
 * from the cache are borrowed: a texture lives on while the cache, a RefPtr or a queued draw holds
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "LogCapture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

using namespace engine;
using testing_support::LogCapture;

namespace {

class TextureCacheTest : public testing_support::HeadlessGLTest {
 protected:
  void SetUp() override {
    HeadlessGLTest::SetUp();
    cache = TextureCache::getInstance();
    cache->removeAllTextures();
    dir = testing_support::scratchDir("texture-cache");
    // The search paths belong to a process-wide singleton. The whole list is kept here and put
    // back in TearDown, or later tests would still find a.png in this directory.
    savedPaths = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->addSearchPath(dir, true);
    writePicture("a.png", Color4B::RED);
    writePicture("b.png", Color4B::GREEN);
  }
  void TearDown() override {
    FileUtils::getInstance()->setSearchPaths(savedPaths);
    cache->removeAllTextures();
    HeadlessGLTest::TearDown();
  }
  // Six pixels make a 3 x 2 picture of 24 bytes at 8 bits per channel. Passing &px[0].r relies on
  // Color4B being four adjacent bytes in RGBA order.
  void writePicture(const std::string& name, Color4B c) {
    std::vector<Color4B> px(6, c);
    Image image;
    ASSERT_TRUE(image.initWithRawData(&px[0].r, px.size() * 4, 3, 2, 8));
    ASSERT_TRUE(image.saveToFile(dir + name, false));
  }

  TextureCache* cache = nullptr;
  std::string dir;
  std::vector<std::string> savedPaths;
};

}  // namespace

TEST_F(TextureCacheTest, FilesAreCachedByFullPath) {
  Texture2D* byName = cache->addImage("a.png");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->getPixelsWide(), 3);
  EXPECT_EQ(cache->addImage("a.png"), byName);
  EXPECT_EQ(cache->addImage(dir + "a.png"), byName);
  EXPECT_EQ(cache->getTextureForKey("a.png"), byName);
  EXPECT_EQ(cache->getTextureForKey(dir + "a.png"), byName);
  EXPECT_EQ(cache->getTextureCount(), 1u);
  EXPECT_EQ(byName->getReferenceCount(), 1u) << "the cache holds the only reference";

  Texture2D* b = cache->addImage("b.png");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, byName);
  std::string info = cache->getCachedTextureInfo();
  EXPECT_NE(info.find(dir + "a.png"), std::string::npos);
  EXPECT_NE(info.find("2 textures"), std::string::npos);

  // The bare name finds the entry that was stored under the full path. The cache held the one
  // reference, so byName dangles from here on.
  cache->removeTextureForKey("a.png");
  EXPECT_EQ(cache->getTextureForKey("a.png"), nullptr);
  cache->removeTexture(b);
  EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, MissingFilesWriteOneLineAndCacheNothing) {
  struct Case {
    std::string name;
  } cases[] = {{"nope.png"}, {"folder/nope.jpg"}, {""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A capture per pass, so lines() holds this name's output alone.
    LogCapture logs;
    EXPECT_EQ(cache->addImage(c.name), nullptr);
    EXPECT_EQ(logs.lines(), std::vector<std::string>{"missing file: " + c.name});
  }
  // A file that is there but no picture: logged, not a missing file.
  ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("text", dir + "c.png"));
  LogCapture logs;
  EXPECT_EQ(cache->addImage("c.png"), nullptr);
  EXPECT_EQ(logs.count("missing file"), 0);
  EXPECT_GE(logs.lines().size(), 1u);
  EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesSomebodyHolds) {
  RefPtr<Texture2D> held = cache->addImage("a.png");
  Texture2D* queued = cache->addImage("b.png");
  Image image;
  std::vector<Color4B> px(4, Color4B::BLUE);
  ASSERT_TRUE(image.initWithRawData(&px[0].r, 16, 2, 2, 8));
  ASSERT_NE(cache->addImage(&image, "blue"), nullptr);
  ASSERT_EQ(cache->getTextureCount(), 3u);

  // A draw waiting in the renderer holds its texture too.
  Renderer::getInstance()->drawQuad(testing_support::makeQuad(Rect(0, 0, 10, 10), Color4B::WHITE), Mat4::IDENTITY,
                                    queued, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
  // Three kinds of owner at this point: a.png has a RefPtr, b.png has a queued draw, and blue has
  // the cache alone, so blue is the one to go.
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->getTextureForKey("a.png"), held.get());
  EXPECT_EQ(cache->getTextureForKey("b.png"), queued);
  EXPECT_EQ(cache->getTextureForKey("blue"), nullptr);

  // Flushing runs the queued draw and drops its hold on b.png, which makes the next purge remove
  // it.
  Renderer::getInstance()->flush();
  EXPECT_TRUE(near(pixelAt(5, 5), Color4B(0, 255, 0, 255), 0));
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);
  EXPECT_EQ(cache->getTextureForKey("a.png"), held.get());
  held.reset();
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, ImagesInMemoryAreCachedByKey) {
  std::vector<Color4B> red(4, Color4B::RED), green(4, Color4B::GREEN);
  Image first, second;
  ASSERT_TRUE(first.initWithRawData(&red[0].r, 16, 2, 2, 8));
  ASSERT_TRUE(second.initWithRawData(&green[0].r, 16, 2, 2, 8));
  Texture2D* t = cache->addImage(&first, "snack");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(cache->addImage(&second, "snack"), t) << "an existing key is returned as it is";
  Renderer::getInstance()->drawQuad(testing_support::makeQuad(Rect(0, 0, 10, 10), Color4B::WHITE), Mat4::IDENTITY, t,
                                    nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
  // Red on screen shows that the second image did not overwrite the pixels; the matching pointer
  // alone would not prove it.
  EXPECT_TRUE(near(pixelAt(5, 5), Color4B(255, 0, 0, 255), 0));
  LogCapture logs;
  EXPECT_EQ(cache->addImage(nullptr, "other"), nullptr);
  EXPECT_EQ(logs.lines().size(), 1u);
}
