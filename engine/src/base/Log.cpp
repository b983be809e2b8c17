#include "engine/base/Log.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

namespace engine {
namespace {
struct LogState {
  std::mutex mutex;
  std::map<int, LogSink> sinks;
  int nextId = 1;
  bool toStderr = std::getenv("ENGINE_LOG_QUIET") == nullptr;
};
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

void logv(LogLevel level, const char* tag, const char* format, va_list args) {
  char stackBuf[1024];
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(stackBuf, sizeof stackBuf, format, copy);
  va_end(copy);
  std::string line;
  if (n < 0) {
    line = format;
  } else if (static_cast<size_t>(n) < sizeof stackBuf) {
    line.assign(stackBuf, static_cast<size_t>(n));
  } else {
    line.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(line.data(), line.size(), format, args);
    line.resize(static_cast<size_t>(n));
  }
  std::vector<LogSink> sinks;
  bool toStderr;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    for (auto& [id, sink] : state().sinks) sinks.push_back(sink);
    toStderr = state().toStderr;
  }
  std::string tagStr = tag ? tag : "";
  if (toStderr) {
    if (tagStr.empty())
      std::fprintf(stderr, "%s\n", line.c_str());
    else
      std::fprintf(stderr, "[%s] %s\n", tagStr.c_str(), line.c_str());
  }
  for (auto& sink : sinks) sink(level, tagStr, line);
}

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  logv(LogLevel::Info, nullptr, format, args);
  va_end(args);
}

void logTagged(LogLevel level, const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  logv(level, tag, format, args);
  va_end(args);
}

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

void setLogToStderr(bool on) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().toStderr = on;
}

}  // namespace engine
