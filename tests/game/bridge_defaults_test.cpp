// The host bridges with no Java VM at all (the desktop game without a JDK):
// every operation answers its default and writes its line, at error level
// under "from jni"; host events still reach the game only on the main thread.

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bridges/AdsJNI.h"
#include "bridges/Analytics.h"
#include "bridges/BridgeNatives.h"
#include "bridges/JavaBridgeHelper.h"
#include "bridges/KVRFileUtility.h"
#include "bridges/KVRInternalLibManager.h"
#include "bridges/KVRMoreGameManager.h"
#include "bridges/RuntimePermission.h"
#include "bridges/RuntimePermissionManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "framework/AdsManager.h"

namespace {

// Host notices are queued on the Director's scheduler; a test drains that queue to play the part
// of the main loop.
engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

// Log lines with their level and tag: "E/from jni: text".
class TaggedLog {
 public:
  // The sink holds a pointer to this object, so the destructor must remove it before the lines and
  // the mutex go away.
  TaggedLog() {
    _id = engine::addLogSink([this](engine::LogLevel level, const std::string& tag, const std::string& line) {
      // A line may be logged from another thread while the test reads the list, so both sides take
      // the lock.
      std::lock_guard<std::mutex> lock(_mutex);
      // Levels other than error and debug get "?/", which matches no expected line. A message
      // moved to another level therefore fails the comparison even if its text is unchanged.
      const char* mark = level == engine::LogLevel::Error ? "E/" : level == engine::LogLevel::Debug ? "D/" : "?/";
      _lines.push_back(mark + tag + ": " + line);
    });
  }
  ~TaggedLog() { engine::removeLogSink(_id); }
  // Hands over the lines and leaves the list empty, so each call covers only what was logged since
  // the one before. The test loops use this to check one case at a time.
  std::vector<std::string> take() {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::exchange(_lines, {});
  }

