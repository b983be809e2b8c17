// The decoration sticker with real touches at 1/60 s: its frame hiding and
// coming back, moving within a limit, scaling and turning by the handle, the
// close button, and the screenshot notification with good and bad payloads.

#include <gtest/gtest.h>

#include "TestApp.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/base/RefString.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "ui/FillMaterialModel.h"

using namespace engine;
using testing_support::TestApp;

namespace {

const char* const kItem = "content/category/cheese/1.png";
const Vec2 kCentre(320, 480);
// The 310-point frame's corners on screen, around the centre.
const Vec2 kHandle = kCentre + Vec2(155, -155);
const Vec2 kClose = kCentre + Vec2(-155, 155);

struct StickerTest : ::testing::Test {
  TestApp app;
  Scene* scene = nullptr;
  FillMaterialModel* sticker = nullptr;
  RefPtr<FillMaterialModel> held;

  void SetUp() override {
    RWVisibleRect::setupVisibleRect(640, 960);
    visibleSize = app.director()->getVisibleSize();
    scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 250, 235, 255)));
    sticker = FillMaterialModel::create(kItem, false);
    ASSERT_NE(sticker, nullptr);
    held = sticker;
    sticker->setPosition(kCentre);
    scene->addChild(sticker, 5);
    app.director()->runWithScene(scene);
    app.tick();
  }
  bool showsFrame() const {
    return sticker->getTexture() ==
               TextureCache::getInstance()->getTextureForKey("content/common/decorate/public_frame.png") &&
           sticker->getCloseButton()->isVisible() && sticker->getZoomHandle()->isVisible();
  }
  void post(Ref* payload) {
    NotificationCenter::getInstance()->postNotification(FillMaterialModel::kShotScreenEvent, payload);
  }
};

TEST_F(StickerTest, FrameAroundTheItemThenHidden) {
  EXPECT_EQ(sticker->getFrameSide(), 310);
  EXPECT_EQ(sticker->getContentSize(), Size(310, 310));
  EXPECT_EQ(sticker->getCloseButton()->getPosition(), Vec2(0, 310));
  EXPECT_EQ(sticker->getZoomHandle()->getPosition(), Vec2(310, 0));
  EXPECT_EQ(sticker->getItemSprite()->getPosition(), Vec2(155, 155));
  EXPECT_EQ(sticker->getResourceName(), kItem);
  EXPECT_FALSE(sticker->getShotScreen());
  EXPECT_TRUE(showsFrame());
  app.saveScreenshot("sticker.png");
  app.tickSeconds(1.4f);
  EXPECT_TRUE(showsFrame());
  app.tickSeconds(0.2f);
  EXPECT_FALSE(showsFrame());
  EXPECT_FALSE(sticker->isFrameVisible());

  FillMaterialModel* small = FillMaterialModel::create(kItem, true);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->getFrameSide(), 115);
  EXPECT_EQ(small->getZoomHandle()->getPosition(), Vec2(115, 0));
}

TEST_F(StickerTest, TapsToggleTheFrame) {
  // Frame showing: a tap toggles it off, and the release hides it at once.
  app.tap(kCentre);
  EXPECT_FALSE(showsFrame());
  // Hidden: only the item picture answers; a tap on it brings the frame back.
  app.tap(kCentre + Vec2(150, 0));  // inside the frame, outside the item
  EXPECT_FALSE(showsFrame());
  app.touchDown(kCentre);
  EXPECT_TRUE(showsFrame());
  EXPECT_EQ(sticker->getLocalZOrder(), 55);  // raised while touched
  app.touchUp(kCentre);
  EXPECT_EQ(sticker->getLocalZOrder(), 5);
  app.tickSeconds(1.4f);
  EXPECT_TRUE(showsFrame());
  app.tickSeconds(0.2f);
  EXPECT_FALSE(showsFrame());
  // Switched off: touches pass.
  sticker->setEnable(false);
  app.tap(kCentre);
  EXPECT_FALSE(showsFrame());
}

