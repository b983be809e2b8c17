// The desktop game's command line as it is read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

// Hands argument lists straight to parseCommandLine and compares the fields of the CommandLine it
// returns, so no game process is started. A refused list comes back as text in error, which stays
// empty on success, and usageText is searched for the option names as a player types them. The
// tests share no state and can run in any order.
TEST(CommandLine, EveryOptionIsRead) {
  // The list starts with the first option, without a program name. Flags follow both folder
  // values, so a value that swallowed too much or too little would show up here.
  const CommandLine line = parseCommandLine({"--headless", "--script", "--screenshots", "shots", "--resources",
                                             "res", "--demo", "--verbose", "--exit-after-first-frame"});
  EXPECT_EQ(line.error, "");
  EXPECT_FALSE(line.help);
  EXPECT_TRUE(line.headless);
  EXPECT_TRUE(line.scripted);
  EXPECT_TRUE(line.demo);
  EXPECT_TRUE(line.verbose);
  EXPECT_TRUE(line.firstFrameOnly);
  EXPECT_EQ(line.screenshots, "shots");
  EXPECT_EQ(line.resources, "res");
}

TEST(CommandLine, NothingAskedForKeepsTheDefaults) {
  const CommandLine line = parseCommandLine(std::vector<std::string>{});
  EXPECT_EQ(line.error, "");
  EXPECT_FALSE(line.help || line.headless || line.scripted || line.demo || line.verbose || line.firstFrameOnly);
  EXPECT_EQ(line.screenshots, "");
  EXPECT_EQ(line.resources, "");
}

// In the case with --demo, -x and --help, the unknown option wins: help stays false although it is
// asked for later.
TEST(CommandLine, HelpAndWhatIsWrong) {
  struct Case {
    std::vector<std::string> arguments;
    bool help;
    std::string error;
  } cases[] = {
      {{"--help"}, true, ""},
      {{"-h"}, true, ""},
      {{"--demo", "--help"}, true, ""},
      {{"--frobnicate"}, false, "unknown option --frobnicate"},
      {{"--demo", "-x", "--help"}, false, "unknown option -x"},
      {{"--Headless"}, false, "unknown option --Headless"},
      {{"--screenshots=shots"}, false, "unknown option --screenshots=shots"},
      {{"shots"}, false, "unexpected argument shots"},
      {{"--screenshots"}, false, "--screenshots needs a folder"},
      {{"--resources"}, false, "--resources needs a folder"},
      // The folder was forgotten: the next option is not taken for it.
      {{"--screenshots", "--demo"}, false, "--screenshots needs a folder"},
  };
  for (const Case& c : cases) {
    const CommandLine line = parseCommandLine(c.arguments);
    // front() needs a non-empty list, so a case without arguments cannot be added here. It labels
    // a failure with the first argument only, which several cases share.
    EXPECT_EQ(line.help, c.help) << c.arguments.front();
    EXPECT_EQ(line.error, c.error) << c.arguments.front();
  }
}

TEST(CommandLine, TheUsageNamesEveryOptionAndTheGamesEnvironment) {
  const std::string usage = usageText("sausage_snack");
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(usage.rfind("Usage: sausage_snack [options]", 0), 0u) << usage;
  for (const char* name : {"--headless", "--script", "--screenshots DIR", "--resources DIR", "--demo", "--verbose",
                           "--exit-after-first-frame", "-h, --help", "SNACK_HEADLESS", "SNACK_RESOURCE_ROOT",
                           "SNACK_WRITABLE_PATH", "XDG_PICTURES_DIR", "SNACK_LOG_LEVEL", "ENGINE_LOG_QUIET",
                           "SNACK_PRIVACY_URL", "SNACK_JAVA_VM"})
    EXPECT_NE(usage.find(name), std::string::npos) << name;
}

}  // namespace
