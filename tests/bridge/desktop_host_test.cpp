// The desktop host as the desktop game starts it: a VM on a thread of its
// own, the natives registered by the starter, the jar's startup introducing
// every host object. A process holds one VM, so every test here shares one
// host, started by the first test that needs it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "bridges/Analytics.h"
#include "bridges/DesktopHost.h"
#include "bridges/KVRInternalLibManager.h"
#include "bridges/KVRMoreGameManager.h"
#include "bridges/RuntimePermissionManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "TestApp.h"
#include "framework/AdsManager.h"
#include "framework/KVRMoreGameButton.h"

namespace {
namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The folder of this process's host: its writable folder, pictures folder and
// resource root (which holds a copy of the generated more-games pictures, so
// that a test may take some away).
fs::path hostFolder() { return fs::temp_directory_path() / ("snack-desktop-" + std::to_string(::getpid())); }
fs::path moreGamesFolder() { return hostFolder() / "res" / "moregames" / "desktop"; }

struct HostFolderCleanup {
  ~HostFolderCleanup() {
    std::error_code ec;
    fs::remove_all(hostFolder(), ec);
  }
};

// Starts the host once per process; the more-games event it fires from its
// own thread has been handed to the main thread and run when this returns.
bool g_hostStarted = false;

void startHostOnce() {
  bool& started = g_hostStarted;
  static HostFolderCleanup cleanup;
  if (started) return;
  started = true;
  fs::path root = hostFolder();
  fs::remove_all(root);
  fs::create_directories(root / "writable");
  fs::create_directories(root / "res");
  fs::copy(fs::path(SNACK_ASSET_ROOT) / "moregames", root / "res" / "moregames", fs::copy_options::recursive);
  setenv("XDG_PICTURES_DIR", (root / "Pictures/").c_str(), 1);
  auto* files = engine::FileUtils::getInstance();
  files->setWritablePath((root / "writable").string());
  files->setResourceRoot((root / "res").string());
  testing_support::LogCapture log;

  EXPECT_FALSE(startDesktopHostAsync((root / "missing.jar").string()));
  EXPECT_TRUE(log.contains("desktop host jar not found"));
  EXPECT_FALSE(waitForDesktopHost());

  bool downloaded = false;
  auto* moreGames = KVRMoreGameManager::getInstance();
  auto previous = moreGames->downloadImagesFinishedCallback;
  moreGames->downloadImagesFinishedCallback = [&] {
    downloaded = true;
    if (previous) previous();
  };
  ASSERT_TRUE(startDesktopHostAsync(defaultDesktopHostJar()));
  ASSERT_TRUE(waitForDesktopHost());
  EXPECT_FALSE(startDesktopHostAsync(defaultDesktopHostJar()));  // one host per process
  // Only a guard against a host that never reports: the event is expected at once.
  for (int i = 0; i < 3000 && !downloaded; ++i) {
    engine::Director::getInstance()->getScheduler()->drainMainThreadQueue();
    if (!downloaded) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  moreGames->downloadImagesFinishedCallback = previous;
  EXPECT_TRUE(downloaded) << "the host never reported its more-games pictures";
}

TEST(DesktopHost, StartsAndAnswersTheGame) {
#ifdef SNACK_SANITIZE
  GTEST_SKIP() << "the Java VM does not run under the address sanitizer";
#endif
  startHostOnce();
  fs::path root = hostFolder();

  auto* lib = KVRInternalLibManager::getInstance();
  EXPECT_EQ(lib->getSDCardPath(), (root / "Pictures").string());
  EXPECT_TRUE(fs::is_directory(root / "Pictures"));
  EXPECT_FALSE(lib->isTablet());
  EXPECT_EQ(lib->densityScale(), 1.0f);
  // No ad is ever ready.
  AdsManager::getInstance()->preloadAllAds();
  EXPECT_FALSE(AdsManager::getInstance()->showAds(kTypeCrosspromoAds));
  KVRMoreGameManager::getInstance()->show(2);
  lib->rateUs();

  Analytics::getInstance()->sendScreenEvent("yumbo0.0_gorvin_home");
  Analytics::getInstance()->sendScreenEvent("yumbo0.0_gorvin_eat");
  Analytics::getInstance()->endSession();
  EXPECT_EQ(readFile(root / "writable" / "analytics.log"),
            "screen yumbo0.0_gorvin_home\nscreen yumbo0.0_gorvin_eat\nsession end\n");

  // Permissions are granted; the answer comes on the main thread.
  std::vector<std::string> answers;
  RuntimePermissionManager::getInstance()->permissionResultCallback = [&](int code, bool granted) {
    answers.push_back(std::to_string(code) + (granted ? " granted" : " refused"));
  };
  RuntimePermissionManager::getInstance()->requestRuntimePermissions(1, 0x800000);
  EXPECT_TRUE(answers.empty());
  engine::Director::getInstance()->getScheduler()->drainMainThreadQueue();
  EXPECT_EQ(answers, std::vector<std::string>{"1 granted"});
  RuntimePermissionManager::getInstance()->permissionResultCallback = nullptr;

  // The album goes under the pictures folder.
  auto* image = new engine::Image();
  std::vector<unsigned char> pixels(2 * 2 * 4, 90);
  ASSERT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), 2, 2, 8));
  bool saved = false;
  lib->saveToAlbum(
      image,
      [&](bool ok) {
        saved = ok;
        image->release();
      },
      "GorVin");
  EXPECT_TRUE(saved);
  size_t photos = 0;
  for (auto& e : fs::directory_iterator(root / "Pictures" / "GorVin")) photos += e.path().extension() == ".jpg";
  EXPECT_EQ(photos, 1u);
}

