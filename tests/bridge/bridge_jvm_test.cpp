// The bridges against a real Java VM running the recording test host
// (test-host.jar): what reaches Java, with which values; what comes back;
// every lookup failure; and host events, which reach game objects only on
// the main thread.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "RunSelf.h"
#include "TestApp.h"
#include "app/GameApplication.h"
#include "app/GameDataManager.h"
#include "app/GameDefines.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "scenes/GrillSausageScene.h"
#include "scenes/HomeScene.h"
#include "ui/GameUILayoutLayer.h"
#include "bridges/AdsJNI.h"
#include "bridges/Analytics.h"
#include "bridges/AnalyticsJNI.h"
#include "bridges/BridgeNatives.h"
#include "bridges/JavaBridgeHelper.h"
#include "bridges/JavaVMLoader.h"
#include "bridges/KVRFileUtility.h"
#include "bridges/KVRInternalLibManager.h"
#include "bridges/KVRMoreGameManager.h"
#include "bridges/MoreGamesJNI.h"
#include "bridges/RuntimePermission.h"
#include "bridges/RuntimePermissionJNI.h"
#include "bridges/RuntimePermissionManager.h"
#include "bridges/SystemFunctionJNI.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "framework/AdsManager.h"

namespace {

JavaVM* g_vm = nullptr;
JavaVM* g_vmFromLibraryLoad = nullptr;
bool g_hostStarted = false;
std::string g_skip;

using Texts = std::vector<std::string>;

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

JNIEnv* env() { return JavaBridgeHelper::getJNIEnv(); }

// Fails the test (with the Java trace on stderr) when Java threw.
void expectNoJavaException(const char* what) {
  if (env()->ExceptionCheck()) {
    env()->ExceptionDescribe();
    ADD_FAILURE() << "Java exception in " << what;
  }
}

jclass recorderClass() {
  jclass c = env()->FindClass("com/common/android/testing/Recorder");
  expectNoJavaException("FindClass Recorder");
  return c;
}

template <class... A>
void recorder(const char* name, const char* signature, A... args) {
  jclass c = recorderClass();
  jmethodID m = env()->GetStaticMethodID(c, name, signature);
  expectNoJavaException(name);
  env()->CallStaticVoidMethod(c, m, args...);
  expectNoJavaException(name);
  env()->DeleteLocalRef(c);
}

jstring javaText(const char* text) { return text ? JavaBridgeHelper::newJavaString(env(), text) : nullptr; }

Texts stringArray(jobjectArray array) {
  Texts out;
  for (jsize i = 0; array && i < env()->GetArrayLength(array); ++i) {
    auto s = static_cast<jstring>(env()->GetObjectArrayElement(array, i));
    out.push_back(JavaBridgeHelper::toNativeString(env(), s, "test"));
    env()->DeleteLocalRef(s);
  }
  return out;
}

// The calls the host has seen since the last clearCalls().
Texts calls() {
  jclass c = recorderClass();
  jmethodID m = env()->GetStaticMethodID(c, "calls", "()[Ljava/lang/String;");
  auto array = static_cast<jobjectArray>(env()->CallStaticObjectMethod(c, m));
  expectNoJavaException("calls");
  Texts out = stringArray(array);
  env()->DeleteLocalRef(array);
  env()->DeleteLocalRef(c);
  return out;
}

void clearCalls() { recorder("clearCalls", "()V"); }

std::string lastThread() {
  jclass c = recorderClass();
  jmethodID m = env()->GetStaticMethodID(c, "lastThread", "()Ljava/lang/String;");
  auto s = static_cast<jstring>(env()->CallStaticObjectMethod(c, m));
  expectNoJavaException("lastThread");
  std::string out = JavaBridgeHelper::toNativeString(env(), s, "lastThread");
  env()->DeleteLocalRef(s);
  env()->DeleteLocalRef(c);
  return out;
}

void answerText(const char* call, const char* value) {
  jstring c = javaText(call), v = javaText(value);
  recorder("answerText", "(Ljava/lang/String;Ljava/lang/String;)V", c, v);
  env()->DeleteLocalRef(c);
  if (v) env()->DeleteLocalRef(v);
}
void answerFlag(const char* call, bool value) {
  jstring c = javaText(call);
  recorder("answerFlag", "(Ljava/lang/String;Z)V", c, static_cast<jboolean>(value));
  env()->DeleteLocalRef(c);
}
void answerNumber(const char* call, int value) {
  jstring c = javaText(call);
  recorder("answerNumber", "(Ljava/lang/String;I)V", c, static_cast<jint>(value));
  env()->DeleteLocalRef(c);
}
void answerDecimal(const char* call, float value) {
  jstring c = javaText(call);
  recorder("answerDecimal", "(Ljava/lang/String;F)V", c, static_cast<jdouble>(value));
  env()->DeleteLocalRef(c);
}
// nullopt items are null elements; a null list when `items` is nullopt.
void answerList(const char* call, std::optional<std::vector<std::optional<std::string>>> items) {
  jstring c = javaText(call);
  jobjectArray array = nullptr;
  if (items) {
    jclass stringClass = env()->FindClass("java/lang/String");
    array = env()->NewObjectArray(static_cast<jsize>(items->size()), stringClass, nullptr);
    for (size_t i = 0; i < items->size(); ++i) {
      if (!(*items)[i]) continue;
      jstring s = javaText((*items)[i]->c_str());
      env()->SetObjectArrayElement(array, static_cast<jsize>(i), s);
      env()->DeleteLocalRef(s);
    }
    env()->DeleteLocalRef(stringClass);
  }
  recorder("answerList", "(Ljava/lang/String;[Ljava/lang/String;)V", c, array);
  env()->DeleteLocalRef(c);
  if (array) env()->DeleteLocalRef(array);
}

// A host event from a Java thread; returns once that thread has handed it over.
void fire(const char* event, const char* text = nullptr, int number = 0, bool flag = false) {
  jstring e = javaText(event), t = javaText(text);
  recorder("fire", "(Ljava/lang/String;Ljava/lang/String;IZ)V", e, t, static_cast<jint>(number),
           static_cast<jboolean>(flag));
  env()->DeleteLocalRef(e);
  if (t) env()->DeleteLocalRef(t);
}

jobject newObject(const std::string& className) {
  jclass c = env()->FindClass(className.c_str());
  expectNoJavaException(className.c_str());
  if (!c) return nullptr;
  jmethodID init = env()->GetMethodID(c, "<init>", "()V");
  jobject o = env()->NewObject(c, init);
  expectNoJavaException(className.c_str());
  env()->DeleteLocalRef(c);
  return o;
}

// Bridge lines ("from jni") as they are written: failures at error level, the
// trace of calls that went well at debug level, marked "(debug) ".
class BridgeLog {
 public:
  BridgeLog() {
    _id = engine::addLogSink([this](engine::LogLevel level, const std::string& tag, const std::string& line) {
      if (tag != "from jni") return;
      std::lock_guard<std::mutex> lock(_mutex);
      _lines.push_back(level == engine::LogLevel::Error   ? line
                       : level == engine::LogLevel::Debug ? "(debug) " + line
                                                          : "(not at error level) " + line);
    });
  }
  ~BridgeLog() { engine::removeLogSink(_id); }
  Texts take() {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::exchange(_lines, {});
  }
  // The lines that contain the text.
  Texts matching(const std::string& text) {
    Texts out;
    for (auto& l : take())
      if (l.find(text) != std::string::npos) out.push_back(l);
    return out;
  }

