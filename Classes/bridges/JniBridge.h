#pragma once
// What every bridge to a Java host object has in common: the object handed
// over by its nativeInit, its class, and the IDs of the methods the bridge
// calls. Until nativeInit has run, nothing is called and every operation
// answers its default.

#include <jni.h>

#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bridges/JavaBridgeHelper.h"

class JniBridge {
 public:
  struct Method {
    const char* name;
    const char* signature;
    const char* failureText;  // logged when the host lacks the method; null: not checked
  };
  struct Texts {
    const char* classFailed;
    const char* cacheFailed;
    bool cacheAfterMethods;  // keep the object only once every method was found;
                             // a failed lookup leaves the bridge not ready
  };

  // nativeInit: takes the object's class, keeps global references to class
  // and object, then looks the methods up in table order; the first missing
  // one is logged and ends the lookup. True when every checked method was
  // found. A later call replaces what an earlier one kept.
  virtual bool init(JNIEnv* env, jobject object);
  // Drops the object and its methods; later calls answer their defaults.
  void release();
  // The object has been kept (some methods may still be missing).
  bool isReady() const;

 protected:
  JniBridge(Texts texts, std::vector<Method> methods);
  virtual ~JniBridge() = default;

  struct State {
    jobject object = nullptr;
    jclass klass = nullptr;
    std::vector<jmethodID> methods;
    ~State();
  };

  // One call on the host: valid when the object, the method and an
  // environment for this thread are all there.
  class Call {
   public:
    explicit operator bool() const { return env != nullptr; }
    JNIEnv* env = nullptr;
    jobject object = nullptr;
    jmethodID method = nullptr;
    std::shared_ptr<const State> keep;  // holds the references for the call
  };
  Call prepare(size_t method) const;
  // After the host returned: clears a Java exception it threw (logged); true
  // when the call went through.
  bool finish(const Call& call, size_t method) const;

  // Calls the method with new Java strings for the texts followed by the
  // plain values: run(env, object, method, args) makes the typed call. The
  // strings are deleted afterwards. True when the bridge was ready and the
  // host returned normally.
  template <class Run>
  bool callWith(size_t method, std::initializer_list<std::string> texts, std::initializer_list<jvalue> values,
                Run&& run) const {
    Call call = prepare(method);
    if (!call) return false;
    std::vector<jvalue> args;
    std::vector<jobject> made;
    for (const auto& text : texts) {
      jvalue v;
      v.l = JavaBridgeHelper::newJavaString(call.env, text);
      made.push_back(v.l);
      args.push_back(v);
    }
    args.insert(args.end(), values.begin(), values.end());
    run(call.env, call.object, call.method, args.empty() ? nullptr : args.data());
    bool ok = finish(call, method);
    for (jobject o : made)
      if (o) call.env->DeleteLocalRef(o);
    return ok;
  }
  // The same for a method without a result.
  bool callVoid(size_t method, std::initializer_list<std::string> texts = {},
                std::initializer_list<jvalue> values = {}) const {
    return callWith(method, texts, values,
                    [](JNIEnv* env, jobject o, jmethodID m, const jvalue* a) { env->CallVoidMethodA(o, m, a); });
  }

  const std::vector<Method>& methods() const { return _methods; }

 private:
  Texts _texts;
  std::vector<Method> _methods;
  mutable std::mutex _mutex;
  std::shared_ptr<const State> _state;
};