 private:
  int _id;
  std::mutex _mutex;
  std::vector<std::string> _lines;
};

// Builds expected lines in the form TaggedLog stores them, with error level and the bridge tag in
// front. "x" becomes "E/from jni: x".
std::vector<std::string> jni(std::initializer_list<const char*> lines) {
  std::vector<std::string> out;
  for (const char* l : lines) out.push_back(std::string("E/from jni: ") + l);
  return out;
}

// The bridge's trace of calls that went well: debug level, same tag.
std::vector<std::string> trace(std::initializer_list<const char*> lines) {
  std::vector<std::string> out;
  for (const char* l : lines) out.push_back(std::string("D/from jni: ") + l);
  return out;
}

// Joins expected lines in the order they should appear, for cases that trace first and then fail.
// The left side is taken by value, so the append changes a copy. The operands are standard library
// types, so argument lookup would not find this operator; it works because the tests are in the
// same namespace.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The ground for the tests that follow: with no machine there is no environment either, and a
// global reference made from null is null.
TEST(BridgeDefaults, NoVirtualMachine) {
  EXPECT_EQ(JavaBridgeHelper::getJavaVM(), nullptr);
  EXPECT_EQ(JavaBridgeHelper::getJNIEnv(), nullptr);
  EXPECT_EQ(JavaBridgeHelper::makeGlobalRef(nullptr, nullptr), nullptr);
}

// Runs the bridge calls from one table. Each row turns its answer into text, so paths, flags,
// numbers and calls without a result can be compared in the same way. Defaults are not uniformly
// false or empty: isTablet answers true.
TEST(BridgeDefaults, EveryOperationAnswersItsDefault) {
  auto* lib = KVRInternalLibManager::getInstance();
  auto* more = KVRMoreGameManager::getInstance();
  auto* ads = AdsManager::getInstance();
  // The quotes keep an empty path ('') apart from the bare empty text used for calls that return
  // nothing.
  auto text = [](const std::string& s) { return "'" + s + "'"; };
  auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
  // One operation: its label for failure messages, the call, the answer as text and the exact log
  // lines, in order. An empty log list is a check too: the operation must stay silent.
  struct Case {
    const char* what;
    std::function<std::string()> call;
    std::string answer;
    std::vector<std::string> log;
  } cases[] = {
      {"getSDCardPath", [&] { return text(lib->getSDCardPath()); }, "''",
       jni({"SystemFunctionJNI::getSdCardPath() failed!"})},
      {"getStoragePath", [&] { return text(KVRFileUtility::getStoragePath()); }, "''",
       jni({"SystemFunctionJNI::getSdCardPath() failed!"})},
      {"checkNetworkAvailable", [&] { return flag(lib->checkNetworkAvailable()); }, "false",
       jni({"SystemFunctionJNI::checkNetworkAvailable() failed!"})},
      {"isTablet", [&] { return flag(lib->isTablet()); }, "true",
       jni({"SystemFunctionJNI::isTabletAvailable() failed!"})},
      {"densityScale", [&] { return std::to_string(lib->densityScale()); }, "0.000000",
       jni({"SystemFunctionJNI::densityScale() failed!"})},
      {"hasRated", [&] { return flag(lib->hasRated()); }, "false", jni({"SystemFunctionJNI::hasRated() failed!"})},
      {"popAlertDialog",
       [&] {
         // The call has no result, so the row returns empty text and the log line is what proves
         // that the failure was noticed.
         lib->popAlertDialog("hi");
         return std::string();
       },
       "", jni({"SystemFunctionJNI::popAlertDialog() failed!"})},
      {"makeToast",
       [&] {
         lib->makeToast("hi");
         return std::string();
       },
       "", jni({"SystemFunctionJNI::makeToast() failed!"})},
      {"refreshDCIM",
       [&] {
         lib->refreshDCIM("/a.jpg");
         return std::string();
       },
       "", jni({"SystemFunctionJNI::refreshDCIM() failed!"})},
      {"listAssetFiles", [&] { return std::to_string(lib->listAssetFiles("res")); }, "0",
       jni({"SystemFunctionJNI::listAssetFiles() failed!"})},
      {"rateUs",
       [&] {
         lib->rateUs();
         return std::string();
       },
       "", jni({"SystemFunctionJNI::rateUs() failed!"})},
      {"endSession",
       [&] {
         lib->endSession();
         return std::string();
       },
       "", jni({"SystemFunctionJNI::endSession() failed!"})},
      {"sendEmail",
       [&] {
         // Both mail calls log under SystemFunctionManager, unlike their neighbours, which use
         // SystemFunctionJNI. The text is compared exactly, so the difference matters.
         lib->sendEmail("s", "t");
         return std::string();
       },
       "", jni({"SystemFunctionManager::sendEmail() failed!"})},
      {"sendEmailAndFilePic",
       [&] {
         lib->sendEmailAndFilePic("s", "t", "/p.png");
         return std::string();
       },
       "", jni({"SystemFunctionManager::sendEmailAndFilePic() failed!"})},
      {"refresh",
       [&] {
         // A failed refresh is reported as a failed init, so the log does not carry the name of
         // the method called here.
         more->refresh();
         return std::string();
       },
       "", jni({"MoreGamesJNI::init failed!"})},
      {"show",
       [&] {
         more->show(2);
         return std::string();
       },
       "", jni({"MoreGamesJNI::show() failed!"})},
      {"showMoreGames",
       [&] {
         // Called on the library manager but ends in the same log line as show on the more-games
         // manager, so the two rows cannot be told apart by their log.
         lib->showMoreGames();
         return std::string();
       },
       "", jni({"MoreGamesJNI::show() failed!"})},
      {"getIconsPath", [&] { return std::to_string(more->getIconsPath().size()); }, "0",
       jni({"MoreGamesJNI::getIconsPath() failed!"})},
      {"getSmallButtonImagePath", [&] { return text(more->getSmallButtonImagePath()); }, "''",
       jni({"get Method getSmallButtonImagePath Failed!"})},
      {"getButtonImagePath", [&] { return text(more->getButtonImagePath()); }, "''",
       jni({"get Method getButtonImagePath Failed!"})},
      {"getDefaultAppIconPath", [&] { return text(more->getDefaultAppIconPath()); }, "''",
       jni({"get Method getDefaultAppIconPath Failed!"})},
      {"getFirstAppIconPath", [&] { return text(more->getFirstAppIconPath()); }, "''",
       jni({"get getFirstAppIconPath Failed!"})},
      {"requestRuntimePermissions",
       [&] {
         // Only the refusal to send the request is checked here. The answer from the host takes a
         // separate way in, through nativeNotifyGranted.
         RuntimePermissionManager::getInstance()->requestRuntimePermissions(RuntimePermission::kRequestCodePhotos,
                                                                            RuntimePermission::kPermissionPhotos);
         return std::string();
       },
       "", jni({"RuntimePermissionJNI::requestRuntimePermissions() failed!"})},
      // Analytics and ads say nothing.
      {"sendScreenEvent",
       [&] {
         Analytics::getInstance()->sendScreenEvent("yumbo0.0_gorvin_home");
         return std::string();
       },
       "",
       {}},
      {"analytics endSession",
       [&] {
         Analytics::getInstance()->endSession();
         return std::string();
       },
       "",
       {}},
      {"getDebugMode", [&] { return flag(Analytics::getInstance()->getDebugMode()); }, "false", {}},
      {"preloadAllAds",
       [&] {
         ads->preloadAllAds();
         return std::string();
       },
       "",
       {}},
      {"showAds crosspromo", [&] { return flag(ads->showAds(kTypeCrosspromoAds)); }, "false", {}},
      {"isPreloaded", [&] { return flag(RewardedAds::getInstance()->isPreloaded()); }, "false", {}},
      {"isAutoShow", [&] { return flag(BannerAds::getInstance()->isAutoShow()); }, "false", {}},
      {"banner size",
       [&] { return std::to_string(ads->getBannerWidth()) + "x" + std::to_string(ads->getBannerHeight()); },
       "0x0",
       {}},
  };
  // Opened after the managers above were fetched, so lines written while fetching them are not
  // counted against the first row.
  TaggedLog log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The call has to run before the log is taken. A mismatch does not end the loop, and since
    // take empties the list, the next row still starts with no lines.
    EXPECT_EQ(c.call(), c.answer);
    EXPECT_EQ(log.take(), c.log);
  }
}

