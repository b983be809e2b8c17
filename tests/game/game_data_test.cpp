/*
 * Checks the saved game state against a real store file: the starting values in memory, the keys
 * the setters write, and the comma-separated text a food record is turned into and read back from.
 * Each test gets a new temporary folder, and the shared UserDefault is pointed at a file inside
 * it. Tests that must prove a value was saved write it, reopen the store from that file and only
 * then read. The record helpers build and compare whole records, so a case is one line of values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameDataManager.h"
#include "engine/platform/UserDefault.h"

using engine::UserDefault;
namespace fs = std::filesystem;

namespace {

class GameData : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/snack-state-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    store = (dir / "UserDefault.plist").string();
    UserDefault::resetInstanceForPath(store);
  }
  void TearDown() override {
    UserDefault::resetInstanceForPath("");
    std::error_code ec;
    // The error_code overload reports a failed delete through ec instead of throwing out of
    // TearDown.
    fs::remove_all(dir, ec);
  }
  // Drops what is only in memory: what is left was flushed.
  void reopenStore() { UserDefault::resetInstanceForPath(store); }

  fs::path dir;
  std::string store;
  // A separate object for each test, not the getInstance() one, so fields set in memory do not
  // carry over.
  GameDataManager data;
};

// The arguments follow the order of the stored text, where number2 comes last: record(3, true,
// false, "cake", 2.5f, 10, 7) is "3,1,0,cake,2.5,10,7".
FoodData record(int n1, bool f1, bool f2, const std::string& label, float v1, float v2, int n2) {
  FoodData d;
  d.init();
  d.number1 = n1;
  d.flag1 = f1;
  d.flag2 = f2;
  d.label = label;
  d.value1 = v1;
  d.value2 = v2;
  d.number2 = n2;
  return d;
}

// Floats are compared exactly, so a conversion that loses even the last bit fails.
void expectSame(const FoodData& got, const FoodData& want, const std::string& what) {
  EXPECT_EQ(got.number1, want.number1) << what;
  EXPECT_EQ(got.number2, want.number2) << what;
  EXPECT_EQ(got.flag1, want.flag1) << what;
  EXPECT_EQ(got.flag2, want.flag2) << what;
  EXPECT_EQ(got.label, want.label) << what;
  EXPECT_EQ(got.value1, want.value1) << what;
  EXPECT_EQ(got.value2, want.value2) << what;
}

// What an unwritten or too short record reads as; note that flag1 is true here.
const FoodData kDefaults = record(0, true, false, "", 0, 0, 0);

}  // namespace

TEST_F(GameData, InMemoryStateStartsAtZero) {
  EXPECT_EQ(data.packageStyle, PackageStyle::Regular);
  EXPECT_EQ(PackageStyle::Japanese, 1);
  EXPECT_FALSE(data.decorationFlag);
  EXPECT_FALSE(data.snackFinished);
  EXPECT_EQ(data.decorateSubMode, 0);
  EXPECT_EQ(data.backgroundIndex, 0);
  EXPECT_EQ(GameDataManager::getInstance(), GameDataManager::getInstance());
}

TEST_F(GameData, FreshStoreReadsDefaults) {
  EXPECT_EQ(data.getCoint(), 0);
  EXPECT_EQ(data.getBoxName(), "");
  EXPECT_TRUE(data.getFirstTimePrice());
  EXPECT_EQ(data.getPriceDataString(5), "");
  expectSame(data.getPriceData(5), kDefaults, "Price5");
}

TEST_F(GameData, SettersWriteTheirKeysAndFlush) {
  data.setCoint(12.5f);
  data.setBoxName("1700000000000.png");
  data.setFirstTimePrice(false);
  data.setPriceData(2, record(3, true, false, "cake", 2.5f, 10, 7));
  data.setPriceDataString(11, "text");
  reopenStore();
  UserDefault* ud = UserDefault::getInstance();
  EXPECT_EQ(ud->getFloatForKey("Coint"), 12.5f);
  EXPECT_EQ(ud->getStringForKey("Box"), "1700000000000.png");
  // The fallback is true, so a false can only have come from the store.
  EXPECT_FALSE(ud->getBoolForKey("FirstTime", true));
  EXPECT_EQ(ud->getStringForKey("Price2"), "3,1,0,cake,2.5,10,7");
  EXPECT_EQ(ud->getStringForKey("Price11"), "text");
  EXPECT_EQ(data.getCoint(), 12.5f);
  EXPECT_EQ(data.getBoxName(), "1700000000000.png");
  EXPECT_FALSE(data.getFirstTimePrice());
  expectSame(data.getPriceData(2), record(3, true, false, "cake", 2.5f, 10, 7), "Price2");
  expectSame(data.getPriceData(3), kDefaults, "Price3 never written");
}

TEST_F(GameData, RecordsRoundTripThroughTheStore) {
  struct Case {
    FoodData data;
    const char* text;
  };
  // Labels may hold commas: only the first three and the last three separate fields. In
  // "0,1,1,,,1234567,..." the label is therefore a single comma. A null text leaves the spelling
  // open and checks only the values.
  const Case cases[] = {
      {record(3, true, false, "cake", 2.5f, 10, 7), "3,1,0,cake,2.5,10,7"},
      {record(-4, false, true, "salt, pepper", 0.1f, -3.75f, 0), "-4,0,1,salt, pepper,0.1,-3.75,0"},
      {record(0, true, true, ",", 1234567, 1e-7f, INT_MIN), "0,1,1,,,1234567,1e-07,-2147483648"},
      {record(INT_MAX, false, false, "", 100, 1e6f, 1), "2147483647,0,0,,100,1e+06,1"},
      {record(1, true, false, "a,b,,c", 16777216, 3.4028235e38f, 2), nullptr},
  };
  int number = 0;
  for (const Case& c : cases) {
    std::string what = c.data.label;
    if (c.text) {
      EXPECT_EQ(c.data.convertToString(), c.text) << what;
    }
    expectSame(FoodData::convertToFoodData(c.data.convertToString()), c.data, what);
    data.setPriceData(number, c.data);
    reopenStore();
    expectSame(data.getPriceData(number), c.data, what + " (stored)");
    ++number;
  }
}

TEST_F(GameData, ReadsTextsOfTheOldFormAndDefaultsOnBadOnes) {
  struct Case {
    const char* text;
    FoodData want;
  };
  // Numbers beyond the int range stop at its ends, so 99999999999 reads as INT_MAX. A flag is true
  // for any nonzero number: 2 and -1 are true, x is false. Six fields, as in "1,1,1,l,1,1", are
  // one too few, and the whole record falls back to the defaults.
  const Case cases[] = {
      // Values of the old writer: six significant digits.
      {"1,0,1,x,1.23457e+06,7,2", record(1, false, true, "x", 1234570, 7, 2)},
      // Integers read their leading digits; anything else is 0.
      {"-12abc,2,0,,1.5kg,,99999999999", record(-12, true, false, "", 1.5f, 0, INT_MAX)},
      {"+5,x,-1,y,.,-,-99999999999", record(5, false, true, "y", 0, 0, INT_MIN)},
      {"", kDefaults},
      {"1,2,3", kDefaults},
      {"1,1,1,l,1,1", kDefaults},
  };
  for (const Case& c : cases) expectSame(FoodData::convertToFoodData(c.text), c.want, c.text);
}
