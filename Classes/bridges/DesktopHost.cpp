#include "bridges/DesktopHost.h"

#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

#include "bridges/BridgeNatives.h"
#include "bridges/JavaBridgeHelper.h"
#include "bridges/JavaVMLoader.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {
// The tag of the bridges' lines (JavaBridgeHelper.h).
constexpr const char* kBridgeTag = "from jni";

std::mutex s_mutex;
bool s_begun = false;
std::shared_future<bool> s_started;

// The host's own lines join the engine log (tag "host"), at the level the host gives.
void JNICALL hostLog(JNIEnv* env, jclass, jint level, jstring line) {
  std::string text = JavaBridgeHelper::toNativeString(env, line, "the host's log line");
  auto engineLevel = level >= static_cast<jint>(engine::LogLevel::Warn) ? engine::LogLevel::Warn
                     : level >= static_cast<jint>(engine::LogLevel::Info) ? engine::LogLevel::Info
                                                                            : engine::LogLevel::Debug;
  engine::logTagged(engineLevel, "host", "%s", text.c_str());
}

void bindHostLog(JNIEnv* env) {
  jclass backend = env->FindClass("com/common/android/desktop/DesktopBackend");
  JNINativeMethod method{const_cast<char*>("nativeLog"), const_cast<char*>("(ILjava/lang/String;)V"),
                         reinterpret_cast<void*>(&hostLog)};
  // A host without the native keeps writing its lines to stderr itself.
  if (!backend || env->RegisterNatives(backend, &method, 1) != JNI_OK) env->ExceptionClear();
  if (backend) env->DeleteLocalRef(backend);
}

// On the host's own thread: the VM, the natives, then the host's startup.
// resources: the game's resource root, where the host finds its more-games pictures.
bool runHost(const std::string& libjvm, const std::string& jar, const std::string& writable,
             const std::string& resources) {
  JNIEnv* env = nullptr;
  std::string error;
  // -Xrs: the game keeps its own signal handling (Ctrl-C, termination).
  JavaVM* vm = createJavaVM(libjvm, {"-Djava.class.path=" + jar, "-Dsnack.resources=" + resources, "-Xrs"}, &env,
                            &error);
  if (!vm) {
    engine::logWarning("desktop host not started: %s", error.c_str());
    playWithoutDesktopHost("no desktop host");
    return false;
  }
  JavaBridgeHelper::setJavaVM(vm);
  registerBridgeNatives(env);
  bindHostLog(env);
  bool ok = false;
  jclass launcher = env->FindClass("com/common/android/desktop/DesktopLauncher");
  jmethodID start = launcher ? env->GetStaticMethodID(launcher, "start", "(Ljava/lang/String;)V") : nullptr;
  if (start) {
    jstring path = JavaBridgeHelper::newJavaString(env, writable);
    env->CallStaticVoidMethod(launcher, start, path);
    ok = !JavaBridgeHelper::clearException(env, "the desktop host's start");
    if (path) env->DeleteLocalRef(path);
  } else {
    JavaBridgeHelper::clearException(env, "the desktop host's start");
    engine::logWarning("desktop host not started: %s has no desktop launcher", jar.c_str());
  }
  if (!ok) playWithoutDesktopHost("no desktop host");
  if (launcher) env->DeleteLocalRef(launcher);
  // The VM stays; host threads attach to it as they need.
  vm->DetachCurrentThread();
  if (ok) {
    engine::setTerminalShowsTag(kBridgeTag, true);
    engine::logDebug("desktop host started (%s)", jar.c_str());
  }
  return ok;
}
}  // namespace

std::string defaultDesktopHostJar() {
#ifdef SNACK_DESKTOP_HOST_JAR
  return SNACK_DESKTOP_HOST_JAR;
#else
  return "";
#endif
}

void playWithoutDesktopHost(const char* reason) {
  engine::logInfo("%s: the host services answer their defaults", reason);
  // About three calls a scene would otherwise each say the same on the
  // terminal; the log file keeps them.
  if (engine::terminalLogLevel() >= engine::LogLevel::Info) engine::setTerminalShowsTag(kBridgeTag, false);
}

bool startDesktopHostAsync(const std::string& jarPath) {
  std::lock_guard<std::mutex> lock(s_mutex);
  if (s_begun) {
    engine::logWarning("desktop host not started: it has been started before");
    return false;
  }
  std::string libjvm = findLibjvm();
  if (libjvm.empty()) {
    playWithoutDesktopHost("no Java VM found");
    return false;
  }
  std::error_code ec;
  if (jarPath.empty() || !std::filesystem::is_regular_file(jarPath, ec)) {
    engine::logWarning("desktop host jar not found (%s)", jarPath.c_str());
    playWithoutDesktopHost("no desktop host");
    return false;
  }
  std::string writable = engine::FileUtils::getInstance()->getWritablePath();
  // Absolute, so that the host's paths stay valid whatever the current folder.
  std::string resources = std::filesystem::absolute(engine::FileUtils::getInstance()->getResourceRoot(), ec).string();
  std::packaged_task<bool()> task(
      [libjvm, jarPath, writable, resources] { return runHost(libjvm, jarPath, writable, resources); });
  s_started = task.get_future().share();
  s_begun = true;
  std::thread(std::move(task)).detach();
  return true;
}

bool waitForDesktopHost() {
  std::shared_future<bool> started;
  {
    std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_begun) return false;
    started = s_started;
  }
  return started.get();
}