// Calls the native init entry points with neither an environment nor an object. The ads and
// analytics entries log two failures, first the machine and then their class, while SystemFunction
// and MoreGamesJni log only the class. Entries that trace do so before they fail, so the debug
// lines come first.
TEST(BridgeDefaults, NativeInitWithoutObjectLogsTheClassFailure) {
  struct Case {
    // The entries in this table share this signature. One with more parameters, such as
    // nativeNotifyGranted, does not fit here and has to be wrapped in a closure.
    void (*native)(JNIEnv*, jobject);
    std::vector<std::string> log;
  } cases[] = {
      {Java_com_common_android_LaunchActivity_nativeInit,
       trace({"void Java_com_common_android_LaunchActivity_nativeInit(JNIEnv*, jobject)"}) +
           jni({"get JavaVM Failed!"})},
      {Java_com_common_android_ads_jni_BannerAdsJni_nativeInit,
       jni({"get JavaVM Failed!", "initial JNI BannerAds class Failed!"})},
      {Java_com_common_android_ads_jni_RectAdsJni_nativeInit,
       jni({"get JavaVM Failed!", "initial JNI RectAds class Failed!"})},
      {Java_com_common_android_ads_jni_InterstitialAdsJni_nativeInit,
       jni({"get JavaVM Failed!", "initial JNI InterstitialAds class Failed!"})},
      {Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeInit,
       jni({"get JavaVM Failed!", "initial JNI CrosspromoAds class Failed!"})},
      {Java_com_common_android_ads_jni_RewardedAdsJni_nativeInit,
       jni({"get JavaVM Failed!", "initial JNI RewardedAds class Failed!"})},
      {Java_com_common_android_analyticscenter_AnalyticsCenterJni_nativeInit,
       jni({"get JavaVM Failed!", "initial JNI Analytics class Failed!"})},
      {Java_com_common_android_system_SystemFunction_nativeInit, jni({"get SystemFunction class Failed!"})},
      {Java_com_common_android_moregame_MoreGamesJni_nativeInit, jni({"get MoreGamesJni class Failed!"})},
      {Java_com_common_android_permission_PermissionJNI_nativeInit,
       trace({"Java_com_common_android_permission_PermissionJNI_nativeInit",
              "bool RuntimePermissionJNI::init(JNIEnv*, jobject)"}) +
           jni({"get QZSystemFunction class Failed!"})},
  };
  TaggedLog log;
  for (const auto& c : cases) {
    c.native(nullptr, nullptr);
    EXPECT_EQ(log.take(), c.log);
  }
  // A failed init must not leave the banner bridge marked as ready.
  EXPECT_FALSE(BannerAdsJNI::getInstance()->isReady());
  // The failed inits must not have stored a machine either; the defaults expected by the other
  // tests depend on there being none.
  EXPECT_EQ(JavaBridgeHelper::getJavaVM(), nullptr);
}

TEST(BridgeDefaults, SaveToAlbumWithoutStorageWritesNothing) {
  TaggedLog log;
  std::vector<bool> results;
  auto* image = new engine::Image();
  // One pixel of 4 bytes, red and fully opaque. The picture is valid, so the first save can fail
  // only for want of a folder.
  const unsigned char pixels[4] = {255, 0, 0, 255};
  ASSERT_TRUE(image->initWithRawData(pixels, sizeof pixels, 1, 1, 8));
  KVRInternalLibManager::getInstance()->saveToAlbum(
      image, [&](bool saved) { results.push_back(saved); }, "GorVin");
  // A null picture also ends in a callback with false. The storage path is asked for first, as its
  // failure line shows, but the missing picture is then reported instead of the missing folder.
  KVRInternalLibManager::getInstance()->saveToAlbum(
      nullptr, [&](bool saved) { results.push_back(saved); }, "GorVin");
  // The test holds its own reference and gives it up after both saves.
  image->release();
  // Read with no drain of the main queue in between, so the callback has to run before saveToAlbum
  // returns. That also makes it fine for the closures to refer to local variables.
  EXPECT_EQ(results, (std::vector<bool>{false, false}));
  EXPECT_EQ(log.take(), jni({"SystemFunctionJNI::getSdCardPath() failed!", "saveToAlbum: no storage folder",
                             "SystemFunctionJNI::getSdCardPath() failed!", "saveToAlbum: no picture to save"}));
}

