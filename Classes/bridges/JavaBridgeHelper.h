#pragma once
// The process's Java VM, and the JNI plumbing every bridge shares: the
// environment of the calling thread, global references and text passing.

#include <jni.h>

#include <string>

#include "engine/base/Log.h"

// Log tag and priority of the bridge's failure lines.
#define BRIDGE_LOG(...) ::engine::logTagged(::engine::LogLevel::Error, "from jni", __VA_ARGS__)
// The bridge's trace of calls that went well (paths read, entry points reached):
// same tag, debug priority, so the terminal stays quiet.
#define BRIDGE_TRACE(...) ::engine::logTagged(::engine::LogLevel::Debug, "from jni", __VA_ARGS__)

class JavaBridgeHelper {
 public:
  // Made on first use, never freed.
  static JavaBridgeHelper* getInstance();
  virtual ~JavaBridgeHelper() = default;

  // Keeps the Java VM of the environment; logs "get JavaVM Failed!" when
  // there is none.
  virtual void init(JNIEnv* env);

  // The VM as the library loader (or a native starter) hands it over.
  static void setJavaVM(JavaVM* vm);
  static JavaVM* getJavaVM();

  // The calling thread's environment, attaching the thread to the VM first
  // (as "NativeThread"; it stays attached). Null when there is no VM or the
  // thread cannot be attached. Any thread.
  static JNIEnv* getJNIEnv();

  // A global reference to the object; its local reference is deleted. Null
  // for a null object.
  static jobject makeGlobalRef(JNIEnv* env, jobject object);

  // Clears a pending Java exception; true when there was one. `what` names
  // the failed step in the log line.
  static bool clearException(JNIEnv* env, const char* what);

  // A new local Java string holding the UTF-8 text (bytes that are not UTF-8
  // become U+FFFD). Null when the VM cannot make it.
  static jstring newJavaString(JNIEnv* env, const std::string& text);
  // The UTF-8 text of a Java string. A null string (or environment) is
  // logged as "<what> got a null string" and read as "".
  static std::string toNativeString(JNIEnv* env, jstring text, const char* what);

 protected:
  JavaBridgeHelper() = default;
};

// A local reference that is deleted when it goes out of scope. Native threads
// stay attached for good, so nothing would ever free their local references.
class LocalRef {
 public:
  LocalRef(JNIEnv* env, jobject object) : _env(env), _object(object) {}
  ~LocalRef() {
    if (_object) _env->DeleteLocalRef(_object);
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  jobject get() const { return _object; }
  template <class T>
  T as() const {
    return static_cast<T>(_object);
  }

 private:
  JNIEnv* _env;
  jobject _object;
};
