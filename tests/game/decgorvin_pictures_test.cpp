// The pictures the Japanese decoration saves for each snack of a batch, read
// back from disk; the earlier snacks shown from them; a second batch that
// shows its own snacks, not those of the first; and the batch count after a
// batch that was left half-way.

#include <gtest/gtest.h>

#include <filesystem>
#include <typeinfo>

#include "PictureHelpers.h"
#include "decgorvin_player.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "scenes/ChoosePackageScene.h"
#include "scenes/HomeScene.h"
#include "scenes/MixFlourScene.h"
#include "ui/Dialog.h"
#include "v2.0/ScribbleSauce.h"

using namespace engine;
using namespace decgorvin_testing;

namespace {
constexpr int kSnackW = 440, kSnackH = 200;

Image* readBack(const std::string& path) {
  auto* image = new Image();
  if (!image->initWithImageFile(path)) {
    image->release();
    return nullptr;
  }
  return image;
}

// Pixel of an image read from a file: column, row from the top.
Color4B pixel(const Image* image, int x, int row) {
  const unsigned char* p = image->getData() + (static_cast<size_t>(row) * image->getWidth() + x) * 4;
  return Color4B(p[0], p[1], p[2], p[3]);
}

int opaquePixels(const Image* image) {
  int n = 0;
  for (size_t i = 3; i < image->getDataLen(); i += 4) n += image->getData()[i] > 0;
  return n;
}

// The colour a sprite shows in its middle, drawn into a texture of its own.
Color4B middleOf(Sprite* sprite) {
  const Size size = sprite->getContentSize();
  RenderTexture* rt = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
  const Vec2 place = sprite->getPosition();
  sprite->setPosition(size.width / 2, size.height / 2);
  rt->begin();
  sprite->visit();
  rt->end();
  sprite->setPosition(place);
  Image* image = rt->newImage(true);
  const Color4B c = pixel(image, image->getWidth() / 2, image->getHeight() / 2);
  image->release();
  return c;
}

// The dressed snack pictures the earlier-snacks holder shows (each laid over its plain snack).
std::vector<Sprite*> earlierSnacks(DecGorvinScene* scene) {
  std::vector<Sprite*> dressed;
  for (Node* n : scene->contentLayer->getChildren()) {
    if (typeid(*n) != typeid(Node)) continue;  // the holder is a plain node
    for (size_t i = 1; i < n->getChildren().size(); i += 2) dressed.push_back(dynamic_cast<Sprite*>(n->getChildren()[i]));
  }
  return dressed;
}
}  // namespace

TEST(DecGorvinPictures, TheSavedPictureHoldsTheToppingsUprightAtTheSnacksSize) {
  TestApp app;
  DecGorvinScene* scene = startScene(app, 1);
  ASSERT_NE(scene, nullptr);
  app.tickSeconds(kArrival);
  ScribbleSauce* sauce = scene->saucePainter;
  // Two stamps straight from the bottle's nozzle: one in the snack's upper
  // half, one on its transparent corner, which the clip must keep out.
  const Vec2 corner = scene->snack->getPosition() - Vec2(kSnackW / 2.0f - 4, kSnackH / 2.0f - 4);
  Vec2 upper = scene->snack->getPosition() + Vec2(0, 50);
  Vec2 outside = corner;
  sauce->paint(upper);
  sauce->paint(outside);
  skipEveryTopping(app, scene);
  ASSERT_EQ(DecGorvinScene::ms_nSausageCount, 2);

  const std::string path = FileUtils::getInstance()->getWritablePath() + "gorvin2.png";
  EXPECT_EQ(DecGorvinScene::savedSnackPath(2), path);
  Image* saved = readBack(path);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->getWidth(), kSnackW);
  EXPECT_EQ(saved->getHeight(), kSnackH);
  ASSERT_TRUE(saved->hasAlpha());
  // Upright: the stamp 50 above the centre is in the upper half of the file.
  EXPECT_EQ(pixel(saved, kSnackW / 2, kSnackH / 2 - 50).a, 255);
  EXPECT_EQ(pixel(saved, kSnackW / 2, kSnackH / 2 + 50).a, 0);
  EXPECT_EQ(pixel(saved, 4, kSnackH - 4).a, 0) << "sauce beside the snack is not in the picture";
  const Color4B blank = pixel(saved, kSnackW - 60, kSnackH / 2 + 40);
  EXPECT_EQ(blank.a, 0);
  EXPECT_LT(opaquePixels(saved), 2000) << "only the one stamp: no snack picture in the file";
  saved->release();
}