// The permission answer and the icons notice come from a host thread and
// reach the game on the main thread only.
TEST(BridgeDefaults, HostNoticesWaitForTheMainThread) {
  // Notes the thread of each call, so both the number of notices and the place where they arrive
  // can be checked.
  struct Delegate : KVRMoreGameDelegate {
    std::vector<std::thread::id> calls;
    void downloadImagesFinished() override { calls.push_back(std::this_thread::get_id()); }
  } delegate;
  std::vector<std::string> answers;
  std::vector<std::thread::id> threads;
  auto* permissions = RuntimePermissionManager::getInstance();
  auto* more = KVRMoreGameManager::getInstance();

  // One notice from the host, tried with and without receivers. The log grows with each receiver
  // found: a permission answer without a callback stops after two lines, and a callback adds the
  // third.
  struct Case {
    const char* what;
    // A plain closure, because the native entries differ in their parameters.
    std::function<void()> host;  // runs on a host thread
    bool withReceivers;
    std::vector<std::string> log;
    std::vector<std::string> answers;
    size_t delegateCalls;
  } cases[] = {
      {"permission, no callback",
       [] { Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted(nullptr, nullptr, 1, JNI_TRUE); },
       false,
       trace({"----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted",
            "----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted,C++11"}),
       {},
       0},
      {"permission refused",
       [] { Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted(nullptr, nullptr, 1, JNI_FALSE); },
       true,
       trace({"----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted",
            "----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted,C++11",
            "----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted,notify to callback"}),
       {"1 refused"},
       0},
      {"icons, nobody listening",
       [] { Java_com_common_android_moregame_MoreGamesJni_nativeMoreGamesIconDownloaded(nullptr, nullptr); },
       false,
       trace({"----------->MoreGamesJNI::onDownloadImagesFinished()"}),
       {},
       0},
      {"icons, callback and delegate",
       [] { Java_com_common_android_moregame_MoreGamesJni_nativeMoreGamesIconDownloaded(nullptr, nullptr); },
       true,
       trace({"----------->MoreGamesJNI::onDownloadImagesFinished()",
            "----------->MoreGamesJNI::downloadImagesFinished is not null",
            "----------->MoreGamesJNI:delegate is not null"}),
       {"icons"},
       1},
  };
  TaggedLog log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The managers are shared and keep their receivers, so both these and the recorded results are
    // cleared for each row. Otherwise a row with nobody listening would still reach the callbacks
    // of the row before.
    answers.clear();
    threads.clear();
    delegate.calls.clear();
    permissions->permissionResultCallback = nullptr;
    more->downloadImagesFinishedCallback = nullptr;
    more->moreGameDelegate = nullptr;
    if (c.withReceivers) {
      // Code 1 with JNI_FALSE becomes "1 refused", so one string checks that both arguments
      // arrived.
      permissions->permissionResultCallback = [&](int code, bool granted) {
        answers.push_back(std::to_string(code) + (granted ? " granted" : " refused"));
        threads.push_back(std::this_thread::get_id());
      };
      more->downloadImagesFinishedCallback = [&] {
        answers.push_back("icons");
        threads.push_back(std::this_thread::get_id());
      };
      // Set in addition to the callback, not in place of it. The last row expects one "icons"
      // answer and one delegate call from a single notice.
      more->moreGameDelegate = &delegate;
    }
    // Joining makes sure that the host call has returned, so the empty checks below are not a
    // matter of timing. At that point the notice is only queued: even its trace lines wait for the
    // main thread.
    std::thread(c.host).join();
    EXPECT_TRUE(log.take().empty());
    EXPECT_TRUE(answers.empty());
    // Runs the queued work on this thread, which stands for the main thread. Log lines, answers
    // and delegate calls are expected only from here on.
    scheduler()->drainMainThreadQueue();
    EXPECT_EQ(log.take(), c.log);
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(delegate.calls.size(), c.delegateCalls);
    // The ids must be those of the draining thread. A receiver called directly by the host would
    // have recorded the id of the joined thread.
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    for (auto id : delegate.calls) EXPECT_EQ(id, std::this_thread::get_id());
  }
  // The closures and the delegate live on this test's stack while the managers outlive it, so they
  // are detached before returning. A later notice would otherwise call into variables that no
  // longer exist.
  permissions->permissionResultCallback = nullptr;
  more->downloadImagesFinishedCallback = nullptr;
  more->moreGameDelegate = nullptr;
}

}  // namespace
