#pragma once
// Each game test starts from what a test process has at its start, also when
// the whole binary runs in one process: the files set-up as the environment
// made it, an empty writable folder and store, quiet sound with no history,
// no armature registered and an empty food holder.

#include <gtest/gtest.h>

namespace game_testing {
// Appended after the environment's own listener (it remembers the file set-up
// that listener made at program start). Owned by gtest.
::testing::TestEventListener* newFreshSessionListener();
}  // namespace game_testing
