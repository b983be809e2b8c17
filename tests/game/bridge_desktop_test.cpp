// Finding a Java VM for the desktop host, and playing on without one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "LogCapture.h"
#include "StderrCapture.h"
#include "bridges/DesktopHost.h"
#include "bridges/JavaVMLoader.h"
#include "bridges/KVRInternalLibManager.h"

namespace {
namespace fs = std::filesystem;

// Sets an environment variable for one scope, or unsets it when value is null, and puts the
// earlier state back in the destructor. The name is kept as a bare pointer, so it must outlive the
// object, as a string literal does.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    // A variable set to "" is not the same as an unset one, so presence is kept apart from the
    // text. Both must be read before the change below.
    _had = std::getenv(name) != nullptr;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (_had)
      setenv(_name, _old.c_str(), 1);
    else
      unsetenv(_name);
  }

 private:
  const char* _name;
  std::string _old;
  bool _had = false;
};

TEST(DesktopHostLookup, WhichVirtualMachineIsUsed) {
  fs::path jdk = fs::temp_directory_path() / ("snack-jdk-" + std::to_string(::getpid()));
  fs::create_directories(jdk / "lib/server");
  // The file has no content and could not be loaded, so an answer naming it comes from looking for
  // the file, not from opening it as a library.
  std::ofstream(jdk / "lib/server/libjvm.so") << "";
  fs::path empty = jdk / "empty";
  fs::create_directories(empty);
  const std::string fake = (jdk / "lib/server/libjvm.so").string();
  const std::string jdkHome = jdk.string(), emptyHome = empty.string(), missing = "/nonexistent/libjvm.so";
  struct Case {
    const std::string* chosen;    // SNACK_JAVA_VM
    const std::string* javaHome;  // JAVA_HOME
    std::string found;
  } cases[] = {
      {nullptr, &jdkHome, fake},
      {&fake, &emptyHome, fake},
      {&missing, &jdkHome, ""},                  // the chosen one only
      {nullptr, &emptyHome, SNACK_LIBJVM_PATH},  // the JDK of the build
  };
  for (const auto& c : cases) {
    // Both guards end with the loop pass, so the next case starts from the process's own
    // environment.
    ScopedEnv chosen("SNACK_JAVA_VM", c.chosen);
    ScopedEnv home("JAVA_HOME", c.javaHome);
    EXPECT_EQ(findLibjvm(), c.found);
  }
  fs::remove_all(jdk);
}

TEST(DesktopHostLookup, WithoutVirtualMachineTheGamePlaysOn) {
  // A chosen path that does not exist ends the search, as the third case above shows, so this
  // finds no VM even on a machine with a JDK.
  const std::string missing = "/nonexistent/libjvm.so";
  ScopedEnv chosen("SNACK_JAVA_VM", &missing);
  const engine::LogLevel level = engine::terminalLogLevel();
  engine::setTerminalLogLevel(engine::LogLevel::Info);
  testing_support::LogCapture log;
  testing_support::StderrCapture terminal;
  EXPECT_FALSE(startDesktopHostAsync(defaultDesktopHostJar()));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"no Java VM found: the host services answer their defaults"});
  EXPECT_FALSE(waitForDesktopHost());
  // Said once; each call's own failure line goes to the log only.
  EXPECT_TRUE(KVRInternalLibManager::getInstance()->isTablet());  // the default
  KVRInternalLibManager::getInstance()->densityScale();
  // The text is copied before the capture is undone, and the terminal settings go back before the
  // checks on it print anything.
  const std::string shown = terminal.text();
  terminal.restore();
  engine::setTerminalShowsTag("from jni", true);
  engine::setTerminalLogLevel(level);
  EXPECT_NE(shown.find("no Java VM found"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("[from jni]"), std::string::npos) << shown;
  EXPECT_TRUE(log.contains("[from jni] SystemFunctionJNI::isTabletAvailable() failed!"));
  EXPECT_TRUE(log.contains("[from jni] SystemFunctionJNI::densityScale() failed!"));
}

}  // namespace
