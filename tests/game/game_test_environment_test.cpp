// The game tests' environment: every test starts clean whatever the one
// before it left, and a test that asks for an asset the generated tree does
// not have fails without ending the run of the whole binary.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FreshSession.h"
#include "RunSelf.h"
#include "app/AudioHelp.h"
#include "engine/armature/Armature.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

using namespace engine;

// Set for the copy of this binary that plays the test that asks for a missing asset.
constexpr const char* kAskForMissingAsset = "SNACK_TEST_ASK_FOR_MISSING_ASSET";

TEST(MissingAsset, FailsItsTestAndTheRunGoesOnToItsSummary) {
  if (std::getenv(kAskForMissingAsset)) {
    FileUtils::getInstance()->getDataFromFile("no/such/picture.png");
    return;
  }
  // The failing test runs first, so the next one shows that the run went on.
  const auto run = testing_support::runSelf("MissingAsset.*:FreshSession.*", std::string(kAskForMissingAsset) + "=1");
  const std::string& out = run.output;
  EXPECT_NE(run.status, 0) << out;
  EXPECT_NE(out.find("missing file: no/such/picture.png"), std::string::npos) << out;
  EXPECT_NE(out.find("[  FAILED  ] MissingAsset.FailsItsTestAndTheRunGoesOnToItsSummary"), std::string::npos) << out;
  EXPECT_NE(out.find("[       OK ] FreshSession.WhatATestLeavesBehindIsGoneForTheNext"), std::string::npos) << out;
  EXPECT_NE(out.find("1 FAILED TEST"), std::string::npos) << out;
}

TEST(FreshSession, WhatATestLeavesBehindIsGoneForTheNext) {
  std::unique_ptr<::testing::TestEventListener> fresh(game_testing::newFreshSessionListener());
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  const ::testing::TestInfo& test = *unit.current_test_info();
  fresh->OnTestProgramStart(unit);
  FileUtils* files = FileUtils::getInstance();
  const std::string leftover = files->getWritablePath() + "gorvin1.png";

  // What one test leaves...
  AudioHelp::getInstance()->playBackGroundMusic("background.mp3");
  AudioHelp::getInstance()->playLoopEffect("driving.mp3");
  ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(
      "loading/loading0.png", "loading/loading0.plist", "loading/loading.ExportJson"));
  std::ofstream(leftover) << "picture";
  UserDefault::getInstance()->setBoolForKey("isMusicOpen", false);

  // ... is gone when the next starts.
  fresh->OnTestStart(test);
  EXPECT_EQ(AudioHelp::getInstance()->getMusicPath(), "nomusic");
  EXPECT_EQ(AudioHelp::getInstance()->getLoopEffectId(), 0u);
  EXPECT_TRUE(AudioHelp::getInstance()->isMusicOpen());
  EXPECT_TRUE(AudioEngine::getInstance()->history().empty());
  EXPECT_FALSE(ArmatureDataManager::getInstance()->isArmatureFileLoaded("loading/loading.ExportJson"));
  EXPECT_FALSE(std::filesystem::exists(leftover));
  EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("isMusicOpen", true));

  // Files changed during a test are put back after it, also when it stopped half-way.
  const auto paths = files->getSearchPaths();
  files->setSearchPaths({"first/"});
  fresh->OnTestEnd(test);
  EXPECT_EQ(files->getSearchPaths(), paths);
}
