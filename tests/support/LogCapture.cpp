/*
 * Stores engine log lines as they arrive through a sink that captures this object, so the sink is
 * removed before its members go. Writers and readers share one mutex, and lines() hands out a
 * copy.
 */
#include "LogCapture.h"

namespace testing_support {

LogCapture::LogCapture() {
  _sink = engine::addLogSink([this](engine::LogLevel, const std::string& tag, const std::string& line) {
    std::lock_guard<std::mutex> lock(_mutex);
    // A line "x" tagged "gl" is kept as "[gl] x", so searches can match the tag too.
    _lines.push_back(tag.empty() ? line : "[" + tag + "] " + line);
  });
}

LogCapture::~LogCapture() { engine::removeLogSink(_sink); }

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _lines;
}

int LogCapture::count(const std::string& text) const {
  std::lock_guard<std::mutex> lock(_mutex);
  int n = 0;
  for (auto& l : _lines)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> lock(_mutex);
  _lines.clear();
}

}  // namespace testing_support
