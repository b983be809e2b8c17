#pragma once
// The engine log: every diagnostic of the engine and the game goes here.
// Lines go to stderr and to any installed sinks (tests capture them).

#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

// printf-style line at info level, without tag.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Line with a priority and a tag (the host bridge's Android-style log).
void logTagged(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void logv(LogLevel level, const char* tag, const char* format, va_list args);

using LogSink = std::function<void(LogLevel, const std::string& tag, const std::string& line)>;
// Adds a sink; returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);
// Turns the copy to stderr on or off (on by default; ENGINE_LOG_QUIET=1 turns it off).
void setLogToStderr(bool on);

}  // namespace engine