TEST_F(StickerTest, MovesWithinItsLimit) {
  app.drag(kCentre, kCentre + Vec2(-100, 50), 10);
  EXPECT_EQ(sticker->getPosition(), kCentre + Vec2(-100, 50));
  EXPECT_TRUE(sticker->isFrameVisible());  // moved: the frame hides later
  sticker->moveLimit = Rect(200, 400, 200, 200);
  const Vec2 from = sticker->getPosition();
  app.drag(from, from + Vec2(-100, 0), 10);  // x 200, on the edge, is the last allowed step
  EXPECT_EQ(sticker->getPosition(), Vec2(200, 530));
}

TEST_F(StickerTest, HandleScalesAndTurns) {
  // Twice the corner distance: the largest scale, no turn.
  app.drag(kHandle, kCentre + Vec2(310, -310), 10);
  EXPECT_FLOAT_EQ(sticker->getScale(), 1.45f);
  EXPECT_FLOAT_EQ(sticker->getRotation(), 0);
  EXPECT_FLOAT_EQ(sticker->getZoomHandle()->getScale(), 1 / 1.45f);
  EXPECT_FLOAT_EQ(sticker->getCloseButton()->getScale(), 1 / 1.45f);
  EXPECT_EQ(sticker->getTouchMode(), 0);

  // A quarter turn anticlockwise at the corner distance: scale 1, turned -90.
  sticker->setScale(1);
  app.tickSeconds(1.6f);  // the frame hid: a touch first shows it again
  app.tap(kCentre);
  Vec2 handle = kHandle;
  app.drag(handle, kCentre + Vec2(155, 155), 12);
  EXPECT_NEAR(sticker->getRotation(), -90, 0.01);
  EXPECT_NEAR(sticker->getScale(), 1.0f, 0.001);
  // Very close to the centre: the smallest scale.
  sticker->setRotation(0);
  app.drag(kHandle, kCentre + Vec2(20, -20), 10);
  EXPECT_FLOAT_EQ(sticker->getScale(), 0.55f);
  EXPECT_TRUE(app.log().contains("m_ScaleA"));
}

TEST_F(StickerTest, CloseButtonDeletes) {
  int deleted = 0;
  sticker->deleteCallback = [&deleted] { ++deleted; };
  app.tap(kClose);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(sticker->getParent(), nullptr);
}

TEST_F(StickerTest, RemovedCloseButtonDoesNothing) {
  sticker->removeCloseBtn();
  EXPECT_EQ(sticker->getCloseButton()->getOpacity(), 0);
  app.tap(kClose);  // the sticker itself takes it: a tap on the frame
  EXPECT_EQ(sticker->getParent(), scene);
  EXPECT_FALSE(sticker->isFrameVisible());
  // Without its touch listener the sticker ignores touches; enableTouch brings one back.
  sticker->removeTouch();
  app.tap(kCentre);
  EXPECT_FALSE(sticker->isFrameVisible());
  sticker->enableTouch();
  app.touchDown(kCentre);
  EXPECT_TRUE(showsFrame());
  app.touchUp(kCentre);
}

TEST_F(StickerTest, ScreenshotNotification) {
  post(RefString::create("No"));
  EXPECT_TRUE(sticker->getShotScreen());
  app.tick();
  EXPECT_FALSE(showsFrame());  // hidden at every draw
  post(RefString::create("Yes"));
  EXPECT_FALSE(sticker->getShotScreen());
  // Anything but a text changes nothing.
  post(nullptr);
  RefPtr<Image> image(new Image());
  image->release();
  post(image.get());
  post(sticker);
  post(RefString::create("Maybe"));
  EXPECT_FALSE(sticker->getShotScreen());
  EXPECT_TRUE(app.log().contains("ShotScreenEvent without a text payload"));

  // Off stage it counts as a screenshot.
  sticker->removeFromParent();
  EXPECT_TRUE(sticker->getShotScreen());
}

TEST_F(StickerTest, ChangingThePicture) {
  sticker->changeItemTexture("content/category/cheese/6.png");
  EXPECT_EQ(sticker->getResourceName(), "content/category/cheese/6.png");
  EXPECT_EQ(sticker->getItemSprite()->getContentSize(), Size(260, 90));
}

}  // namespace
