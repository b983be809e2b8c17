// The desktop host as the desktop game starts it: a VM on a thread of its
// own, the natives registered by the starter, the jar's startup introducing
// every host object.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "bridges/Analytics.h"
#include "bridges/DesktopHost.h"
#include "bridges/KVRInternalLibManager.h"
#include "bridges/KVRMoreGameManager.h"
#include "bridges/RuntimePermissionManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Scheduler.h"
#include "framework/AdsManager.h"

namespace {
namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DesktopHost, StartsAndAnswersTheGame) {
#ifdef SNACK_SANITIZE
  GTEST_SKIP() << "the Java VM does not run under the address sanitizer";
#endif
  fs::path root = fs::temp_directory_path() / ("snack-desktop-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "writable");
  setenv("XDG_PICTURES_DIR", (root / "Pictures/").c_str(), 1);
  engine::FileUtils::getInstance()->setWritablePath((root / "writable").string());
  testing_support::LogCapture log;

  EXPECT_FALSE(startDesktopHostAsync((root / "missing.jar").string()));
  EXPECT_TRUE(log.contains("desktop host jar not found"));
  EXPECT_FALSE(waitForDesktopHost());

  ASSERT_TRUE(startDesktopHostAsync(defaultDesktopHostJar()));
  ASSERT_TRUE(waitForDesktopHost());
  EXPECT_FALSE(startDesktopHostAsync(defaultDesktopHostJar()));  // one host per process

  auto* lib = KVRInternalLibManager::getInstance();
  EXPECT_EQ(lib->getSDCardPath(), (root / "Pictures").string());
  EXPECT_TRUE(fs::is_directory(root / "Pictures"));
  EXPECT_FALSE(lib->isTablet());
  EXPECT_EQ(lib->densityScale(), 1.0f);
  // No ad is ever ready.
  AdsManager::getInstance()->preloadAllAds();
  EXPECT_FALSE(AdsManager::getInstance()->showAds(kTypeCrosspromoAds));
  EXPECT_TRUE(KVRMoreGameManager::getInstance()->getSmallButtonImagePath().empty());
  EXPECT_TRUE(KVRMoreGameManager::getInstance()->getIconsPath().empty());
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
  fs::remove_all(root);
}

}  // namespace
