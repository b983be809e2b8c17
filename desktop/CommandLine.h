#pragma once
// The desktop game's command line: what it asks for, its usage text, and the
// one line that says what is wrong with it.

#include <string>
#include <vector>

struct CommandLine {
  bool help = false;
  bool headless = false;
  bool scripted = false;
  bool demo = false;
  bool verbose = false;
  bool firstFrameOnly = false;
  // Empty: the defaults.
  std::string screenshots;
  std::string resources;
  // Empty when every argument is understood; otherwise what is wrong, one line.
  std::string error;
};

// Reads the arguments after the program's name. Stops at the first argument
// that is wrong.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);
CommandLine parseCommandLine(int argc, const char* const* argv);

// What --help prints: every option and the environment variables the game reads.
std::string usageText(const std::string& program);

// Exit codes beside 0: arguments that are not understood.
constexpr int kExitBadArguments = 2;
