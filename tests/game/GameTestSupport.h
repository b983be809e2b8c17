#pragma once
// Helpers shared by the game's tests.

namespace game_testing {
// The running test expects missing-file lines (a test of bad input).
void allowMissingAssets();
}  // namespace game_testing
