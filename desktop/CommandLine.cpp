/*
 * Turns the program's arguments into a CommandLine by looking each one up in two tables, one for
 * flags and one for options with a value. The parse loop tries the flags first, then the value
 * options, and whatever neither table knows becomes the error line. The line's error field doubles
 * as the loop's stop signal, so a failure in a helper needs no return code of its own. The usage
 * text is separate from the tables, so a new option has to be added to both.
 */
#include "CommandLine.h"

namespace {
// Options that take a value, and what the value is, for the error line.
struct ValueOption {
  const char* name;
  const char* value;
  // A pointer to member: the table says which string to fill, and readValue applies it to the line
  // being parsed.
  std::string CommandLine::*field;
};
const ValueOption kValueOptions[] = {
    {"--screenshots", "a folder", &CommandLine::screenshots},
    {"--resources", "a folder", &CommandLine::resources},
};

struct FlagOption {
  const char* name;
  bool CommandLine::*field;
};
// Two spellings may share one field, as --help and -h do.
const FlagOption kFlagOptions[] = {
    {"--help", &CommandLine::help},          {"-h", &CommandLine::help},
    {"--headless", &CommandLine::headless},  {"--script", &CommandLine::scripted},
    {"--demo", &CommandLine::demo},          {"--verbose", &CommandLine::verbose},
    {"--exit-after-first-frame", &CommandLine::firstFrameOnly},
};

constexpr const char* kUsage = R"(Usage: %s [options]

Plays Sausage Snack in a window. Without a display (or with --headless or
--script) a scripted player drives the game headless along both lines and
writes screenshots; a scripted run keeps everything it writes in the build
folder.

Options:
  --headless                 render offscreen, even with a display (a scripted run)
  --script                   let the scripted player drive the game
  --screenshots DIR          where a scripted run writes its screenshots
                             (default: screenshots/ in the build folder)
  --resources DIR            the asset tree (default: the generated one)
  --demo                     show the engine demo instead of the game
  --verbose                  show the debug lines in the terminal too
  --exit-after-first-frame   end after the first frame (start-up timing)
  -h, --help                 show this and end

Environment:
  SNACK_HEADLESS=1           render offscreen, even with a display
  SNACK_RESOURCE_ROOT        the asset tree (--resources wins)
  SNACK_WRITABLE_PATH        the folder of the store, the snack pictures and the
                             log (default ~/.local/share/sausage-snack/)
  XDG_PICTURES_DIR           the pictures folder; photos go to GorVin/ in it
                             (default ~/Pictures/)
  SNACK_LOG_LEVEL            what the terminal shows: verbose, debug, info,
                             warning or error (default info)
  ENGINE_LOG_QUIET=1         keep the log off the terminal (the log file stays)
  SNACK_PRIVACY_URL          the privacy-policy address the home screen opens
  SNACK_JAVA_VM              the libjvm.so of the desktop host (default: found
                             under JAVA_HOME or the JDK)
)";

// A lone "-" counts as an option, while an empty argument does not, so an empty string is accepted
// as a value.
bool isOption(const std::string& argument) { return !argument.empty() && argument[0] == '-'; }

// True when the argument was one of the flags.
bool readFlag(const std::string& argument, CommandLine& line) {
  for (const FlagOption& flag : kFlagOptions) {
    if (argument != flag.name) continue;
    line.*flag.field = true;
    return true;
  }
  return false;
}

// The index of the last argument used, or -1 when the argument was no value option.
long readValue(const std::vector<std::string>& arguments, size_t at, CommandLine& line) {
  for (const ValueOption& option : kValueOptions) {
    if (arguments[at] != option.name) continue;
    // "--screenshots --demo" forgot the folder: it does not make a folder called "--demo".
    if (at + 1 >= arguments.size() || isOption(arguments[at + 1])) {
      line.error = std::string(option.name) + " needs " + option.value;
      // The error is already set, so returning this index rather than -1 keeps the caller from
      // overwriting it with "unknown option".
      return static_cast<long>(at);
    }
    // A repeated option overwrites the earlier value, so the last one wins.
    line.*option.field = arguments[at + 1];
    return static_cast<long>(at + 1);
  }
  return -1;
}
}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (size_t i = 0; i < arguments.size() && line.error.empty(); ++i) {
    const std::string& argument = arguments[i];
    if (readFlag(argument, line)) continue;
    long last = readValue(arguments, i, line);
    if (last >= 0) {
      // Skips the value just used: with "--screenshots out --demo", i goes from 0 to 1 here and
      // the loop's ++i moves on to "--demo".
      i = static_cast<size_t>(last);
      continue;
    }
    line.error = (isOption(argument) ? "unknown option " : "unexpected argument ") + argument;
  }
  return line;
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  // Starts at 1 to leave out the program's name; an argc of 0 or 1 gives an empty list and thus
  // the defaults.
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return parseCommandLine(arguments);
}

std::string usageText(const std::string& program) {
  std::string text = kUsage;
  const std::string placeholder = "%s";
  // Replaces the first %s only, and kUsage must contain one: otherwise find returns npos and
  // replace throws std::out_of_range.
  text.replace(text.find(placeholder), placeholder.size(), program);
  return text;
}