// The more-games pictures the host hands out after its "download": absolute
// paths of files in the resource tree, which the game's button shows.
TEST(DesktopHost, HandsOutTheMoreGamesPicturesAndTheButtonShowsThem) {
#ifdef SNACK_SANITIZE
  GTEST_SKIP() << "the Java VM does not run under the address sanitizer";
#endif
  testing_support::TestApp app;
  engine::Scene* scene = engine::Scene::create();
  engine::Node* parent = engine::Node::create();
  parent->setContentSize(engine::Size(640, 960));
  scene->addChild(parent);
  app.director()->runWithScene(scene);
  auto make = [&](bool small) {
    KVRMoreGameButton* button = KVRMoreGameButton::create(small);
    parent->addChild(button, KVRMoreGameButton::kZOrder);
    button->setPosition(engine::Vec2(300, 500));
    return button;
  };

  // Made before the host is there: hidden until the host's event.
  const bool hostWasUp = g_hostStarted;
  KVRMoreGameButton* small = make(true);
  app.tick();
  if (!hostWasUp) {
    EXPECT_FALSE(small->isVisible());
  }
  startHostOnce();
  app.tick(2);
  EXPECT_TRUE(small->isVisible());

  auto* manager = KVRMoreGameManager::getInstance();
  const fs::path folder = moreGamesFolder();
  EXPECT_EQ(manager->getSmallButtonImagePath(), (folder / "button_small.png").string());
  EXPECT_EQ(manager->getButtonImagePath(), (folder / "button.png").string());
  EXPECT_EQ(manager->getFirstAppIconPath(), (folder / "icon_1.png").string());
  const std::vector<std::string> icons = manager->getIconsPath();
  ASSERT_EQ(icons.size(), 4u);
  struct Picture {
    std::string path;
    int width, height;
  };
  std::vector<Picture> pictures = {{manager->getSmallButtonImagePath(), 180, 192},
                                   {manager->getButtonImagePath(), 206, 284}};
  for (size_t i = 0; i < icons.size(); ++i) {
    EXPECT_EQ(icons[i], (folder / ("icon_" + std::to_string(i + 1) + ".png")).string());
    pictures.push_back({icons[i], 160, 160});
  }
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.path);
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(p.path));
    EXPECT_EQ(image.getWidth(), p.width);
    EXPECT_EQ(image.getHeight(), p.height);
  }

  auto* textures = engine::TextureCache::getInstance();
  app.tickSeconds(1);
  EXPECT_EQ(small->getTexture(), textures->addImage(manager->getSmallButtonImagePath()));
  EXPECT_NEAR(small->getBoundingBox().size.width, 90, 0.01f);
  EXPECT_NEAR(small->getBoundingBox().size.height, 96, 0.01f);

  KVRMoreGameButton* large = make(false);
  app.tickSeconds(1);
  EXPECT_TRUE(large->isVisible());
  EXPECT_EQ(large->getTexture(), textures->addImage(manager->getButtonImagePath()));
  ASSERT_NE(large->getIconSprite(), nullptr);
  EXPECT_EQ(large->getIconSprite()->getTexture(), textures->addImage(icons[0]));

  // Pictures that are gone are not handed out; a new small button stays hidden.
  fs::remove(folder / "button_small.png");
  fs::remove(folder / "icon_1.png");
  EXPECT_EQ(manager->getSmallButtonImagePath(), "");
  EXPECT_EQ(manager->getFirstAppIconPath(), (folder / "icon_2.png").string());
  EXPECT_EQ(manager->getIconsPath(), std::vector<std::string>(icons.begin() + 1, icons.end()));
  KVRMoreGameButton* hidden = make(true);
  manager->onDownloadImagesFinished();
  app.tickSeconds(1);
  EXPECT_FALSE(hidden->isVisible());
}

}  // namespace