 private:
  int _id;
  std::mutex _mutex;
  Texts _lines;
};

class JvmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
#ifdef SNACK_SANITIZE
    g_skip = "the Java VM does not run under the address sanitizer";
    return;
#else
    std::string error;
    JNIEnv* e = nullptr;
    g_vm =
        createJavaVM(SNACK_LIBJVM_PATH, {"-Djava.class.path=" SNACK_TEST_HOST_JAR, "-Xcheck:jni", "-Xrs"}, &e, &error);
    if (!g_vm) {
      g_skip = "no Java VM: " + error;
      ADD_FAILURE() << g_skip;
      return;
    }
    // Touching the activity class loads the "game" library, which is this
    // executable: the VM hands itself over through JNI_OnLoad_game.
    jclass activity = e->FindClass("com/common/android/LaunchActivity");
    jmethodID current =
        activity ? e->GetStaticMethodID(activity, "current", "()Lcom/common/android/LaunchActivity;") : nullptr;
    if (current) e->CallStaticObjectMethod(activity, current);
    if (e->ExceptionCheck()) {
      e->ExceptionDescribe();
      ADD_FAILURE() << "the activity class does not load";
    }
    g_vmFromLibraryLoad = JavaBridgeHelper::getJavaVM();
#endif
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

void drain() { scheduler()->drainMainThreadQueue(); }

// "2026-03-05 09:07:03.jpg": d stands for a digit.
bool isDateTimeName(const std::string& name) {
  const std::string pattern = "dddd-dd-dd dd:dd:dd.jpg";
  if (name.size() != pattern.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (pattern[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != pattern[i]) return false;
  return true;
}

class HostTest : public ::testing::Test {
 protected:
  BridgeLog log;

  void SetUp() override {
    if (!g_vm) GTEST_SKIP() << g_skip;
    recorder("startHost", "()V");
    g_hostStarted = true;
    drain();
    log.take();
  }
  void TearDown() override {
    RuntimePermissionManager::getInstance()->permissionResultCallback = nullptr;
    auto* more = KVRMoreGameManager::getInstance();
    more->downloadImagesFinishedCallback = nullptr;
    more->moreGameDelegate = nullptr;
    auto* ads = AdsManager::getInstance();
    ads->adsLoadedCallback = nullptr;
    ads->adsLoadFailedCallback = nullptr;
    ads->adsExpandedCallback = nullptr;
    ads->adsCollapsedCallback = nullptr;
    ads->adsRewardedCallback = nullptr;
    ads->fullScreenCount = 0;
    if (g_vm) {
      EXPECT_FALSE(env()->ExceptionCheck());
    }
  }
};

// --- Start -------------------------------------------------------------

// Needs a process where the host has not started yet: after a host test it
// runs again in a process of its own.
TEST(HostNotStarted, BridgesAnswerDefaultsAndCallNothing) {
  if (!g_vm) GTEST_SKIP() << g_skip;
  if (g_hostStarted) {
    const auto run = testing_support::runSelf("HostNotStarted.BridgesAnswerDefaultsAndCallNothing");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test."), std::string::npos) << run.output;
    return;
  }
  recorder("install", "()V");
  EXPECT_EQ(g_vmFromLibraryLoad, g_vm);
  auto* lib = KVRInternalLibManager::getInstance();
  EXPECT_EQ(lib->getSDCardPath(), "");
  EXPECT_TRUE(lib->isTablet());
  EXPECT_EQ(lib->densityScale(), 0.0f);
  lib->rateUs();
  lib->refreshDCIM("/x.jpg");
  Analytics::getInstance()->sendScreenEvent("yumbo0.0_gorvin_home");
  Analytics::getInstance()->endSession();
  EXPECT_FALSE(AdsManager::getInstance()->showAds(kTypeCrosspromoAds));
  AdsManager::getInstance()->preloadAllAds();
  EXPECT_TRUE(KVRMoreGameManager::getInstance()->getIconsPath().empty());
  KVRMoreGameManager::getInstance()->show(2);
  RuntimePermissionManager::getInstance()->requestRuntimePermissions(1, 0x800000);
  EXPECT_EQ(calls(), Texts{});
}

TEST_F(HostTest, NativesAreFoundInTheExecutableAndEveryBridgeIsReady) {
  EXPECT_EQ(g_vmFromLibraryLoad, g_vm);
  EXPECT_EQ(JavaBridgeHelper::getJavaVM(), g_vm);
  JniBridge* bridges[] = {
      BannerAdsJNI::getInstance(),      RectAdsJNI::getInstance(),     InterstitialAdsJNI::getInstance(),
      CrosspromoAdsJNI::getInstance(),  RewardedAdsJNI::getInstance(), AnalyticsJNI::getInstance(),
      SystemFunctionJNI::getInstance(), MoreGamesJNI::getInstance(),   RuntimePermissionJNI::getInstance()};
  for (JniBridge* b : bridges) EXPECT_TRUE(b->isReady());
  recorder("startHost", "()V");
  EXPECT_EQ(log.take(), (Texts{"(debug) void Java_com_common_android_LaunchActivity_nativeInit(JNIEnv*, jobject)",
                               "(debug) Java_com_common_android_permission_PermissionJNI_nativeInit",
                               "(debug) bool RuntimePermissionJNI::init(JNIEnv*, jobject)"}));
}

TEST_F(HostTest, RegisteringTheNativesBindsEveryOne) {
  EXPECT_EQ(registerBridgeNatives(env()), bridgeNativeCount());
  EXPECT_EQ(bridgeNativeCount(), 39);
  EXPECT_EQ(log.take(), Texts{});
  // The registered natives work as the exported ones did.
  recorder("startHost", "()V");
  EXPECT_TRUE(MoreGamesJNI::getInstance()->isReady());
}

// --- Lookups -------------------------------------------------------------

// A host class that lacks one method: its text is the one failure line, the
// lookup stops there and no Java exception is left pending.
TEST_F(HostTest, EveryMissingMethodHasItsLine) {
  struct Case {
    JniBridge* bridge;
    const char* gapClass;
    const char* text;  // null: the method is not checked
  } cases[] = {
      {BannerAdsJNI::getInstance(), "Banner_preload", "JNI get Java method preload Failed!"},
      {BannerAdsJNI::getInstance(), "Banner_setAutoShow", "JNI get Java method setAutoShow Failed!"},
      {BannerAdsJNI::getInstance(), "Banner_show", "JNI get Java method show Failed!"},
      {BannerAdsJNI::getInstance(), "Banner_isAutoShow", "JNI get Java method isAutoShow Failed!"},
      {BannerAdsJNI::getInstance(), "Banner_setVisible", "JNI get Java method setVisible Failed!"},
      {BannerAdsJNI::getInstance(), "Banner_remove", "JNI get Java method remove Failed!"},
      {BannerAdsJNI::getInstance(), "Banner_setDebugMode", "JNI get Java method setDebugMode Failed!"},
      {BannerAdsJNI::getInstance(), "Banner_setLayout", "JNI get Java method setLayout Failed!"},
      {BannerAdsJNI::getInstance(), "Banner_getAdViewWidth", "JNI get Java method getAdviewWidth Failed!"},
      {BannerAdsJNI::getInstance(), "Banner_getAdViewHeight", "JNI get Java method getAdviewHeight Failed!"},
      {RectAdsJNI::getInstance(), "Banner_preload", "JNI get Java method preload Failed!"},
      {RectAdsJNI::getInstance(), "Banner_setAutoShow", "JNI get Java method setAutoShow Failed!"},
      {RectAdsJNI::getInstance(), "Banner_show", "JNI get Java method show Failed!"},
      {RectAdsJNI::getInstance(), "Banner_isAutoShow", "JNI get Java method isAutoShow Failed!"},
      {RectAdsJNI::getInstance(), "Banner_setVisible", "JNI get Java method setVisible Failed!"},
      {RectAdsJNI::getInstance(), "Banner_remove", "JNI get Java method remove Failed!"},
      {RectAdsJNI::getInstance(), "Banner_setDebugMode", "JNI get Java method setDebugMode Failed!"},
      {InterstitialAdsJNI::getInstance(), "FullScreen_preload", "JNI get Java method preload Failed!"},
      {InterstitialAdsJNI::getInstance(), "FullScreen_setAutoShow", "JNI get Java method setAutoShow Failed!"},
      {InterstitialAdsJNI::getInstance(), "FullScreen_show", "JNI get Java method show Failed!"},
      {InterstitialAdsJNI::getInstance(), "FullScreen_isAutoShow", "JNI get Java method isAutoShow Failed!"},
      {InterstitialAdsJNI::getInstance(), "FullScreen_isPreloaded", "JNI get Java method isAutoShow Failed!"},
      {InterstitialAdsJNI::getInstance(), "FullScreen_setDebugMode", "JNI get Java method setDebugMode Failed!"},
      // A banner-style show ()V is not the full-screen show ()Z.
      {CrosspromoAdsJNI::getInstance(), "Banner_getAdViewHeight", "JNI get Java method show Failed!"},
      {CrosspromoAdsJNI::getInstance(), "FullScreen_show", "JNI get Java method show Failed!"},
      {CrosspromoAdsJNI::getInstance(), "FullScreen_isPreloaded", "JNI get Java method isAutoShow Failed!"},
      {RewardedAdsJNI::getInstance(), "FullScreen_preload", "JNI get Java method preload Failed!"},
      {RewardedAdsJNI::getInstance(), "FullScreen_setDebugMode", "JNI get Java method setDebugMode Failed!"},
      {AnalyticsJNI::getInstance(), "Analytics_sendScreenEvent", "JNI get Java method sendScreenEvent Failed!"},
      {AnalyticsJNI::getInstance(), "Analytics_endSession", "JNI get Java method endSession Failed!"},
      {AnalyticsJNI::getInstance(), "Analytics_sendEvent1", "JNI get Java method sendEvent(String, String) Failed!"},
      {AnalyticsJNI::getInstance(), "Analytics_sendEvent2", "JNI get Java method sendEvent(String, HashMap) Failed!"},
      {AnalyticsJNI::getInstance(), "Analytics_sendEvent3", nullptr},
      {AnalyticsJNI::getInstance(), "Analytics_setDebugMode", "JNI get Java method setDubugMode Failed!"},
      {AnalyticsJNI::getInstance(), "Analytics_getDebugMode", "JNI get Java method endSession Failed!"},
      {SystemFunctionJNI::getInstance(), "System_getSdCardPath", "get MethodGetSdCardPath id Failed!"},
      {SystemFunctionJNI::getInstance(), "System_refreshDCIM", "get MethodRefreshDCIM id Failed!"},
      {SystemFunctionJNI::getInstance(), "System_rateUs", "get MethodRateUs id Failed!"},
      {SystemFunctionJNI::getInstance(), "System_isTablet", "get MethodIsTableAvailable id Failed!"},
      {SystemFunctionJNI::getInstance(), "System_densityScale", "get MethodDensityScale id Failed!"},
      {SystemFunctionJNI::getInstance(), "System_checkNetworkAvailable", "get MethodCheckNetworkAvailable id Failed!"},
      {SystemFunctionJNI::getInstance(), "System_sendEmailAndFilePic", "get MethodSendEmailAndFilePic id Failed!"},
      {SystemFunctionJNI::getInstance(), "System_popAlertDialog", "get Method popAlertDialog id Failed!"},
      {SystemFunctionJNI::getInstance(), "System_makeToast", "get Method makeToast id Failed!"},
      {SystemFunctionJNI::getInstance(), "System_listAssetFiles", "get MethodListAsset id Failed!"},
      {SystemFunctionJNI::getInstance(), "System_sendMailByIntent", "get MethodSendEmail id Failed!"},
      {SystemFunctionJNI::getInstance(), "System_endSession", "get MethodEndSession id Failed!"},
      {SystemFunctionJNI::getInstance(), "System_isRate", "get MethodHasRated id Failed!"},
      {MoreGamesJNI::getInstance(), "MoreGames_init", "get Method init Failed!"},
      {MoreGamesJNI::getInstance(), "MoreGames_refreshIcons", "get Method refreshIcons Failed!"},
      {MoreGamesJNI::getInstance(), "MoreGames_show", "get Method show Failed!"},
      {MoreGamesJNI::getInstance(), "MoreGames_getIconsPath", "get Method getLocalPath Failed!"},
      {MoreGamesJNI::getInstance(), "MoreGames_getButtonImagePath", "get Method getButtonImagePath Failed!"},
      {MoreGamesJNI::getInstance(), "MoreGames_getDefaultAppIconPath", "get Method getDefaultAppIconPath Failed!"},
      {MoreGamesJNI::getInstance(), "MoreGames_getFirstAppIconPath", "get Method getFirstAppIconPath Failed!"},
      {MoreGamesJNI::getInstance(), "MoreGames_getSmallButtonImagePath", "get Method getSmallButtonImagePath Failed!"},
      {RuntimePermissionJNI::getInstance(), "Permission_requestRuntimePermissions",
       "get MethodRequestPermissons id Failed!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gapClass);
    jobject host = newObject(std::string("com/common/android/testing/gaps/") + c.gapClass);
    ASSERT_NE(host, nullptr);
    bool complete = c.bridge->init(env(), host);
    EXPECT_FALSE(env()->ExceptionCheck());
    env()->ExceptionClear();
    env()->DeleteLocalRef(host);
    EXPECT_EQ(complete, c.text == nullptr);
    Texts failures = log.matching("Failed!");
    EXPECT_EQ(failures, c.text ? Texts{c.text} : Texts{});
  }
}

TEST_F(HostTest, ABrokenPermissionHostLeavesTheBridgeNotReady) {
  jobject broken = newObject("com/common/android/testing/gaps/Permission_requestRuntimePermissions");
  EXPECT_FALSE(RuntimePermissionJNI::getInstance()->init(env(), broken));
  env()->DeleteLocalRef(broken);
  EXPECT_FALSE(RuntimePermissionJNI::getInstance()->isReady());
  log.take();
  RuntimePermissionManager::getInstance()->requestRuntimePermissions(1, 0x800000);
  EXPECT_EQ(log.take(), Texts{"RuntimePermissionJNI::requestRuntimePermissions() failed!"});
  EXPECT_EQ(calls(), Texts{});
}

TEST_F(HostTest, AHostObjectOfAnotherKindStopsAtItsFirstMissingMethod) {
  // An ad host handed to the system bridge: the system methods are not there.
  jobject wrong = newObject("com/common/android/testing/gaps/Banner_show");
  EXPECT_FALSE(SystemFunctionJNI::getInstance()->init(env(), wrong));
  env()->DeleteLocalRef(wrong);
  EXPECT_EQ(log.take(), Texts{"get MethodGetSdCardPath id Failed!"});
  EXPECT_EQ(KVRInternalLibManager::getInstance()->getSDCardPath(), "");
  EXPECT_EQ(log.take(), Texts{"SystemFunctionJNI::getSdCardPath() failed!"});
}

// --- Permissions ---------------------------------------------------------

TEST_F(HostTest, PermissionRequestCarriesTheCodeAndASixtyFourBitMask) {
  struct Case {
    int code;
    int64_t mask;
    std::string call;
  } cases[] = {
      {1, RuntimePermission::kPermissionPhotos, "PermissionJNI.requestRuntimePermissions(1, 8388608)"},
      {7, 0x100800000LL, "PermissionJNI.requestRuntimePermissions(7, 4303355904)"},
      {-3, INT64_MIN, "PermissionJNI.requestRuntimePermissions(-3, -9223372036854775808)"},
  };
  for (const auto& c : cases) {
    clearCalls();
    RuntimePermissionManager::getInstance()->requestRuntimePermissions(c.code, c.mask);
    EXPECT_EQ(calls(), Texts{c.call});
    EXPECT_EQ(log.take(), Texts{"(debug) RuntimePermissionJNI.cpp requestRuntimePermissions"});
  }
}

TEST_F(HostTest, PermissionAnswerRunsOnTheMainThreadOnly) {
  std::vector<std::string> answers;
  std::vector<std::thread::id> threads;
  RuntimePermissionManager::getInstance()->permissionResultCallback = [&](int code, bool granted) {
    answers.push_back(std::to_string(code) + (granted ? " granted" : " refused"));
    threads.push_back(std::this_thread::get_id());
  };
  fire("PermissionJNI.granted", nullptr, 1, true);
  fire("PermissionJNI.granted", nullptr, 4, false);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(log.take(), Texts{});
  EXPECT_EQ(scheduler()->pendingMainThreadFunctions(), 2u);
  drain();
  EXPECT_EQ(answers, (std::vector<std::string>{"1 granted", "4 refused"}));
  EXPECT_EQ(threads, std::vector<std::thread::id>(2, std::this_thread::get_id()));
  EXPECT_EQ(log.matching("notify to callback").size(), 2u);
}

// --- More games ------------------------------------------------------------

TEST_F(HostTest, IconListEndsAtTheFirstNull) {
  using Items = std::vector<std::optional<std::string>>;
  struct Case {
    std::optional<Items> answer;
    Texts icons;
  } cases[] = {
      {Items{}, {}},
      {Items{"a.png"}, {"a.png"}},
      {Items{"a.png", "b.png", "c.png"}, {"a.png", "b.png", "c.png"}},
      {Items{"a.png", std::nullopt, "c.png"}, {"a.png"}},
      {Items{std::nullopt, "b.png"}, {}},
      {std::nullopt, {}},  // a null list
  };
  for (const auto& c : cases) {
    answerList("MoreGamesJni.getIconsPath", c.answer);
    log.take();
    EXPECT_EQ(KVRMoreGameManager::getInstance()->getIconsPath(), c.icons);
    Texts expected;
    if (!c.answer) expected.push_back("getIconsPath got a null list");
    for (const auto& i : c.icons) expected.push_back("(debug) ----+++---" + i);
    EXPECT_EQ(log.take(), expected);
  }
}

TEST_F(HostTest, ImagePathsAreReadAndNullsLogged) {
  auto* more = KVRMoreGameManager::getInstance();
  struct Case {
    const char* call;
    std::function<std::string()> read;
    const char* nullText;
  } cases[] = {
      {"MoreGamesJni.getSmallButtonImagePath", [&] { return more->getSmallButtonImagePath(); },
       "Method getSmallButtonImagePath return NULL!"},
      {"MoreGamesJni.getButtonImagePath", [&] { return more->getButtonImagePath(); },
       "Method getButtonImagePath return NULL!"},
      {"MoreGamesJni.getFirstAppIconPath", [&] { return more->getFirstAppIconPath(); },
       "Method getFirstAppIconPath return NULL!"},
      {"MoreGamesJni.getDefaultAppIconPath", [&] { return more->getDefaultAppIconPath(); },
       "Method getDefaultAppIconPath return NULL!"},
  };
  // Beyond the first plane too: not every UTF-8 text is modified UTF-8.
  const std::string path = "/data/more/ボタン \xF0\x9F\x8C\xAD.png";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    answerText(c.call, path.c_str());
    EXPECT_EQ(c.read(), path);
    EXPECT_EQ(log.take(), Texts{"(debug) ----+++---" + path});
    answerText(c.call, nullptr);
    EXPECT_EQ(c.read(), "");
    EXPECT_EQ(log.take(), Texts{c.nullText});
  }
}

TEST_F(HostTest, MoreGamesPageGetsTypeAndMap) {
  auto* more = KVRMoreGameManager::getInstance();
  more->refresh();
  more->show(2);
  std::map<std::string, std::string> values{{"b", "2"}, {"a", "1"}};
  more->show(5, &values);
  KVRInternalLibManager::getInstance()->showMoreGames();
  EXPECT_EQ(calls(), (Texts{"MoreGamesJni.init()", "MoreGamesJni.show(2, {})", "MoreGamesJni.show(5, {a=1, b=2})",
                            "MoreGamesJni.show(1, {})"}));
}

TEST_F(HostTest, IconsDownloadedReachesTheButtonOnTheMainThread) {
  struct Delegate : KVRMoreGameDelegate {
    std::vector<std::thread::id> threads;
    void downloadImagesFinished() override { threads.push_back(std::this_thread::get_id()); }
  } delegate;
  std::vector<std::thread::id> callbackThreads;
  auto* more = KVRMoreGameManager::getInstance();
  more->moreGameDelegate = &delegate;
  more->downloadImagesFinishedCallback = [&] { callbackThreads.push_back(std::this_thread::get_id()); };
  fire("MoreGamesJni.iconsDownloaded");
  EXPECT_TRUE(delegate.threads.empty());
  EXPECT_TRUE(callbackThreads.empty());
  EXPECT_EQ(log.take(), Texts{});
  drain();
  EXPECT_EQ(delegate.threads, std::vector<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(callbackThreads, std::vector<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(log.take(), (Texts{"(debug) ----------->MoreGamesJNI::onDownloadImagesFinished()",
                               "(debug) ----------->MoreGamesJNI::downloadImagesFinished is not null",
                               "(debug) ----------->MoreGamesJNI:delegate is not null"}));
}

// --- System functions and analytics ----------------------------------------

TEST_F(HostTest, SystemCallsReachTheHostAndAnswersComeBack) {
  auto* lib = KVRInternalLibManager::getInstance();
  answerText("SystemFunction.getSdCardPath", "/storage/emulated/0");
  answerFlag("SystemFunction.isTablet", false);
  answerDecimal("SystemFunction.densityScale", 2.625f);
  answerFlag("SystemFunction.checkNetworkAvailable", true);
  answerFlag("SystemFunction.isRate", true);
  answerNumber("SystemFunction.listAssetFiles", 12);
  struct Case {
    std::function<std::string()> call;
    std::string answer;
    std::string hostCall;
    Texts log;
  } cases[] = {
      {[&] { return lib->getSDCardPath(); }, "/storage/emulated/0", "SystemFunction.getSdCardPath()", {}},
      {[&] { return KVRFileUtility::getStoragePath(); }, "/storage/emulated/0", "SystemFunction.getSdCardPath()", {}},
      {[&] { return std::to_string(lib->isTablet()); }, "0", "SystemFunction.isTablet()", {}},
      {[&] { return std::to_string(lib->densityScale()); }, "2.625000", "SystemFunction.densityScale()", {}},
      {[&] { return std::to_string(lib->checkNetworkAvailable()); }, "1", "SystemFunction.checkNetworkAvailable()", {}},
      {[&] { return std::to_string(lib->hasRated()); }, "1", "SystemFunction.isRate()", {}},
      {[&] { return std::to_string(lib->listAssetFiles("res")); },
       "12",
       "SystemFunction.listAssetFiles(res)",
       {"(debug) SystemFunctionJNI.cpp listAssetFiles"}},
      {[&] {
         lib->refreshDCIM("/storage/GorVin/2026-03-05 09:07:03.jpg");
         return std::string();
       },
       "",
       "SystemFunction.refreshDCIM(/storage/GorVin/2026-03-05 09:07:03.jpg)",
       {"(debug) SystemFunctionJNI.cpp refreshDCIM"}},
      {[&] {
         lib->rateUs();
         return std::string();
       },
       "",
       "SystemFunction.rateUs()",
       {"(debug) SystemFunctionJNI.cpp rateUs"}},
      {[&] {
         lib->endSession();
         return std::string();
       },
       "",
       "SystemFunction.endSession()",
       {"(debug) SystemFunctionJNI.cpp endSession"}},
      {[&] {
         lib->sendEmail("Hi", "Look");
         return std::string();
       },
       "",
       "SystemFunction.sendMailByIntent(Hi, Look)",
       {}},
      {[&] {
         lib->sendEmailAndFilePic("Gorvin!", "Look", "/s/shotscreen.png");
         return std::string();
       },
       "",
       "SystemFunction.sendEmailAndFilePic(Gorvin!, Look, /s/shotscreen.png)",
       {}},
      {[&] {
         lib->popAlertDialog("hello");
         return std::string();
       },
       "",
       "SystemFunction.popAlertDialog(hello)",
       {}},
      {[&] {
         lib->makeToast("toast");
         return std::string();
       },
       "",
       "SystemFunction.makeToast(toast)",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hostCall);
    clearCalls();
    EXPECT_EQ(c.call(), c.answer);
    EXPECT_EQ(calls(), Texts{c.hostCall});
    EXPECT_EQ(log.take(), c.log);
  }
  answerText("SystemFunction.getSdCardPath", nullptr);
  EXPECT_EQ(lib->getSDCardPath(), "");
  EXPECT_EQ(log.take(), Texts{"Method getSdCardPath return NULL!"});
}

TEST_F(HostTest, NativeDestroyReleasesTheSystemBridge) {
  recorder("stopHost", "()V");
  clearCalls();
  EXPECT_TRUE(KVRInternalLibManager::getInstance()->isTablet());
  KVRInternalLibManager::getInstance()->rateUs();
  EXPECT_EQ(calls(), Texts{});
  EXPECT_EQ(log.take(),
            (Texts{"SystemFunctionJNI::isTabletAvailable() failed!", "SystemFunctionJNI::rateUs() failed!"}));
  // The other bridges stay.
  Analytics::getInstance()->endSession();
  EXPECT_EQ(calls(), Texts{"AnalyticsCenterJni.endSession()"});
}

TEST_F(HostTest, AnalyticsCallsReachTheHost) {
  auto* analytics = Analytics::getInstance();
  analytics->sendScreenEvent("yumbo0.0_gorvin_eat");
  analytics->sendEvent("tap", "start");
  analytics->sendEvent("style", std::map<std::string, std::string>{{"kind", "japanese"}});
  analytics->sendEvent("shop", "buy", "box", 5000000000LL);
  analytics->setDebugMode(true);
  answerFlag("AnalyticsCenterJni.getDebugMode", true);
  EXPECT_TRUE(analytics->getDebugMode());
  analytics->endSession();
  EXPECT_EQ(calls(),
            (Texts{"AnalyticsCenterJni.sendScreenEvent(yumbo0.0_gorvin_eat)",
                   "AnalyticsCenterJni.sendEvent(tap, start)", "AnalyticsCenterJni.sendEvent(style, {kind=japanese})",
                   "AnalyticsCenterJni.sendEvent(shop, buy, box, 5000000000)", "AnalyticsCenterJni.setDebugMode(true)",
                   "AnalyticsCenterJni.getDebugMode()", "AnalyticsCenterJni.endSession()"}));
  EXPECT_EQ(log.take(), Texts{});
}

TEST_F(HostTest, CallsFromAnotherThreadAttachItAsNativeThread) {
  std::thread([] { KVRInternalLibManager::getInstance()->rateUs(); }).join();
  EXPECT_EQ(calls(), Texts{"SystemFunction.rateUs()"});
  EXPECT_EQ(lastThread(), "NativeThread");
}

TEST_F(HostTest, AJavaExceptionIsClearedAndTheDefaultAnswered) {
  // A text where the host's show() wants a flag: the host throws.
  answerText("CrosspromoAdsJni.show", "yes");
  EXPECT_FALSE(AdsManager::getInstance()->showAds(kTypeCrosspromoAds));
  EXPECT_FALSE(env()->ExceptionCheck());
  EXPECT_EQ(log.take(), Texts{"java exception in show"});
  answerFlag("CrosspromoAdsJni.show", true);
  EXPECT_TRUE(AdsManager::getInstance()->showAds(kTypeCrosspromoAds));
}

TEST_F(HostTest, SaveToAlbumWritesTheJpegThenAsksForTheScanOfWhatItSaved) {
  namespace fs = std::filesystem;
  fs::path storage = fs::temp_directory_path() / ("snack-album-" + std::to_string(::getpid()));
  fs::remove_all(storage);
  fs::create_directories(storage);
  answerText("SystemFunction.getSdCardPath", storage.c_str());

  auto* image = new engine::Image();
  std::vector<unsigned char> pixels(4 * 3 * 4, 200);
  ASSERT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), 4, 3, 8));
  std::vector<bool> results;
  Texts callsAtCallback;
  KVRInternalLibManager::getInstance()->saveToAlbum(
      image,
      [&](bool saved) {
        results.push_back(saved);
        callsAtCallback = calls();
        image->release();  // the callback owns the picture
      },
      "GorVin");
  ASSERT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(callsAtCallback, Texts{"SystemFunction.getSdCardPath()"});

  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(storage / "GorVin")) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(isDateTimeName(files[0].filename().string())) << files[0];
  EXPECT_EQ(calls(),
            (Texts{"SystemFunction.getSdCardPath()", "SystemFunction.refreshDCIM(" + files[0].string() + ")"}));
  engine::Image read;
  ASSERT_TRUE(read.initWithImageFile(files[0].string()));
  EXPECT_EQ(read.getWidth(), 4);
  EXPECT_EQ(read.getHeight(), 3);
  EXPECT_FALSE(read.hasAlpha());

  // Saves that fail (a file where the storage folder or the album should
  // be): false, and no scan of a photo that was never written.
  const fs::path storageIsAFile = storage / "blocked";
  { std::ofstream(storageIsAFile.string()) << "a file, not a folder"; }
  const fs::path albumIsAFile = storage / "album-taken";
  fs::create_directories(albumIsAFile);
  { std::ofstream((albumIsAFile / "GorVin").string()) << "a file, not a folder"; }
  for (const fs::path& place : {storageIsAFile, albumIsAFile}) {
    SCOPED_TRACE(place.string());
    answerText("SystemFunction.getSdCardPath", place.c_str());
    clearCalls();
    auto* failing = new engine::Image();
    ASSERT_TRUE(failing->initWithRawData(pixels.data(), pixels.size(), 4, 3, 8));
    std::vector<bool> failed;
    KVRInternalLibManager::getInstance()->saveToAlbum(
        failing,
        [&](bool saved) {
          failed.push_back(saved);
          failing->release();
        },
        "GorVin");
    EXPECT_EQ(failed, std::vector<bool>{false});
    EXPECT_EQ(calls(), Texts{"SystemFunction.getSdCardPath()"});
  }
  fs::remove_all(storage);
}

// --- The ad manager with a host ---------------------------------------------

TEST_F(HostTest, PreloadAllAdsInItsOrder) {
  AdsManager::getInstance()->preloadAllAds();
  EXPECT_EQ(calls(), (Texts{"BannerAdsJni.preload()", "BannerAdsJni.setAutoShow(false)", "RectAdsJni.preload()",
                            "RectAdsJni.setAutoShow(false)", "InterstitialAdsJni.preload()",
                            "CrosspromoAdsJni.preload()", "RewardedAdsJni.preload()"}));
}

TEST_F(HostTest, ShowAdsAnswersWhatTheHostSays) {
  struct Case {
    int type;
    std::optional<bool> hostAnswer;  // of the kind's show()
    const char* answerCall;
    bool result;
    Texts hostCalls;
  } cases[] = {
      {kTypeCrosspromoAds, std::nullopt, nullptr, false, {"CrosspromoAdsJni.show()"}},
      {kTypeCrosspromoAds, false, "CrosspromoAdsJni.show", false, {"CrosspromoAdsJni.show()"}},
      {kTypeCrosspromoAds, true, "CrosspromoAdsJni.show", true, {"CrosspromoAdsJni.show()"}},
      {kTypeInterstitialAds, true, "InterstitialAdsJni.show", true, {"InterstitialAdsJni.show()"}},
      {kTypeRewardedAds, false, "RewardedAdsJni.show", false, {"RewardedAdsJni.show()"}},
      {kTypeBannerAds, std::nullopt, nullptr, true, {"BannerAdsJni.show()"}},
      {kTypeRectAds, std::nullopt, nullptr, true, {"RectAdsJni.show()"}},
      {0x123, std::nullopt, nullptr, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    if (c.answerCall) answerFlag(c.answerCall, *c.hostAnswer);
    clearCalls();
    EXPECT_EQ(AdsManager::getInstance()->showAds(static_cast<ADS_TYPE>(c.type)), c.result);
    EXPECT_EQ(calls(), c.hostCalls);
  }
}

TEST_F(HostTest, BannerVisibilityPauseAndResume) {
  auto* ads = AdsManager::getInstance();
  ads->setVisiable(kTypeInterstitialAds, false);  // not a view: ignored
  ads->setVisiable(kTypeRectAds, true);
  ads->showAds(kTypeBannerAds);
  ads->pauseAds(kTypeBannerAds);
  ads->pauseAds(kTypeBannerAds);
  ads->resumeAds(kTypeBannerAds);  // still paused once
  ads->resumeAds(kTypeBannerAds);  // back to shown
  ads->setDebugMode(true);
  answerNumber("BannerAdsJni.getAdViewWidth", 320);
  answerNumber("BannerAdsJni.getAdViewHeight", 50);
  EXPECT_EQ(ads->getBannerWidth(), 320);
  EXPECT_EQ(ads->getBannerHeight(), 50);
  ads->setLayoutBanner(kLayoutTopCenter);
  EXPECT_EQ(calls(),
            (Texts{"RectAdsJni.setVisible(true)", "BannerAdsJni.show()", "BannerAdsJni.setVisible(false)",
                   "BannerAdsJni.setVisible(false)", "BannerAdsJni.setVisible(true)", "BannerAdsJni.setDebugMode(true)",
                   "InterstitialAdsJni.setDebugMode(true)", "CrosspromoAdsJni.setDebugMode(true)",
                   "RewardedAdsJni.setDebugMode(true)", "RectAdsJni.setDebugMode(true)",
                   "BannerAdsJni.getAdViewWidth()", "BannerAdsJni.getAdViewHeight()", "BannerAdsJni.setLayout(1)"}));
}

TEST_F(HostTest, FullScreenEventsFromJavaThreadsCountOnTheMainThread) {
  auto* ads = AdsManager::getInstance();
  std::vector<std::string> seen;
  ads->adsExpandedCallback = [&](ADS_TYPE t) {
    seen.push_back("expanded " + std::to_string(t) + (ads->isFullScreenShowing() ? " showing" : " not showing"));
  };
  ads->adsCollapsedCallback = [&](ADS_TYPE t) {
    seen.push_back("collapsed " + std::to_string(t) + (ads->isFullScreenShowing() ? " showing" : " not showing"));
  };
  ads->adsLoadFailedCallback = [&](std::string message, ADS_TYPE t) {
    seen.push_back("failed " + std::to_string(t) + " " + message);
  };
  ads->adsRewardedCallback = [&](std::string item, int amount, bool done) {
    seen.push_back("rewarded " + item + " " + std::to_string(amount) + (done ? " done" : ""));
  };
  fire("InterstitialAdsJni.expanded");
  EXPECT_FALSE(ads->isFullScreenShowing());
  EXPECT_TRUE(seen.empty());
  drain();
  EXPECT_TRUE(ads->isFullScreenShowing());
  fire("InterstitialAdsJni.collapsed");
  fire("CrosspromoAdsJni.failed", "no fill \xF0\x9F\x8C\xAD");
  fire("RewardedAdsJni.rewarded", "coins", 5, true);
  fire("CrosspromoAdsJni.failed", nullptr);
  EXPECT_TRUE(ads->isFullScreenShowing());
  drain();
  EXPECT_FALSE(ads->isFullScreenShowing());
  EXPECT_EQ(seen, (std::vector<std::string>{"expanded 2722 not showing", "collapsed 2722 showing",
                                            "failed 2723 no fill \xF0\x9F\x8C\xAD", "rewarded coins 5 done",
                                            "failed 2723 "}));
  EXPECT_EQ(log.take(), Texts{"nativeOnCrosspromoFailed got a null string"});
}

}  // namespace

using namespace engine;
using testing_support::TestApp;

namespace road {
template <class T>
T* runningLayer(TestApp& app) {
  Scene* s = app.director()->getRunningScene();
  if (!s) return nullptr;
  for (Node* c : s->getChildren())
    if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

Vec2 centreOf(Node* n) {
  Size s = n->getContentSize();
  return n->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

ui::Button* choiceButton(ExtensionScene* scene, int tag) {
  for (Node* n : scene->uiLayer->getChildren())
    for (Node* child : n->getChildren())
      if (auto* b = dynamic_cast<ui::Button*>(child); b && b->getTag() == tag) return b;
  return nullptr;
}

// Only the calls this road is about: screens and ad requests.
std::vector<std::string> roadCalls() {
  std::vector<std::string> out;
  for (const std::string& c : calls())
    if (c.rfind("AnalyticsCenterJni.sendScreenEvent", 0) == 0 || c.rfind("CrosspromoAdsJni.show", 0) == 0 ||
        c == "BannerAdsJni.preload()")
      out.push_back(c);
  return out;
}
}  // namespace road

// The home road as a player walks it: the game's requests to the host and
// the analytics screens arrive in order.
TEST_F(HostTest, TheHomeRoadSendsItsScreensAndAdRequestsInOrder) {
#ifdef SNACK_ASSET_ROOT
  FileUtils::getInstance()->setResourceRoot(SNACK_ASSET_ROOT);
#endif
  clearCalls();
  TestApp app;
  GameApplication game;
  ASSERT_TRUE(game.launch());
  HomeScene* home = nullptr;
  for (int i = 0; i < 60 * 12 && !home; ++i) {
    app.tick();
    drain();
    if (!app.director()->getRunningScene()->isTransition()) home = road::runningLayer<HomeScene>(app);
  }
  ASSERT_NE(home, nullptr);
  app.tickSeconds(11.2f);  // the intro
  app.tap(road::centreOf(home->uiLayout->getButton(kTagStart)));
  app.tickSeconds(3.8f);
  ui::Button* regular = road::choiceButton(home, 0);
  ASSERT_NE(regular, nullptr);
  app.tap(road::centreOf(regular));
  app.tickSeconds(7.0f);
  drain();
  ASSERT_NE(road::runningLayer<GrillSausageScene>(app), nullptr);
  EXPECT_EQ(SingleTon<GameDataManager>::getInstance()->packageStyle, 0);
  EXPECT_EQ(road::roadCalls(), (std::vector<std::string>{
                             "BannerAdsJni.preload()",  // the loading scene asks the host to preload
                             "AnalyticsCenterJni.sendScreenEvent(yumbo0.0_gorvin_home)",
                             "CrosspromoAdsJni.show()",  // the home scene's entry
                             "CrosspromoAdsJni.show()",  // the chosen style
                             "AnalyticsCenterJni.sendScreenEvent(yumbo0.0_gorvin_regular)",
                         }));
}
