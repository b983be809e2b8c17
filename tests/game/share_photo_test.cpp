// The photo of the share scene: the permission paths (granted, refused, an
// answer after the scene has gone), the picture it takes (the food, no
// buttons), and the album: names, the folder's mode, two photos in a second.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "ColorBox.h"
#include "PictureHelpers.h"
#include "TestApp.h"
#include "app/GameDataManager.h"
#include "app/GameDefines.h"
#include "app/PhotoAlbum.h"
#include "app/RWVisibleRect.h"
#include "bridges/RuntimePermissionManager.h"
#include "engine/scene/Label.h"
#include <fstream>
#include "engine/platform/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scale9Sprite.h"
#include "scenes/ChoosePackageScene.h"
#include "scenes/DecorateManager.h"
#include "scenes/ShareScene.h"
#include "ui/Dialog.h"
#include "ui/GameUILayoutLayer.h"

using namespace engine;
using testing_support::ColorBox;
using testing_support::TestApp;
namespace fs = std::filesystem;

namespace {
const Color4B kBun(220, 160, 60, 255);

// Looks only at the direct children of the running scene and gives null when none is a share
// scene, so callers assert before use.
ShareScene* runningShare(TestApp& app) {
  for (Node* c : app.director()->getRunningScene()->getChildren())
    if (auto* s = dynamic_cast<ShareScene*>(c)) return s;
  return nullptr;
}

// The holder is filled before the share scene is pushed, so that the scene finds food to show. The
// 2.7 seconds at the end cover the push and the food's slide into place.
ShareScene* shareWithSnack(TestApp& app) {
  RWVisibleRect::setupVisibleRect(640, 960);
  visibleSize = app.director()->getVisibleSize();
  SingleTon<GameDataManager>::getInstance()->packageStyle = PackageStyle::Regular;
  Scene* below = Scene::create();
  Layer* foodLayer = Layer::create();
  below->addChild(foodLayer);
  app.director()->runWithScene(below);
  app.tick();
  auto* holder = DecorateManager::getInstance();
  // The holder is one shared instance, so anything left by an earlier test goes before it gets
  // this test's layer.
  holder->reset();
  holder->initWithParent(foodLayer, 0);
  // The bun covers x 170 to 470 and y 430 to 530; the points (190, 450) and (400, 500) read later
  // both lie on it.
  holder->addDecoration(ColorBox::make(Size(300, 100), kBun), DecorationLayerType::FoodEatable, "bun",
                        Vec2(170, 430), 0);
  SceneManager::pushTheScene<ShareScene>(0);
  app.tickSeconds(2.7f);
  return runningShare(app);
}

// Takes half the content size in the node's own space and converts that, so the result is right
// wherever the parents have moved or scaled the node.
Vec2 centreOf(Node* n) {
  return n->convertToWorldSpace(Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2));
}

// Null means that no dialog is open; the tests use it for both the open and the closed case. A
// scene must be running.
Dialog* openDialog(TestApp& app) {
  return dynamic_cast<Dialog*>(app.director()->getRunningScene()->getChildByTag(Dialog::kDialogTag));
}

