// Every game test runs against the generated asset tree, with its own writable
// folder and store, and fails when the game asks for an asset the tree does not
// have (the engine's missing-file log line), unless the test allows it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "FreshSession.h"
#include "GameTestSupport.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

std::mutex g_mutex;
std::vector<std::string> g_missing;
int g_allowed = 0;

class MissingAssetListener : public ::testing::EmptyTestEventListener {
  void OnTestProgramStart(const ::testing::UnitTest&) override {
#ifdef SNACK_ASSET_ROOT
    engine::FileUtils::getInstance()->setResourceRoot(SNACK_ASSET_ROOT);
#endif
    std::string dir = std::filesystem::temp_directory_path().string() + "/snack-game-tests-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    engine::FileUtils::getInstance()->setWritablePath(dir);
    engine::UserDefault::resetInstanceForPath(dir + "/UserDefault.plist");
    setenv("SNACK_URL_RECORD_ONLY", "1", 1);
    engine::addLogSink([](engine::LogLevel, const std::string&, const std::string& line) {
      if (line.rfind("missing file: ", 0) == 0) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_missing.push_back(line);
      }
    });
  }
  void OnTestStart(const ::testing::TestInfo&) override {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_missing.clear();
    g_allowed = 0;
  }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_allowed > 0 || g_missing.empty()) return;
    // A failure of this test, not the end of the process: a run of the whole
    // binary goes on to the next test and to its summary.
    std::string lines;
    for (auto& l : g_missing) lines += "  " + l + "\n";
    ADD_FAILURE() << info.test_suite_name() << "." << info.name()
                  << " asked for assets the generated tree does not have:\n"
                  << lines << "Add them to assets/description/.";
  }
};

struct Installer {
  Installer() {
    auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new MissingAssetListener());
    listeners.Append(game_testing::newFreshSessionListener());
  }
} g_installer;

}  // namespace

namespace game_testing {
void allowMissingAssets() {
  std::lock_guard<std::mutex> lock(g_mutex);
  ++g_allowed;
}
}  // namespace game_testing
