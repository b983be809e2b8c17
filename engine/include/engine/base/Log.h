#pragma once
// The engine log: every diagnostic of the engine and the game goes here.
//
// Each line has a level. Every line, whatever its level, goes to the installed
// sinks (tests capture them) and to the log file when one is set; the terminal
// (stderr) shows the lines at its threshold and above (info by default), so a
// player sees what matters and a maintainer finds the rest in the file.

#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

// printf-style lines without tag. log() is the plain trace of the engine and
// the game: debug level.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
// What a player or packager should see: a screenshot written, no sound device.
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Bad input or a failure the engine works around (a missing file, a malformed export).
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Line with a priority and a tag (the host bridge's Android-style log).
void logTagged(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void logv(LogLevel level, const char* tag, const char* format, va_list args);

using LogSink = std::function<void(LogLevel, const std::string& tag, const std::string& line)>;
// Adds a sink; returns an id for removeLogSink. Sinks get every level.
int addLogSink(LogSink sink);
void removeLogSink(int id);

// The terminal threshold: lines below it stay off stderr (Info by default).
void setTerminalLogLevel(LogLevel level);
LogLevel terminalLogLevel();
// Parses "verbose", "debug", "info", "warning" or "error" (any case); false otherwise.
bool parseLogLevel(const std::string& text, LogLevel* level);
// Turns the copy to stderr on or off (on by default; ENGINE_LOG_QUIET=1 turns it off).
void setLogToStderr(bool on);
// Keeps the lines of one tag off the terminal (or lets them back), whatever
// their level; the sinks and the file still get them.
void setTerminalShowsTag(const std::string& tag, bool shown);

// Writes every line from now on, every level, to the file (created anew, its
// folder made when missing). What the file held before is kept beside it as
// "<path>.1" (replacing the one before), so the log of a run that went wrong
// survives the next start. An empty path closes it. False, with a warning,
// when the file cannot be opened. When a line cannot be written later on (a
// full disk), the terminal is told once and the file is given up.
bool setLogFile(const std::string& path);
// The suffix of the previous run's log.
inline constexpr const char* kPreviousLogSuffix = ".1";
// The open log file, or empty (also once it could not be written).
std::string logFilePath();

}  // namespace engine