// The process id keeps parallel runs apart, and the removal clears what an earlier process with
// the same id left. The caller removes the folder when done.
fs::path freshFolder(const std::string& what) {
  fs::path p = fs::temp_directory_path() / ("snack-" + what + "-" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// The caller owns the picture and must release it. It is 8 x 6 pixels of four bytes, 192 bytes in
// all.
Image* smallPicture() {
  auto* image = new Image();
  std::vector<unsigned char> pixels(8 * 6 * 4, 180);
  image->initWithRawData(pixels.data(), pixels.size(), 8, 6, 8);
  return image;
}
}  // namespace

// Plays the host's part by calling onPermissionResult directly. All four answers go through one
// share scene, with a second's wait wherever the photo button has to become enabled again.
TEST(SharePhoto, PermissionGrantedRefusedAndAnsweredTooLate) {
  TestApp app;
  ShareScene* share = shareWithSnack(app);
  ASSERT_NE(share, nullptr);
  auto* permissions = RuntimePermissionManager::getInstance();
  ui::Button* photo = dynamic_cast<ui::Button*>(share->uiLayout->getButton(kTagPhoto));

  // Refused: the access dialog, a moment later.
  app.tap(centreOf(photo));
  EXPECT_FALSE(photo->isEnabled()) << "one request a second at most";
  EXPECT_FALSE(share->emailFlag);
  ASSERT_TRUE(static_cast<bool>(permissions->permissionResultCallback));
  permissions->onPermissionResult(1, false);
  EXPECT_TRUE(app.log().contains("-------->anroid runtime permisson was not  granted,requestcode = 1"));
  // The answer itself opens nothing; the dialog comes within the next two frames.
  EXPECT_EQ(openDialog(app), nullptr);
  app.tick(2);
  ASSERT_NE(openDialog(app), nullptr);
  // The panel size tells the dialogs apart: 604.8 x 432 for refused access, 541.2 x 535.2 for a
  // failed save below.
  EXPECT_EQ(openDialog(app)->getPanel()->getContentSize(), Size(604.8f, 432));
  app.back();
  app.tickSeconds(1.0f);
  EXPECT_TRUE(photo->isEnabled());

  // Another request code: only the log line.
  permissions->onPermissionResult(7, true);
  app.tick(2);
  // The text is matched letter by letter, spelling included, so a change to the logged wording has
  // to be made here too.
  EXPECT_TRUE(app.log().contains("-------->anroid runtime permisson was not granted ,1,requestcode = 7"));
  EXPECT_EQ(openDialog(app), nullptr);

  // Granted without a storage folder (no host here): the save fails and says so.
  app.tap(centreOf(photo));
  permissions->onPermissionResult(1, true);
  app.tick(2);
  ASSERT_NE(openDialog(app), nullptr);
  EXPECT_EQ(openDialog(app)->getPanel()->getContentSize(), Size(541.2f, 535.2f));
  EXPECT_NE(openDialog(app)->getContentLabel()->getString().find("could not be saved"), std::string::npos);
  app.back();

  // The scene goes before the host answers: the answer is dropped.
  app.tickSeconds(1.0f);
  app.tap(centreOf(photo));
  // The request is still pending here. Going to the root and then replacing it takes the share
  // scene off the stack, and the 1.5 seconds let the change finish.
  SceneManager::popToRootScene();
  SceneManager::replaceTheScene<ChoosePackageScene>(true, -1);
  app.tickSeconds(1.5f);
  // share and photo may be gone by now, so the checks below use only the log and the running
  // scene.
  permissions->onPermissionResult(1, true);
  app.tick(3);
  EXPECT_TRUE(app.log().contains("after the scene had gone; dropped"));
  EXPECT_EQ(openDialog(app), nullptr);
  // The permission manager is shared and outlives this test, so no callback is left behind for the
  // next one.
  permissions->permissionResultCallback = nullptr;
}

TEST(SharePhoto, ThePictureShowsTheFoodButNoButtonsAndIsARealJpeg) {
  TestApp app;
  ShareScene* share = shareWithSnack(app);
  ASSERT_NE(share, nullptr);
  app.tap(Vec2(190, 450));  // one bite
  app.saveScreenshot("share-photo-screen.png");
  RenderTexture* rt = share->getResultRender();
  ASSERT_NE(rt, nullptr);
  // The flipped copy has its top row first, as an image file needs it. The test owns it and
  // releases it after saving.
  Image* image = rt->newImage(true);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getWidth(), static_cast<int>(visibleSize.width));

  fs::path storage = freshFolder("photo");
  std::string path;
  ASSERT_TRUE(PhotoAlbum::save(image, storage.string(), "GorVin", std::time(nullptr), path));
  image->release();
  // Reading the file back checks what was really written, not just the picture in memory.
  Image saved;
  ASSERT_TRUE(saved.initWithImageFile(path));
  fs::copy_file(path, TestApp::outputDir() + "/share-photo.jpg", fs::copy_options::overwrite_existing);
  EXPECT_FALSE(saved.hasAlpha());
  // Screen heights count from the bottom but rows from the top: in a picture 960 high, y 450 is
  // row 509. The three bytes per pixel rely on the missing alpha checked above.
  auto at = [&](int x, int yFromBottom) {
    const unsigned char* p = saved.getData() + (static_cast<size_t>(saved.getHeight() - 1 - yFromBottom) * saved.getWidth() + x) * 3;
    return Color4B(p[0], p[1], p[2], 255);
  };
  // JPEG loses a little colour, hence the tolerance of 10 per comparison.
  EXPECT_TRUE(testing_support::colorsClose(at(400, 500), kBun, 10)) << "the bun, upright";
  EXPECT_FALSE(testing_support::colorsClose(at(190, 450), kBun, 10)) << "the bite shows";
  // The photo button's place shows the background, not the button.
  Vec2 button = centreOf(share->uiLayout->getButton(kTagPhoto));
  Color4B onScreen = app.screenPixel(static_cast<int>(button.x), static_cast<int>(button.y));
  EXPECT_FALSE(testing_support::colorsClose(at(static_cast<int>(button.x), static_cast<int>(button.y)), onScreen, 10));
  fs::remove_all(storage);
}

