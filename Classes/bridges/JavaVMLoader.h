#pragma once
// Starts a Java VM inside this process from a libjvm.so found at run time;
// the game does not link the VM.

#include <jni.h>

#include <string>
#include <vector>

// The first libjvm.so that exists: $JAVA_HOME's, then the one of the JDK the
// game was built with, then the system's default JDK. "" when there is none.
// $SNACK_JAVA_VM, when set, is the only candidate.
std::string findLibjvm();

// Opens libjvm and creates the VM with the options ("-Djava.class.path=...").
// The calling thread is attached to it. Null with the reason in `error`.
// A process can hold one VM only.
JavaVM* createJavaVM(const std::string& libjvm, const std::vector<std::string>& options, JNIEnv** env,
                     std::string* error);
