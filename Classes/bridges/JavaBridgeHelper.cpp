/*
 * Keeps the process's Java VM pointer, hands each thread its JNI environment and converts text
 * between UTF-8 and Java's UTF-16. The pointer arrives through one of the load hooks, setJavaVM or
 * init, and getJNIEnv answers null until then, so one of them has to run before a bridge can reach
 * Java. Text is passed as UTF-16 units because JNI's own UTF-8 calls use a modified form that
 * differs for characters above U+FFFF. Both directions put U+FFFD in place of what they cannot
 * decode, so bad text never makes a conversion fail.
 */
#include "bridges/JavaBridgeHelper.h"

#include <atomic>
#include <vector>

#include "bridges/BridgeNatives.h"
#include "engine/base/Log.h"

namespace {
// Atomic because it is stored by the thread that loads or starts the VM and read by any thread
// that asks for an environment.
std::atomic<JavaVM*> s_javaVM{nullptr};

// Appends the UTF-16 form of the UTF-8 text; malformed bytes become U+FFFD.
std::vector<jchar> utf8ToUtf16(const std::string& text) {
  std::vector<jchar> out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    unsigned c = *p;
    // The lead byte's top bits give the number of bytes that follow: 0xE2 >> 4 is 0xE, so 2. A
    // stray continuation byte such as 0x82 matches nothing and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // A sequence needs extra + 1 bytes, so one cut off by the end of the text is refused before
    // p[i] could read past it. E2 82 at the end has 2 bytes left, 2 <= 2, and each of the two
    // becomes its own U+FFFD.
    if (extra < 0 || end - p <= extra) {
      out.push_back(0xFFFD);
      ++p;
      continue;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3
    // following bytes. E2 82 AC starts as 0x2, grows to 0x82 and ends as 0x20AC.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    // The smallest code point each length may carry. C0 80 decodes to 0, which is below 0x80, and
    // is refused as overlong.
    static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so a good character behind it survives: C3 41 gives U+FFFD
      // and then "A".
      ++p;
      continue;
    }
    p += extra + 1;
    if (cp >= 0x10000) {
      // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D
      // give D83D and whose lower ten bits 0x200 give DE00.
      cp -= 0x10000;
      out.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<jchar>(cp));
    }
  }
  return out;
}

// Does not check cp: the caller has to replace surrogates first. U+00E9 takes the second branch
// and becomes C3 A9.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

JavaBridgeHelper* JavaBridgeHelper::getInstance() {
  static JavaBridgeHelper* instance = new JavaBridgeHelper();
  return instance;
}

void JavaBridgeHelper::init(JNIEnv* env) {
  JavaVM* vm = nullptr;
  // On failure the VM stored earlier, if there is one, stays in use.
  if (!env || env->GetJavaVM(&vm) != JNI_OK || !vm) {
    BRIDGE_LOG("get JavaVM Failed!");
    return;
  }
  s_javaVM.store(vm);
}

void JavaBridgeHelper::setJavaVM(JavaVM* vm) { s_javaVM.store(vm); }

JavaVM* JavaBridgeHelper::getJavaVM() { return s_javaVM.load(); }

JNIEnv* JavaBridgeHelper::getJNIEnv() {
  JavaVM* vm = s_javaVM.load();
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (state == JNI_OK) return env;
  // Attaching only helps a detached thread; another state, such as an unsupported JNI version,
  // would not be cured by it.
  if (state != JNI_EDETACHED) return nullptr;
  JavaVMAttachArgs args;
  args.version = JNI_VERSION_1_6;
  args.name = const_cast<char*>("NativeThread");
  args.group = nullptr;
#ifdef __ANDROID__
  // Android's jni.h declares this parameter as JNIEnv**, the desktop JDK's as void**.
  if (vm->AttachCurrentThread(&env, &args) != JNI_OK) return nullptr;
#else
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
#endif
  return env;
}

// Takes over the local reference: the caller must not use object afterwards, even when the result
// is null.
jobject JavaBridgeHelper::makeGlobalRef(JNIEnv* env, jobject object) {
  if (!env || !object) return nullptr;
  jobject global = env->NewGlobalRef(object);
  env->DeleteLocalRef(object);
  return global;
}

bool JavaBridgeHelper::clearException(JNIEnv* env, const char* what) {
  if (!env || !env->ExceptionCheck()) return false;
  env->ExceptionDescribe();  // prints the trace and clears it
  env->ExceptionClear();
  BRIDGE_LOG("java exception in %s", what);
  return true;
}

jstring JavaBridgeHelper::newJavaString(JNIEnv* env, const std::string& text) {
  if (!env) return nullptr;
  std::vector<jchar> units = utf8ToUtf16(text);
  jstring s = env->NewString(units.data(), static_cast<jsize>(units.size()));
  // A failed NewString leaves an exception pending, which has to be cleared before the caller
  // makes its next JNI call.
  if (clearException(env, "newJavaString")) return nullptr;
  return s;
}

std::string JavaBridgeHelper::toNativeString(JNIEnv* env, jstring text, const char* what) {
  if (!env || !text) {
    BRIDGE_LOG("%s got a null string", what);
    return "";
  }
  jsize len = env->GetStringLength(text);
  // The units are not promised to end in a zero, so the loop goes by len.
  const jchar* units = env->GetStringChars(text, nullptr);
  if (!units) {
    clearException(env, what);
    BRIDGE_LOG("%s got a null string", what);
    return "";
  }
  std::string out;
  out.reserve(static_cast<size_t>(len));
  for (jsize i = 0; i < len; ++i) {
    char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < len && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // Joins the pair back into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600. The extra ++i steps over the low half.
      u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = 0xFFFD;  // a lone surrogate
    }
    appendUtf8(out, u);
  }
  // Must follow the loop, which still reads units, and pairs with GetStringChars so the VM can
  // free or unpin them.
  env->ReleaseStringChars(text, units);
  return out;
}

// The library loader hands the VM over here (a shared game library), or
// under the name of the game built into the executable (System.loadLibrary
// ("game") then finds the natives in the executable itself).
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  JavaBridgeHelper::setJavaVM(vm);
  return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_game(JavaVM* vm, void*) {
  JavaBridgeHelper::setJavaVM(vm);
  // JNI asks for at least version 1.8 from the load hook of a library linked into the executable.
  return JNI_VERSION_1_8;
}

// The VM finds this function by its exported name, which spells out the Java package, class and
// method; renaming either side alone breaks the link.
extern "C" JNIEXPORT void JNICALL Java_com_common_android_LaunchActivity_nativeInit(JNIEnv* env, jobject) {
  BRIDGE_TRACE("%s", "void Java_com_common_android_LaunchActivity_nativeInit(JNIEnv*, jobject)");
  JavaBridgeHelper::getInstance()->init(env);
}
