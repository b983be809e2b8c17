/*
 * Calls the Java methods of the more-games page and turns their results into C++ strings and
 * lists. A call names its method by an enum constant, the JniBridge base makes the call, and a
 * failure is logged here and answered with an empty value. In the other direction, nativeInit
 * hands over the Java object, and the download notice is posted to the main thread before it
 * reaches KVRMoreGameManager.
 */
#include "bridges/MoreGamesJNI.h"

#include "bridges/BridgeNatives.h"
#include "bridges/JavaMaps.h"
#include "bridges/KVRMoreGameManager.h"
#include "bridges/MainThread.h"

MoreGamesJNI* MoreGamesJNI::getInstance() {
  static MoreGamesJNI* instance = new MoreGamesJNI();
  return instance;
}

// The rows stand in the order of the enum in the header, because a constant serves as the index of
// its row: kShow is 1, and row 1, counted from 0, is "show". A new method has to take the same
// place in both lists.
MoreGamesJNI::MoreGamesJNI()
    : JniBridge({"get MoreGamesJni class Failed!", "Cache Java Obj Failed!", false},
                {
                    {"init", "()V", "get Method init Failed!"},
                    {"show", "(ILjava/util/HashMap;)V", "get Method show Failed!"},
                    {"getSmallButtonImagePath", "()Ljava/lang/String;", "get Method getSmallButtonImagePath Failed!"},
                    {"getButtonImagePath", "()Ljava/lang/String;", "get Method getButtonImagePath Failed!"},
                    {"getFirstAppIconPath", "()Ljava/lang/String;", "get Method getFirstAppIconPath Failed!"},
                    {"getDefaultAppIconPath", "()Ljava/lang/String;", "get Method getDefaultAppIconPath Failed!"},
                    {"getIconsPath", "()Ljava/util/ArrayList;", "get Method getLocalPath Failed!"},
                    {"refreshIcons", "()V", "get Method refreshIcons Failed!"},
                }) {}

void MoreGamesJNI::init() {
  if (!callVoid(kInit)) BRIDGE_LOG("MoreGamesJNI::init failed!");
}

void MoreGamesJNI::show(int animation, const std::map<std::string, std::string>* values) {
  Call call = prepare(kShow);
  if (!call) {
    BRIDGE_LOG("MoreGamesJNI::show() failed!");
    return;
  }
  // A null pointer becomes an empty map, so the host receives a HashMap and not null. The
  // temporary map lives until the end of this statement, which is long enough to be copied into
  // Java.
  LocalRef map(call.env, newJavaHashMap(call.env, values ? *values : std::map<std::string, std::string>()));
  if (!map.get()) {
    BRIDGE_LOG("MoreGamesJNI::show() failed!");
    return;
  }
  jvalue a[2];
  // jvalue is a union, so the member has to fit the signature (ILjava/util/HashMap;)V: the int
  // goes into i, the object into l, in that order.
  a[0].i = animation;
  a[1].l = map.get();
  call.env->CallVoidMethodA(call.object, call.method, a);
  // Comes straight after the call, because this is where an exception thrown by the Java method
  // gets reported.
  finish(call, kShow);
}

// Does the work of the four path getters. A failed call logs notReadyText and a Java null logs the
// method's name; both give "".
std::string MoreGamesJNI::imagePath(size_t method, const char* notReadyText) {
  std::string path;
  bool gotNull = false;
  bool ok = callWith(method, {}, {}, [&](JNIEnv* env, jobject o, jmethodID m, const jvalue* a) {
    LocalRef text(env, env->CallObjectMethodA(o, m, a));
    // Leaves before the conversion, since few JNI calls are allowed while an exception is pending.
    if (env->ExceptionCheck()) return;  // finish() reports it
    gotNull = !text.get();
    if (!gotNull) path = JavaBridgeHelper::toNativeString(env, text.as<jstring>(), methods()[method].name);
  });
  if (!ok) {
    BRIDGE_LOG("%s", notReadyText);
    return "";
  }
  if (gotNull) {
    BRIDGE_LOG("Method %s return NULL!", methods()[method].name);
    return "";
  }
  BRIDGE_TRACE("----+++---%s", path.c_str());
  return path;
}

std::string MoreGamesJNI::getSmallButtonImagePath() {
  return imagePath(kGetSmallButtonImagePath, "get Method getSmallButtonImagePath Failed!");
}

std::string MoreGamesJNI::getButtonImagePath() {
  return imagePath(kGetButtonImagePath, "get Method getButtonImagePath Failed!");
}

std::string MoreGamesJNI::getFirstAppIconPath() {
  return imagePath(kGetFirstAppIconPath, "get getFirstAppIconPath Failed!");
}

std::string MoreGamesJNI::getDefaultAppIconPath() {
  return imagePath(kGetDefaultAppIconPath, "get Method getDefaultAppIconPath Failed!");
}

std::vector<std::string> MoreGamesJNI::getIconsPath() {
  std::vector<std::string> icons;
  bool ok = callWith(kGetIconsPath, {}, {}, [&](JNIEnv* env, jobject o, jmethodID m, const jvalue* a) {
    LocalRef list(env, env->CallObjectMethodA(o, m, a));
    if (env->ExceptionCheck()) return;  // finish() reports it
    icons = readJavaStringList(env, list.get(), "getIconsPath");
  });
  // The caller gets the same empty list for a failed call as for a host without icons; the log
  // line tells them apart.
  if (!ok) {
    BRIDGE_LOG("MoreGamesJNI::getIconsPath() failed!");
    return {};
  }
  for (const auto& icon : icons) BRIDGE_TRACE("----+++---%s", icon.c_str());
  return icons;
}

void MoreGamesJNI::refreshIcons() { callVoid(kRefreshIcons); }

// The init with two arguments is inherited from JniBridge and takes the Java object; the one
// without arguments calls the Java method "init".
extern "C" JNIEXPORT void JNICALL Java_com_common_android_moregame_MoreGamesJni_nativeInit(JNIEnv* env, jobject thiz) {
  MoreGamesJNI::getInstance()->init(env, thiz);
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_moregame_MoreGamesJni_nativeMoreGamesIconDownloaded(JNIEnv*,
                                                                                                              jobject) {
  // The notice carries no data, so nothing is captured and the manager is looked up when the
  // function runs.
  postToMainThread([] { KVRMoreGameManager::getInstance()->onDownloadImagesFinished(); });
}
