/*
 * Builds a shell command from this process's own executable path, runs it and reads its output to
 * the end before collecting the exit status. Status stays -1 if the path or the pipe can't be had.
 */
#include "RunSelf.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace testing_support {

SelfRun runSelf(const std::string& filter, const std::string& environment) {
  SelfRun run;
  std::error_code ec;
  const std::string exe = std::filesystem::canonical("/proc/self/exe", ec).string();
  if (ec) return run;
  // The environment is unquoted so the shell splits several assignments; the filter is quoted so
  // its * isn't expanded.
  const std::string command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX -u GTEST_SHUFFLE " + environment + " '" +
                              exe + "' --gtest_shuffle=0 --gtest_filter='" + filter + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) run.output.append(buf, n);
  run.status = ::pclose(pipe);
  return run;
}

}  // namespace testing_support