TEST(SharePhoto, AlbumNamesFolderModeAndTwoPhotosInOneSecond) {
  // Months count from 0 and years from 1900, so 2 is March. The single digits check that the name
  // is padded with zeros.
  std::tm march{};
  march.tm_year = 2026 - 1900;
  march.tm_mon = 2;
  march.tm_mday = 5;
  march.tm_hour = 9;
  march.tm_min = 7;
  march.tm_sec = 3;
  EXPECT_EQ(PhotoAlbum::nameFor(march), "2026-03-05 09:07:03");

  fs::path storage = freshFolder("album");
  // A strict creation mask must not narrow the album, and stays as it was.
  mode_t previous = ::umask(077);
  Image* image = smallPicture();
  // Both saves get the same time, so their names collide even if the clock moves on between them.
  const std::time_t now = std::time(nullptr);
  std::string first, second;
  EXPECT_TRUE(PhotoAlbum::save(image, storage.string(), "GorVin", now, first));
  EXPECT_TRUE(PhotoAlbum::save(image, storage.string(), "GorVin", now, second));
  // A mask can only be read by setting one: this call puts the old mask back and returns the one
  // that save left in force.
  mode_t during = ::umask(previous);
  EXPECT_EQ(during, static_cast<mode_t>(077));
  struct stat info {};
  ASSERT_EQ(::stat((storage / "GorVin").c_str(), &info), 0);
  // Under mask 077 a plainly created folder would get 0700 at most, so 0755 shows that the mode
  // was set despite the mask.
  EXPECT_EQ(info.st_mode & 0777, static_cast<mode_t>(0755));

  EXPECT_NE(first, second) << "the second photo of a second does not replace the first";
  EXPECT_TRUE(fs::exists(first));
  EXPECT_TRUE(fs::exists(second));
  EXPECT_EQ(fs::path(second).filename().string(), fs::path(first).stem().string() + "-2.jpg");

  // A storage folder that cannot hold the album: false, nothing written.
  fs::path blocked = storage / "blocked";
  { std::ofstream(blocked.string()) << "a file"; }
  std::string path;
  // Nothing can be created beneath a plain file, whatever rights the test runs with.
  EXPECT_FALSE(PhotoAlbum::save(image, blocked.string(), "GorVin", now, path));
  EXPECT_FALSE(PhotoAlbum::save(image, "", "GorVin", now, path));
  EXPECT_FALSE(PhotoAlbum::save(nullptr, storage.string(), "GorVin", now, path));
  image->release();
  fs::remove_all(storage);
}
