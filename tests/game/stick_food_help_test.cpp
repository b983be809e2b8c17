// Skewers and barbecue pieces from item codes: the pictures each code names,
// the pieces lined up along the stick whatever their widths, and the codes
// and pieces that are refused without disturbing the others.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "TestApp.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/StickFoodHelp.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Tests compare this result by pointer, so they hold only while the cache hands out one texture
// object per path.
Texture2D* texture(const std::string& file) { return TextureCache::getInstance()->addImage(file); }

// The pieces stand in tag order, each 8 points after the previous one's box.
void expectLinedUp(Sprite* stick, size_t count) {
  // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
  ASSERT_EQ(stick->getChildrenCount(), count);
  const float middle = stick->getContentSize().height / 2;
  for (size_t i = 0; i < count; ++i) {
    // Tags must run from 0 without a hole, so a refused code may not use one up.
    Node* piece = stick->getChildByTag(static_cast<int>(i));
    ASSERT_NE(piece, nullptr) << "tag " << i;
    // With the left-middle anchor, a piece's position is its left edge on the stick's centre line.
    // The next piece can then start at the previous box's right edge plus the gap, and unequal
    // widths need no correction.
    EXPECT_EQ(piece->getAnchorPoint(), Vec2(0, 0.5f));
    const Vec2 expected = i == 0 ? Vec2(StickFoodHelp::kFirstPieceX, middle)
                                 : Vec2(stick->getChildByTag(static_cast<int>(i - 1))->getBoundingBox().getMaxX() +
                                            StickFoodHelp::kPieceGap,
                                        middle);
    EXPECT_EQ(piece->getPosition(), expected) << "piece " << i;
  }
}

}  // namespace

// The first number picks the folder and the second goes into the file name. Cooked changes only
// the last digit, and not alike everywhere: skewers go from _1 to _3, marinade from _1 to _4,
// sausage from _2 to _3. Categories 2 and 3 exist for skewers only, so barbecue gives an empty
// path. A third number is ignored: "3,1,9" names the same picture as "3,1".
TEST(StickFoodHelp, EachCodeNamesItsPictureAndTheFlagOnlyTheSuffix) {
  TestApp app;
  struct Case {
    const char* code;
    bool cooked;
    const char* skewer;
    const char* bbq;
  } cases[] = {
      {"0,2", false, "content/make/skewer/meat/meat2_1.png", "content/make/bbq/marinade/marinade2_1.png"},
      {"0,2", true, "content/make/skewer/meat/meat2_3.png", "content/make/bbq/marinade/marinade2_4.png"},
      {"1,0", false, "content/make/skewer/vegetable/vegetable0_1.png", "content/make/bbq/sausage/sausage0_2.png"},
      {"1,0", true, "content/make/skewer/vegetable/vegetable0_3.png", "content/make/bbq/sausage/sausage0_3.png"},
      {"2,3", false, "content/make/skewer/seafood/seafood3_1.png", ""},
      {"3,1", true, "content/make/skewer/other/other1_3.png", ""},
      {"3,1,9", false, "content/make/skewer/other/other1_1.png", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StickFoodHelp::skewerPiecePicture(c.code, c.cooked), c.skewer) << c.code;
    EXPECT_EQ(StickFoodHelp::bbqPiecePicture(c.code, c.cooked), c.bbq) << c.code;
  }
}

TEST(StickFoodHelp, BadCodesAreRefusedWithALogLine) {
  TestApp app;
  // These cover categories past 3, a missing or empty field, letters, signs, blanks, trailing
  // characters and a number too big for 32 bits. "1,2," is refused for its empty third field,
  // although a third number would be accepted.
  const char* bad[] = {"4,1", "9,0", "1", "", ",", "a,1", "1,b", "1,-2", "-1,2", "1, 2", "1,2x", "1,,2", "1,2,",
                       "9999999999,1"};
  for (const char* code : bad) {
    // Cleared for each code, so that every refusal has to write its own line.
    app.log().clear();
    EXPECT_EQ(StickFoodHelp::skewerPiecePicture(code, false), "") << code;
    EXPECT_TRUE(app.log().contains("StickFoodHelp: item code \"" + std::string(code) + "\" refused")) << code;
  }
  // Category 2 is seafood for skewers, so the same code would be accepted there.
  EXPECT_EQ(StickFoodHelp::bbqPiecePicture("2,1", false), "") << "barbecue has two categories";
  EXPECT_TRUE(app.log().contains("no category 2"));
}

