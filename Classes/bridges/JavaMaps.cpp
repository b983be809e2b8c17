/*
 * Builds a Java HashMap from a native map and reads a Java ArrayList into native strings. Both
 * look up class and methods anew on each call and hold their temporary references in LocalRef,
 * since a thread that stays attached would otherwise pile them up. Java exceptions are cleared
 * here, so callers see only a null map or a shorter list.
 */
#include "bridges/JavaMaps.h"

#include "bridges/JavaBridgeHelper.h"

jobject newJavaHashMap(JNIEnv* env, const std::map<std::string, std::string>& values) {
  LocalRef cls(env, env->FindClass("java/util/HashMap"));
  if (!cls.get()) {
    JavaBridgeHelper::clearException(env, "java/util/HashMap");
    BRIDGE_LOG("get class java/util/HashMap Failed!");
    return nullptr;
  }
  jmethodID create = env->GetMethodID(cls.as<jclass>(), "<init>", "()V");
  // Not looked up when create is missing, because the failed lookup has left an exception pending.
  jmethodID put =
      create ? env->GetMethodID(cls.as<jclass>(), "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;")
             : nullptr;
  if (!create || !put) {
    env->ExceptionClear();
    BRIDGE_LOG("get Method of java/util/HashMap Failed!");
    return nullptr;
  }
  jobject map = env->NewObject(cls.as<jclass>(), create);
  if (!map) {
    JavaBridgeHelper::clearException(env, "new java/util/HashMap");
    return nullptr;
  }
  for (const auto& [key, value] : values) {
    LocalRef k(env, JavaBridgeHelper::newJavaString(env, key));
    LocalRef v(env, JavaBridgeHelper::newJavaString(env, value));
    // put returns the value it replaced as a new local reference, or null; holding it here frees
    // it with each pair.
    LocalRef previous(env, env->CallObjectMethod(map, put, k.get(), v.get()));
    // A pair whose put throws is logged and left out, and the loop goes on with the next one.
    JavaBridgeHelper::clearException(env, "java/util/HashMap.put");
  }
  // The one local reference not deleted here; the caller owns it.
  return map;
}

std::vector<std::string> readJavaStringList(JNIEnv* env, jobject list, const char* what) {
  std::vector<std::string> out;
  if (!list) {
    BRIDGE_LOG("%s got a null list", what);
    return out;
  }
  LocalRef cls(env, env->FindClass("java/util/ArrayList"));
  LocalRef stringClass(env, env->FindClass("java/lang/String"));
  if (!cls.get() || !stringClass.get()) {
    JavaBridgeHelper::clearException(env, "java/util/ArrayList");
    BRIDGE_LOG("get class java/util/ArrayList Failed!");
    return out;
  }
  // These IDs belong to ArrayList, so list has to be an ArrayList or a subclass of it.
  jmethodID size = env->GetMethodID(cls.as<jclass>(), "size", "()I");
  jmethodID get = size ? env->GetMethodID(cls.as<jclass>(), "get", "(I)Ljava/lang/Object;") : nullptr;
  if (!size || !get) {
    env->ExceptionClear();
    BRIDGE_LOG("get Method of java/util/ArrayList Failed!");
    return out;
  }
  jint n = env->CallIntMethod(list, size);
  if (JavaBridgeHelper::clearException(env, what)) return out;
  for (jint i = 0; i < n; ++i) {
    LocalRef item(env, env->CallObjectMethod(list, get, i));
    // Stops at the first null or exception but keeps what was read: "a", null, "b" gives just "a".
    if (JavaBridgeHelper::clearException(env, what) || !item.get()) break;
    // toNativeString treats the object as a jstring, so its type has to be proved first.
    if (!env->IsInstanceOf(item.get(), stringClass.as<jclass>())) {
      BRIDGE_LOG("%s: element %d is not a text", what, static_cast<int>(i));
      break;
    }
    out.push_back(JavaBridgeHelper::toNativeString(env, item.as<jstring>(), what));
  }
  return out;
}
