#pragma once
// java.util.HashMap and java.util.ArrayList for the bridges.

#include <jni.h>

#include <map>
#include <string>
#include <vector>

// A new local java/util/HashMap holding the pairs; null (logged) when the
// class or its methods cannot be had.
jobject newJavaHashMap(JNIEnv* env, const std::map<std::string, std::string>& values);

// The texts of a java/util/ArrayList of strings, up to its first null (or
// non-text) element. A null list reads as empty; `what` names the caller in
// the log lines.
std::vector<std::string> readJavaStringList(JNIEnv* env, jobject list, const char* what);
