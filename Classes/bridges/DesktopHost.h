#pragma once
// The Java host on a desktop: when a Java VM (libjvm.so) is installed, the
// desktop host jar runs inside the game's process and answers the bridges;
// without one every bridge answers its defaults and the game plays on.

#include <string>

// Looks for libjvm.so ($SNACK_JAVA_VM, else $JAVA_HOME, the JDK the game was
// built with, the system's default JDK) and, when there is one, starts it on a thread of its
// own with the jar on its class path; the host's startup code then introduces
// every host object to the game. The host is told the resource root as it is
// now (its more-games pictures are files of the resource tree). Returns at once: true when a VM was found
// and is being started, false (with one log line) when there is none, the
// jar is missing, or a host has been started before.
bool startDesktopHostAsync(const std::string& jarPath);

// The desktop host jar of this build.
std::string defaultDesktopHostJar();

// Says once why there is no host: every host call then answers its default.
// Each call still logs its failure line (tag "from jni") to the log file, but
// those stay off the terminal unless it shows debug lines; a host that comes
// up later lets them back.
void playWithoutDesktopHost(const char* reason);

// Waits until the start begun by startDesktopHostAsync is over; true when
// the host is up. False at once when no start was begun.
bool waitForDesktopHost();