TEST(DecGorvinPictures, ASnackWithEveryToppingSkippedIsFullyTransparent) {
  TestApp app;
  DecGorvinScene* scene = startScene(app, 1);
  ASSERT_NE(scene, nullptr);
  skipEveryTopping(app, scene);
  Image* saved = readBack(DecGorvinScene::savedSnackPath(2));
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->getWidth(), kSnackW);
  EXPECT_EQ(saved->getHeight(), kSnackH);
  EXPECT_EQ(opaquePixels(saved), 0);
  // Without a topping the picture holds its clear colour: white colour
  // channels with alpha 0.
  int notClear = 0;
  for (int row = 0; row < saved->getHeight(); ++row)
    for (int x = 0; x < saved->getWidth(); ++x) notClear += pixel(saved, x, row) != Color4B(255, 255, 255, 0);
  EXPECT_EQ(notClear, 0);
  saved->release();
}

TEST(DecGorvinPictures, AFullyDressedSnackIsSavedAsNumberOne) {
  TestApp app;
  DecGorvinScene* scene = startScene(app, 0);
  ASSERT_NE(scene, nullptr);
  std::filesystem::remove(DecGorvinScene::savedSnackPath(1));
  dressWholeSnack(app, scene);
  ASSERT_EQ(DecGorvinScene::ms_nSausageCount, 1);
  Image* saved = readBack(DecGorvinScene::savedSnackPath(1));
  ASSERT_NE(saved, nullptr);
  EXPECT_GT(opaquePixels(saved), 8000) << "sauce, mayonnaise, seaweed and ginger";
  EXPECT_EQ(pixel(saved, 1, 1).a, 0) << "the corner beside the snack stays clear";
  saved->release();
}

TEST(DecGorvinPictures, ASecondBatchShowsItsOwnSnacks) {
  TestApp app;
  using testing_support::writePicture;
  const std::string first = DecGorvinScene::savedSnackPath(1);
  // Batch one left a red snack 1, and something showed it (the cache keeps it).
  writePicture(first, kSnackW, kSnackH, Color4B(255, 0, 0, 255));
  Sprite* old = DecGorvinScene::loadSavedSnack(1);
  ASSERT_NE(old, nullptr);
  EXPECT_TRUE(testing_support::colorsClose(middleOf(old), Color4B(255, 0, 0, 255)));
  // Batch two writes a blue snack 1 under the same name.
  writePicture(first, kSnackW, kSnackH, Color4B(0, 0, 255, 255));
  Sprite* plain = Sprite::create(first);
  EXPECT_TRUE(testing_support::colorsClose(middleOf(plain), Color4B(255, 0, 0, 255)))
      << "a plain load still finds batch one's texture";
  Sprite* fresh = DecGorvinScene::loadSavedSnack(1);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(testing_support::colorsClose(middleOf(fresh), Color4B(0, 0, 255, 255)));

  // The second snack of batch two shows the blue snack 1 beside it.
  writePicture(first, kSnackW, kSnackH, Color4B(0, 160, 0, 255));
  DecGorvinScene* scene = startScene(app, 1);
  ASSERT_NE(scene, nullptr);
  skipEveryTopping(app, scene);
  app.tickSeconds(1.1f);
  const auto shownSnacks = earlierSnacks(scene);
  ASSERT_EQ(shownSnacks.size(), 1u);
  ASSERT_NE(shownSnacks[0], nullptr);
  EXPECT_TRUE(testing_support::colorsClose(middleOf(shownSnacks[0]), Color4B(0, 160, 0, 255)))
      << "the picture as last written";
  EXPECT_EQ(worldOf(shownSnacks[0]), scene->snack->getPosition() + Vec2(0, 100)) << "snack 1 stands above";
}

