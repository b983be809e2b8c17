/*
 * Formats log lines and passes them to the terminal, to an optional file and to registered sinks.
 * The logging functions all end in logv, which writes to the terminal and the file under one mutex
 * and calls the sinks after releasing it. The level and tag settings limit the terminal only; the
 * file and the sinks get every line. The mutex is not recursive, so nothing that holds it may log.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace engine {
namespace {
// Shared by all threads and guarded by its mutex. file and filePath change together: the path is
// empty whenever no file is open. Setting ENGINE_LOG_QUIET, even to an empty value, turns the
// terminal off from the start, until setLogToStderr changes it.
struct LogState {
  std::mutex mutex;
  std::map<int, LogSink> sinks;
  int nextId = 1;
  bool toStderr = std::getenv("ENGINE_LOG_QUIET") == nullptr;
  LogLevel terminalLevel = LogLevel::Info;
  std::set<std::string> tagsOffTerminal;
  FILE* file = nullptr;
  std::string filePath;
};
LogState& state() {
  // Never destroyed: lines logged by other static destructors at exit still find it.
  static LogState* s = new LogState;
  return *s;
}

char levelLetter(LogLevel level) {
  switch (level) {
    case LogLevel::Verbose: return 'V';
    case LogLevel::Debug: return 'D';
    case LogLevel::Info: return 'I';
    case LogLevel::Warn: return 'W';
    case LogLevel::Error: return 'E';
  }
  return '?';
}

std::string format(const char* format, va_list args) {
  char stackBuf[1024];
  va_list copy;
  // The first vsnprintf uses up its argument list, and a long line needs a second pass over the
  // arguments, so the first pass works on a copy.
  va_copy(copy, args);
  int n = std::vsnprintf(stackBuf, sizeof stackBuf, format, copy);
  va_end(copy);
  std::string line;
  if (n < 0) {
    // On a formatting error the bare format string is logged, so the message is not lost
    // altogether.
    line = format;
  } else if (static_cast<size_t>(n) < sizeof stackBuf) {
    line.assign(stackBuf, static_cast<size_t>(n));
  } else {
    // One extra byte holds the terminator that vsnprintf writes and is cut off again below. A line
    // of 1023 characters still fits the stack buffer; one of 1024 comes here.
    line.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(line.data(), line.size(), format, args);
    line.resize(static_cast<size_t>(n));
  }
  return line;
}

// "18:04:05.123" in local time, for the file.
std::string timeOfDay() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(ms));
  return buf;
}

// Under the lock. False when the line did not reach the disk; the error is left in errno.
bool writeToFile(LogState& s, LogLevel level, const std::string& shown) {
  // Cleared so that an error left over from an earlier call is not reported as the cause.
  errno = 0;
  bool written = std::fprintf(s.file, "%s %c %s\n", timeOfDay().c_str(), levelLetter(level), shown.c_str()) >= 0;
  // A crash must not take the last lines with it.
  return std::fflush(s.file) == 0 && written;
}

// Under the lock: a file that cannot take a line (a full disk) is given up,
// so that nobody is pointed to a log that stays empty.
std::string giveUpFile(LogState& s) {
  // The path is saved and returned so that logv can name the file in its warning once the lock is
  // released.
  std::string path = s.filePath;
  std::fclose(s.file);
  s.file = nullptr;
  s.filePath.clear();
  return path;
}

// Keeps the log of the run before as "<path>.1". Only a plain file is moved
// away: a device or a pipe given as the log stays where it is.
void keepPreviousLog(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  // Replaces an older file of that name, so just one earlier log is kept. A failed rename is
  // ignored.
  std::filesystem::rename(path, path.string() + kPreviousLogSuffix, ec);
}
}  // namespace

void logv(LogLevel level, const char* tag, const char* fmt, va_list args) {
  std::string line = format(fmt, args);
  std::string tagStr = tag ? tag : "";
  // The terminal and the file get the tag in front, as in "[sdl] text"; sinks receive the tag and
  // the bare line separately.
  std::string shown = tagStr.empty() ? line : "[" + tagStr + "] " + line;
  std::vector<LogSink> sinks;
  std::string unwritable;
  int writeError = 0;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    LogState& s = state();
    // Copied so that the sinks can be called without the lock. A sink may then log, or add and
    // remove sinks, without a deadlock; one removed by another thread meanwhile can still get this
    // line.
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    if (s.toStderr && level >= s.terminalLevel && !s.tagsOffTerminal.count(tagStr))
      std::fprintf(stderr, "%s\n", shown.c_str());
    if (s.file && !writeToFile(s, level, shown)) {
      writeError = errno;
      unwritable = giveUpFile(s);
    }
  }
  for (auto& sink : sinks) sink(level, tagStr, line);
  // The warning passes through logv again, which is possible only because the lock is free. The
  // file has been given up by then, so this failure does not repeat itself.
  if (!unwritable.empty())
    logWarning("cannot write the log file %s (%s): the log goes on without it", unwritable.c_str(),
               writeError ? std::strerror(writeError) : "write failed");
}

// Expects the enclosing function's last named parameter to be called format.
#define ENGINE_LOG_AT(level)        \
  va_list args;                     \
  va_start(args, format);           \
  logv(level, nullptr, format, args); \
  va_end(args)

void log(const char* format, ...) { ENGINE_LOG_AT(LogLevel::Debug); }
void logDebug(const char* format, ...) { ENGINE_LOG_AT(LogLevel::Debug); }
void logInfo(const char* format, ...) { ENGINE_LOG_AT(LogLevel::Info); }
void logWarning(const char* format, ...) { ENGINE_LOG_AT(LogLevel::Warn); }
void logError(const char* format, ...) { ENGINE_LOG_AT(LogLevel::Error); }

#undef ENGINE_LOG_AT

void logTagged(LogLevel level, const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  logv(level, tag, format, args);
  va_end(args);
}

// The returned id is the handle for removeLogSink. Ids count up from 1 and are not reused after a
// removal.
int addLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(state().mutex);
  int id = state().nextId++;
  state().sinks[id] = std::move(sink);
  return id;
}

void removeLogSink(int id) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().sinks.erase(id);
}

void setTerminalLogLevel(LogLevel level) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().terminalLevel = level;
}

LogLevel terminalLogLevel() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().terminalLevel;
}

// Ignores case, so "Warn" and "WARNING" both give Warn. For an unknown name it returns false and
// leaves *level as it was.
bool parseLogLevel(const std::string& text, LogLevel* level) {
  std::string t = text;
  // The character is taken as unsigned because tolower is undefined for negative values, which
  // bytes outside ASCII can be.
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::map<std::string, LogLevel> kNames = {
      {"verbose", LogLevel::Verbose}, {"debug", LogLevel::Debug}, {"info", LogLevel::Info},
      {"warning", LogLevel::Warn},    {"warn", LogLevel::Warn},   {"error", LogLevel::Error}};
  auto it = kNames.find(t);
  if (it == kNames.end()) return false;
  *level = it->second;
  return true;
}

void setLogToStderr(bool on) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().toStderr = on;
}

void setTerminalShowsTag(const std::string& tag, bool shown) {
  std::lock_guard<std::mutex> lock(state().mutex);
  if (shown)
    state().tagsOffTerminal.erase(tag);
  else
    state().tagsOffTerminal.insert(tag);
}

// Switches the log to a new file, or closes the current one when the path is empty. If the new
// file cannot be opened, the current one stays in use.
bool setLogFile(const std::string& path) {
  FILE* opened = nullptr;
  if (!path.empty()) {
    std::error_code ec;
    std::filesystem::path p(path);
    // An error here is not looked at, since opening the file below fails in that case and reports
    // it.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    // Must come before fopen, whose "w" mode would empty the previous log.
    keepPreviousLog(p);
    opened = std::fopen(path.c_str(), "w");
    if (!opened) {
      logWarning("cannot write the log file %s", path.c_str());
      return false;
    }
  }
  // Taken only now, because the warning above locks the same mutex through logv.
  std::lock_guard<std::mutex> lock(state().mutex);
  if (state().file) std::fclose(state().file);
  state().file = opened;
  state().filePath = opened ? path : std::string();
  return true;
}

std::string logFilePath() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().filePath;
}

}  // namespace engine
