#include "FreshSession.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/AudioHelp.h"
#include "engine/armature/Armature.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "scenes/DecorateManager.h"

namespace {

constexpr const char* kStoreName = "UserDefault.plist";

// Where files are looked up; a suite's own set-up may change it for its tests.
struct FileSetup {
  std::string root;
  std::vector<std::string> searchPaths;
  std::string writable;

  static FileSetup current() {
    auto* files = engine::FileUtils::getInstance();
    return {files->getResourceRoot(), files->getSearchPaths(), files->getWritablePath()};
  }
  void apply() const {
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(root);
    files->setSearchPaths(searchPaths);
    files->setWritablePath(writable);
  }
};

void emptyWritableFolder(const std::string& dir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry.path(), ec);
  engine::UserDefault::resetInstanceForPath(dir + kStoreName);
}

// The held sounds are stopped through the game's own calls, then the helper
// starts over as made on first use (it reads the now empty store).
void quietSound() {
  AudioHelp* help = AudioHelp::getInstance();
  help->stopLoopEffect();
  help->stopFryEffect();
  help->stopFryBurnedEffect();
  help->stopDrinkEffect();
  help->stopPourWaterEffect();
  help->stopSodaMachineEffect();
  auto* audio = engine::AudioEngine::getInstance();
  audio->stopAllEffects();
  audio->stopBackgroundMusic(false);
  *help = AudioHelp();
  audio->clearHistory();
}

class FreshSessionListener : public ::testing::EmptyTestEventListener {
  void OnTestProgramStart(const ::testing::UnitTest&) override { programFiles = FileSetup::current(); }
  // Before the suite's own set-up, which may change the files for its tests.
  void OnTestSuiteStart(const ::testing::TestSuite&) override { programFiles.apply(); }
  void OnTestStart(const ::testing::TestInfo&) override {
    suiteFiles = FileSetup::current();
    emptyWritableFolder(programFiles.writable);
    quietSound();
    engine::ArmatureDataManager::getInstance()->removeAllArmatureFileInfo();
    DecorateManager::getInstance()->reset();
  }
  // A test that stopped half-way does not leave its files set-up behind.
  void OnTestEnd(const ::testing::TestInfo&) override { suiteFiles.apply(); }
  void OnTestSuiteEnd(const ::testing::TestSuite&) override { programFiles.apply(); }

  FileSetup programFiles;
  FileSetup suiteFiles;
};

}  // namespace

namespace game_testing {
::testing::TestEventListener* newFreshSessionListener() { return new FreshSessionListener(); }
}  // namespace game_testing
