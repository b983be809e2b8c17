/*
 * Saves numbered images to disk and checks that the frame lookup and the animate action use them
 * in the right order. Image i is i pixels wide, so a list of widths tells which files were loaded
 * and in what sequence. The series folder becomes a search path, which lets the tests use short
 * names such as "a/b1.png". Each test empties the search paths at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestApp.h"
#include "app/AnimationHelp.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using testing_support::TestApp;

namespace {
// Writes a/b1 .. a/b3 (png and jpg), each a different width so frames can be told apart.
std::string writeSeries() {
  std::string dir = std::filesystem::absolute(TestApp::outputDir() + "anim-series/").string();
  FileUtils::getInstance()->createDirectory(dir + "a");
  for (int i = 1; i <= 3; ++i) {
    // Width i times 4 rows times 4 bytes per pixel: image 3 takes 48 bytes.
    std::vector<unsigned char> px(static_cast<size_t>(i) * 4 * 4, 200);
    auto* img = new Image();
    img->initWithRawData(px.data(), px.size(), i, 4, 8);
    img->saveToFile(dir + "a/b" + std::to_string(i) + ".png", false);
    img->saveToFile(dir + "a/b" + std::to_string(i) + ".jpg", true);
    img->release();
  }
  FileUtils::getInstance()->addSearchPath(dir, true);
  return dir;
}

std::vector<int> widths(const std::vector<SpriteFrame*>& frames) {
  std::vector<int> w;
  for (auto* f : frames) w.push_back(static_cast<int>(f->getRect().size.width));
  return w;
}
}  // namespace

TEST(FrameSeries, OrderAndNames) {
  TestApp app;
  writeSeries();
  EXPECT_EQ(widths(AnimationHelp::getAnimFrames("a/b", 1, 3, true)), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(widths(AnimationHelp::getAnimFrames("a/b", 3, 1, true)), (std::vector<int>{3, 2, 1}));
  // Equal bounds give the same frame twice, not a list of one.
  EXPECT_EQ(widths(AnimationHelp::getAnimFrames("a/b", 2, 2, true)), (std::vector<int>{2, 2}));
  EXPECT_EQ(AnimationHelp::frameName("a/b", 3, false), "a/b3.jpg");
  EXPECT_EQ(widths(AnimationHelp::getAnimFrames("a/b", 1, 2, false)), (std::vector<int>{1, 2}));
  // Names are bounded to 49 characters.
  EXPECT_EQ(AnimationHelp::frameName(std::string(80, 'x'), 1, true).size(), 49u);
  FileUtils::getInstance()->setSearchPaths({});
}

TEST(FrameSeries, AnimatePlaysTheFramesInTurnAndRestores) {
  TestApp app;
  writeSeries();
  Scene* scene = Scene::create();
  Sprite* sprite = Sprite::create("a/b1.png");
  ASSERT_NE(sprite, nullptr);
  scene->addChild(sprite);
  app.director()->runWithScene(scene);
  app.tick();
  sprite->runAction(AnimationHelp::createAnimate("a/b", 3, 1, true, true, 0.1f, 1));
  std::vector<int> seen;
  for (int i = 0; i < 24; ++i) {
    app.tick();
    int w = static_cast<int>(sprite->getTextureRect().size.width);
    // Only a change of width is recorded, so the result does not depend on how many ticks a frame
    // stays up. Widths 3, 3, 2, 2, 1 become 3, 2, 1.
    if (seen.empty() || seen.back() != w) seen.push_back(w);
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));
  app.tickSeconds(0.2f);
  EXPECT_EQ(static_cast<int>(sprite->getTextureRect().size.width), 1) << "the original frame is back";
  FileUtils::getInstance()->setSearchPaths({});
}
