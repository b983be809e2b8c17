/*
 * Finds a libjvm.so on disk and creates a Java VM from it through dlopen and dlsym. findLibjvm
 * only checks that a file exists; whether it can be loaded shows in createJavaVM, which reports
 * each failure as text instead of logging it. On success the creating thread is attached and has
 * to detach itself when it is done with Java.
 */
#include "bridges/JavaVMLoader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

namespace {
bool isFile(const std::string& path) {
  std::error_code ec;
  // The error_code overload reports an unreadable path as false instead of throwing.
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}
}  // namespace

std::string findLibjvm() {
  // SNACK_JAVA_VM names the one VM to use (a path that does not exist: none).
  if (const char* chosen = std::getenv("SNACK_JAVA_VM")) return isFile(chosen) ? chosen : "";
  std::vector<std::string> candidates;
  // An empty JAVA_HOME is passed over, as it would turn the candidates into paths from the file
  // system's root.
  if (const char* home = std::getenv("JAVA_HOME"); home && *home) {
    candidates.push_back(std::string(home) + "/lib/server/libjvm.so");
    candidates.push_back(std::string(home) + "/jre/lib/server/libjvm.so");
  }
#ifdef SNACK_LIBJVM_PATH
  candidates.push_back(SNACK_LIBJVM_PATH);
#endif
  candidates.push_back("/usr/lib/jvm/default-java/lib/server/libjvm.so");
  for (const auto& c : candidates)
    if (isFile(c)) return c;
  return "";
}

JavaVM* createJavaVM(const std::string& libjvm, const std::vector<std::string>& options, JNIEnv** env,
                     std::string* error) {
  auto fail = [&](const std::string& why) -> JavaVM* {
    if (error) *error = why;
    return nullptr;
  };
  // The handle is never closed, because the VM's code has to stay mapped for as long as it runs.
  void* lib = dlopen(libjvm.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!lib) return fail(std::string("cannot open ") + libjvm + ": " + dlerror());
  using CreateFn = jint (*)(JavaVM**, void**, void*);
  using CreatedFn = jint (*)(JavaVM**, jsize, jsize*);
  auto create = reinterpret_cast<CreateFn>(dlsym(lib, "JNI_CreateJavaVM"));
  auto created = reinterpret_cast<CreatedFn>(dlsym(lib, "JNI_GetCreatedJavaVMs"));
  if (!create || !created) return fail(libjvm + " has no JNI_CreateJavaVM");
  JavaVM* existing = nullptr;
  jsize count = 0;
  // Asked before creating, since a second VM in the process would be refused anyway and this gives
  // a clearer reason.
  if (created(&existing, 1, &count) == JNI_OK && count > 0) return fail("a Java VM runs in this process already");

  std::vector<JavaVMOption> jvmOptions(options.size());
  for (size_t i = 0; i < options.size(); ++i) {
    // Points into the caller's strings without copying, so options must stay unchanged until
    // create returns.
    jvmOptions[i].optionString = const_cast<char*>(options[i].c_str());
    jvmOptions[i].extraInfo = nullptr;
  }
  JavaVMInitArgs args;
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(jvmOptions.size());
  args.options = jvmOptions.data();
  // An option the VM does not know makes the creation fail instead of being dropped silently.
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* localEnv = nullptr;
  jint rc = create(&vm, reinterpret_cast<void**>(&localEnv), &args);
  if (rc != JNI_OK || !vm) return fail("JNI_CreateJavaVM failed with " + std::to_string(rc));
  if (env) *env = localEnv;
  return vm;
}
