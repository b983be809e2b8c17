#pragma once
// Catches what is written to the process's stderr (file descriptor 2) while
// it lives, for tests of what a player's terminal shows.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

class StderrCapture {
 public:
  StderrCapture() {
    char path[] = "/tmp/snack-stderr-XXXXXX";
    int fd = mkstemp(path);
    _path = path;
    std::fflush(stderr);
    _saved = dup(2);
    dup2(fd, 2);
    close(fd);
  }
  ~StderrCapture() {
    restore();
    std::remove(_path.c_str());
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Everything written so far.
  std::string text() {
    std::fflush(stderr);
    std::ifstream in(_path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void restore() {
    if (_saved < 0) return;
    std::fflush(stderr);
    dup2(_saved, 2);
    close(_saved);
    _saved = -1;
  }

 private:
  std::string _path;
  int _saved = -1;
};

}  // namespace testing_support
