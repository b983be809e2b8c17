/*
 * Connects a native bridge to one Java object and resolves the methods it calls. init builds a
 * complete State aside and publishes it under the mutex; prepare copies the shared pointer, so a
 * call under way keeps its references alive even if release or another init replaces the State.
 * The mutex guards only that pointer and is not held while Java runs, so the host may call back
 * into the bridge.
 */
#include "bridges/JniBridge.h"

#include "engine/base/Log.h"

JniBridge::JniBridge(Texts texts, std::vector<Method> methods) : _texts(texts), _methods(std::move(methods)) {}

JniBridge::State::~State() {
  // The last call that used these references has returned.
  JNIEnv* env = JavaBridgeHelper::getJNIEnv();
  // Without an environment the global references cannot be deleted.
  if (!env) return;
  if (object) env->DeleteGlobalRef(object);
  if (klass) env->DeleteGlobalRef(klass);
}

bool JniBridge::init(JNIEnv* env, jobject object) {
  jclass local = (env && object) ? env->GetObjectClass(object) : nullptr;
  if (!local) {
    JavaBridgeHelper::clearException(env, _texts.classFailed);
    BRIDGE_LOG("%s", _texts.classFailed);
    return false;
  }
  auto state = std::make_shared<State>();
  // When only one of the two references can be made, State's destructor deletes it.
  auto keep = [&]() -> bool {
    state->klass = static_cast<jclass>(env->NewGlobalRef(local));
    state->object = env->NewGlobalRef(object);
    if (state->klass && state->object) return true;
    BRIDGE_LOG("%s", _texts.cacheFailed);
    return false;
  };
  auto publish = [&] {
    std::lock_guard<std::mutex> lock(_mutex);
    _state = state;
  };
  // Failing here returns before publish, so a State from an earlier init stays in place.
  if (!_texts.cacheAfterMethods && !keep()) {
    env->DeleteLocalRef(local);
    return false;
  }
  bool complete = true;
  // One slot per table row, so a method's index in the table is also its index here; null means
  // not found.
  state->methods.assign(_methods.size(), nullptr);
  for (size_t i = 0; i < _methods.size(); ++i) {
    jmethodID id = env->GetMethodID(local, _methods[i].name, _methods[i].signature);
    if (!id) {
      // A missing method leaves NoSuchMethodError pending; no JNI call may
      // follow until it is cleared.
      env->ExceptionClear();
      // An optional method just leaves its slot null, and prepare then refuses calls to it.
      if (!_methods[i].failureText) continue;
      BRIDGE_LOG("%s", _methods[i].failureText);
      complete = false;
      break;
    }
    state->methods[i] = id;
  }
  if (_texts.cacheAfterMethods) {
    // Nothing is kept unless every method is there: the bridge is not ready.
    if (!complete || !keep()) state = std::make_shared<State>();
    publish();
  } else {
    // Published even when incomplete: if the second of three methods is missing, the first can be
    // called while slots two and three stay null, and init returns false although isReady is true.
    publish();
  }
  env->DeleteLocalRef(local);
  return complete && state->object;
}

void JniBridge::release() {
  std::shared_ptr<const State> old;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // The old State leaves the lock in old, so its destructor makes its JNI calls after the mutex
    // is free.
    old.swap(_state);
  }
}

bool JniBridge::isReady() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _state && _state->object;
}

JniBridge::Call JniBridge::prepare(size_t method) const {
  Call call;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    call.keep = _state;
  }
  // An empty Call tests false, which callers take as the sign to answer their default.
  if (!call.keep || !call.keep->object || method >= call.keep->methods.size() || !call.keep->methods[method])
    return Call();
  JNIEnv* env = JavaBridgeHelper::getJNIEnv();
  if (!env) return Call();
  call.env = env;
  call.object = call.keep->object;
  call.method = call.keep->methods[method];
  return call;
}

bool JniBridge::finish(const Call& call, size_t method) const {
  return !JavaBridgeHelper::clearException(call.env, _methods[method].name);
}