TEST(DecGorvinPictures, AThirdSnackShowsBothEarlierOnes) {
  TestApp app;
  using testing_support::writePicture;
  writePicture(DecGorvinScene::savedSnackPath(1), kSnackW, kSnackH, Color4B(255, 0, 0, 255));
  writePicture(DecGorvinScene::savedSnackPath(2), kSnackW, kSnackH, Color4B(0, 0, 255, 255));
  DecGorvinScene* scene = startScene(app, 2);
  ASSERT_NE(scene, nullptr);
  const Vec2 place = scene->snack->getPosition();
  skipEveryTopping(app, scene);
  app.tickSeconds(1.1f);
  const auto shownSnacks = earlierSnacks(scene);
  ASSERT_EQ(shownSnacks.size(), 2u);
  EXPECT_EQ(worldOf(shownSnacks[0]), place + Vec2(0, 100));
  EXPECT_EQ(worldOf(shownSnacks[1]), place) << "snack 2 at the current snack's old place";
  EXPECT_TRUE(testing_support::colorsClose(middleOf(shownSnacks[1]), Color4B(0, 0, 255, 255)));
  EXPECT_EQ(scene->snack->getPosition(), place - Vec2(0, 100));
}

TEST(DecGorvinPictures, ABatchLeftHalfWayDoesNotShortenTheNextOne) {
  TestApp app;
  DecGorvinScene* scene = startScene(app, 2);
  ASSERT_NE(scene, nullptr);
  // Two snacks done, then the player leaves through the back key.
  app.tickSeconds(kArrival);
  app.back();
  auto* dialog = dynamic_cast<Dialog*>(app.director()->getRunningScene()->getChildByTag(Dialog::kDialogTag));
  ASSERT_NE(dialog, nullptr);
  dialog->onConfirm(nullptr);
  app.tickSeconds(1.5f);
  EXPECT_NE(runningLayer<HomeScene>(app), nullptr);
  EXPECT_EQ(DecGorvinScene::ms_nSausageCount, 2) << "leaving does not touch the count";

  // A new Japanese batch begins at the style choice.
  app.director()->replaceScene(ChoosePackageScene::scene());
  app.tickSeconds(2.8f);
  auto* chooser = runningLayer<ChoosePackageScene>(app);
  ASSERT_NE(chooser, nullptr);
  ui::Button* japanese = nullptr;
  for (Node* n : chooser->uiLayer->getChildren())
    for (Node* child : n->getChildren())
      if (auto* b = dynamic_cast<ui::Button*>(child); b && b->getTag() == 1) japanese = b;
  ASSERT_NE(japanese, nullptr);
  const Size size = japanese->getContentSize();
  app.tap(japanese->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
  app.tickSeconds(7.5f);
  EXPECT_NE(runningLayer<MixFlourScene>(app), nullptr);
  EXPECT_EQ(DecGorvinScene::ms_nSausageCount, 0);

  // Its first snack is number 1 again.
  std::filesystem::remove(DecGorvinScene::savedSnackPath(1));
  scene = startScene(app, DecGorvinScene::ms_nSausageCount);
  dressWholeSnack(app, scene);
  EXPECT_EQ(DecGorvinScene::ms_nSausageCount, 1);
  EXPECT_TRUE(std::filesystem::exists(DecGorvinScene::savedSnackPath(1)));
}
