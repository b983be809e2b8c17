#pragma once
// Runs this test program again in a process of its own, for a test that needs
// a fresh process (or one that must watch a whole run end).

#include <string>

namespace testing_support {

struct SelfRun {
  int status = -1;  // as pclose gives it; 0 when every test passed
  std::string output;  // stdout and stderr together
};

// Only the tests of the filter, in their own order and not sharded, whatever
// this run was given; `environment` ("NAME=value ...") is set for it.
SelfRun runSelf(const std::string& filter, const std::string& environment = "");

}  // namespace testing_support
