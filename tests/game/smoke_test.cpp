#include <gtest/gtest.h>

namespace game {
extern const char* const kGameVersion;
}

TEST(GameLibrary, Links) { EXPECT_STREQ(game::kGameVersion, "1.0"); }
