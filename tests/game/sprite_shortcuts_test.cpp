// Every picture of the game draws the same with its blank margins left out
// (and without blending where it is opaque) as drawn plainly: read back and
// compared byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TestApp.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

std::vector<std::string> gamePictures() {
  std::vector<std::string> found;
#ifdef SNACK_ASSET_ROOT
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SNACK_ASSET_ROOT)) {
    const auto extension = entry.path().extension();
    if (entry.is_regular_file() && (extension == ".png" || extension == ".jpg")) found.push_back(entry.path().string());
  }
#endif
  std::sort(found.begin(), found.end());
  return found;
}

// A backdrop with something in every pixel, so a blank fragment that changed
// the target would show.
Node* backdrop() {
  auto* layer = LayerColor::create(Color4B(40, 90, 150, 255));
  auto* band = LayerColor::create(Color4B(230, 200, 20, 160), 640, 300);
  band->setPosition(0, 330);
  layer->addChild(band);
  return layer;
}

}  // namespace

TEST(GamePictures, DrawTheSameWithTheirBlankMarginsLeftOutAndOpaqueOnesUnblended) {
  testing_support::TestApp app;
  const std::vector<std::string> pictures = gamePictures();
  ASSERT_GT(pictures.size(), 100u);
  constexpr size_t kPerFrame = 24;
  size_t trimmedPictures = 0;
  double wholeTexels = 0, keptTexels = 0;
  Renderer* renderer = Renderer::getInstance();
  for (size_t first = 0; first < pictures.size(); first += kPerFrame) {
    Scene* scene = Scene::create();
    scene->addChild(backdrop());
    std::vector<Sprite*> sprites;
    for (size_t i = first; i < std::min(pictures.size(), first + kPerFrame); ++i) {
      Sprite* s = Sprite::create(pictures[i]);
      ASSERT_NE(s, nullptr) << pictures[i];
      // Whole and half pixels, at the scales that keep coordinates exact.
      s->setPosition(60.0f + static_cast<float>(i * 97 % 520) + static_cast<float>(i % 2) * 0.5f,
                     80.0f + static_cast<float>(i * 151 % 800));
      s->setScale(i % 3 == 0 ? 0.5f : 1.0f);
      scene->addChild(s);
      sprites.push_back(s);
      if (const Rect* visible = s->getTexture()->getVisibleRect()) {
        ++trimmedPictures;
        wholeTexels += static_cast<double>(s->getTexture()->getPixelsWide()) * s->getTexture()->getPixelsHigh();
        keptTexels += static_cast<double>(visible->size.width) * visible->size.height;
      }
    }
    if (app.director()->getRunningScene())
      app.director()->replaceScene(scene);
    else
      app.director()->runWithScene(scene);
    app.tick();
    ASSERT_EQ(app.director()->getRunningScene(), scene);
    const std::vector<uint8_t> trimmed = app.screenBytes();
    renderer->setPlainSprites(true);
    const std::vector<uint8_t> whole = app.screenBytes();
    renderer->setPlainSprites(false);
    ASSERT_FALSE(trimmed.empty());
    if (trimmed != whole) {
      app.saveScreenshot("trimmed-pictures-" + std::to_string(first) + ".png");
      std::string names;
      for (size_t i = first; i < std::min(pictures.size(), first + kPerFrame); ++i) names += " " + pictures[i];
      ADD_FAILURE() << "pictures drew differently from plain sprites:" << names;
    }
    TextureCache::getInstance()->removeUnusedTextures();
  }
  // Most of the game's pictures have blank margins worth leaving out.
  EXPECT_GT(trimmedPictures, pictures.size() / 4);
  std::printf("%zu of %zu pictures trimmed, keeping %.0f%% of their texels\n", trimmedPictures, pictures.size(),
              wholeTexels > 0 ? 100 * keptTexels / wholeTexels : 100.0);
}