TEST(StickFoodHelp, PiecesLineUpAlongTheStickWhateverTheirWidths) {
  TestApp app;
  Scene* scene = Scene::create();
  app.director()->runWithScene(scene);

  // No codes still gives a stick, just without children; the barbecue call gives an empty list.
  Sprite* bare = StickFoodHelp::createStick({}, false);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->getTexture(), texture("content/make/skewer/stick.png"));
  EXPECT_EQ(bare->getChildrenCount(), 0u);
  EXPECT_TRUE(StickFoodHelp::createBBQMeat({}, true).empty());

  const std::vector<std::string> codes{"0,0", "1,1", "2,0", "3,2", "0,3"};
  Sprite* raw = StickFoodHelp::createStick(codes, false);
  Sprite* grilled = StickFoodHelp::createStick(codes, true);
  expectLinedUp(raw, codes.size());
  expectLinedUp(grilled, codes.size());
  // Guards the test itself: if the first two pieces were equally wide, the line-up check would say
  // little about widths.
  EXPECT_NE(raw->getChildByTag(0)->getContentSize().width, raw->getChildByTag(1)->getContentSize().width);
  // All five codes are good here, so tag i belongs to codes[i]. With refused codes in the list the
  // two would drift apart.
  for (size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(dynamic_cast<Sprite*>(raw->getChildByTag(static_cast<int>(i)))->getTexture(),
              texture(StickFoodHelp::skewerPiecePicture(codes[i], false)));
    EXPECT_EQ(dynamic_cast<Sprite*>(grilled->getChildByTag(static_cast<int>(i)))->getTexture(),
              texture(StickFoodHelp::skewerPiecePicture(codes[i], true)));
  }

  std::vector<Sprite*> bbq = StickFoodHelp::createBBQMeat({"0,1", "1,2", "1,0", "0,3"}, true);
  ASSERT_EQ(bbq.size(), 4u);
  EXPECT_EQ(bbq[0]->getTexture(), texture("content/make/bbq/marinade/marinade1_4.png"));
  EXPECT_EQ(bbq[1]->getTexture(), texture("content/make/bbq/sausage/sausage2_3.png"));
  // Barbecue pieces come back loose, in code order; the caller has to place them and add them to a
  // parent.
  for (Sprite* piece : bbq) EXPECT_EQ(piece->getParent(), nullptr);

  raw->setPosition(320, 760);
  grilled->setPosition(320, 560);
  scene->addChild(raw);
  scene->addChild(grilled);
  // The four pieces stand at x 95, 245, 395 and 545.
  for (size_t i = 0; i < bbq.size(); ++i) {
    bbq[i]->setPosition(95 + 150 * static_cast<float>(i), 300);
    scene->addChild(bbq[i]);
  }
  for (size_t i = 0; i < bbq.size(); ++i) {
    // Even places get marinade and odd ones sausage. front() needs a non-empty list, so both codes
    // must have a picture.
    Sprite* rawPiece = StickFoodHelp::createBBQMeat({i % 2 ? "1,0" : "0,0"}, false).front();
    rawPiece->setPosition(95 + 150 * static_cast<float>(i), 150);
    scene->addChild(rawPiece);
  }
  app.tick();
  app.saveScreenshot("skewers.png");
}

// Of the six codes, "7,1" has no category, "0,7" no picture and "x" no second field. The other
// three must close up as if these had never been listed.
TEST(StickFoodHelp, RefusedCodesAndMissingPiecesLeaveNoGap) {
  TestApp app;
  game_testing::allowMissingAssets();
  // "0,7" is a well-formed code whose picture does not exist.
  Sprite* stick = StickFoodHelp::createStick({"0,1", "7,1", "0,7", "x", "1,2", "2,2"}, false);
  expectLinedUp(stick, 3);
  // Tag 1 holds "1,2", the fifth code: tags count the pieces placed, not the codes given.
  EXPECT_EQ(dynamic_cast<Sprite*>(stick->getChildByTag(1))->getTexture(),
            texture("content/make/skewer/vegetable/vegetable2_1.png"));
  EXPECT_TRUE(app.log().contains("missing file: "));

  // Even when every code fails, the result is a bare stick and not null.
  Sprite* onlyBad = StickFoodHelp::createStick({"0,7", "5,5"}, true);
  EXPECT_EQ(onlyBad->getChildrenCount(), 0u);
  // Only "1,1" survives: barbecue has no category 3, "0,9" is well formed but yields no piece, and
  // "1" lacks its second field.
  std::vector<Sprite*> bbq = StickFoodHelp::createBBQMeat({"3,1", "0,9", "1,1", "1"}, false);
  ASSERT_EQ(bbq.size(), 1u);
  EXPECT_EQ(bbq[0]->getTexture(), texture("content/make/bbq/sausage/sausage1_2.png"));
}
