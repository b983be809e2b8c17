/*
 * Writes two property lists into a temporary directory once for the suite, then checks what a
 * ConfigManager hands back after loading them. The expected values are worked out by hand from the
 * two lists, so lists and expectations have to change together. Load order matters: the first file
 * to bring a top-level key decides its value, and the tests load the pair both ways round to show
 * it. The rest covers the fallbacks: a file that does not exist, a name that is not listed, and a
 * position outside the price array.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "app/ConfigManager.h"

using engine::Color4B;
namespace fs = std::filesystem;

namespace {

// The body goes in unescaped inside the top-level dictionary, so it has to be complete key and
// value pairs.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

// Each irregular entry feeds an expectation further down: the bare string among the dictionaries,
// the empty path, the colour with three numbers, and the second count whose key differs in one
// capital.
const char* const kMainBody = R"(
  <key>dectype</key>
  <dict>
    <key>normal</key>
    <array>
      <dict><key>TypeName</key><string>topping</string><key>IconImageName</key><string>icon_topping</string></dict>
      <dict><key>TypeName</key><string>sauce</string><key>path</key><string></string></dict>
      <string>not a category</string>
      <dict><key>TypeName</key><string>box</string><key>path</key><string>boxes</string><key>IconImageName</key><string>icon_box</string></dict>
    </array>
  </dict>
  <key>decoration</key>
  <dict>
    <key>topping</key>
    <dict><key>totalcount</key><integer>12</integer></dict>
    <key>box</key>
    <dict>
      <key>totalcount</key><integer>6</integer>
      <key>beginIndex</key><integer>2</integer>
      <key>rotatable</key><false/>
      <key>zoomable</key><false/>
      <key>eatable</key><false/>
      <key>single</key><false/>
      <key>small</key><true/>
      <key>typename</key><string>boxtype</string>
      <key>Totalcount</key><integer>99</integer>
    </dict>
  </dict>
  <key>color</key>
  <array>
    <string>255,128,0,255</string>
    <string>10.9,20,30,255</string>
    <string>1,2,3</string>
    <string>300,-5,abc,255</string>
  </array>
  <key>price</key>
  <array><integer>5</integer><integer>8</integer></array>
)";

// Repeats "dectype" and "color" with contents unlike the main list, so a test can tell which file
// won; "extra" occurs only here.
const char* const kSecondBody = R"(
  <key>dectype</key>
  <dict><key>normal</key><array/></dict>
  <key>color</key>
  <array><string>1,1,1,1</string></array>
  <key>extra</key>
  <string>added</string>
)";

class Config : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/snack-config-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    // The unnamed stream is closed at the end of the statement, so the text is on disk before a
    // test loads it.
    std::ofstream(dir / "config.plist") << plist(kMainBody);
    std::ofstream(dir / "second.plist") << plist(kSecondBody);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    // The overload with an error code reports a failed removal through ec instead of throwing
    // during teardown.
    fs::remove_all(dir, ec);
  }
  static std::string file(const char* name) { return (dir / name).string(); }

  // Static because the suite hooks run without a fixture object.
  static fs::path dir;
  ConfigManager config;  // a fresh manager per test
};

fs::path Config::dir;

// Four strings give three colours: 10.9 becomes 10, "1,2,3" adds nothing, and "300,-5,abc,255"
// becomes 255, 0, 0, 255.
const std::vector<Color4B> kColours = {{255, 128, 0, 255}, {10, 20, 30, 255}, {255, 0, 0, 255}};

}  // namespace

TEST_F(Config, ColoursAreParsedOnceHoweverOftenTheFileIsLoaded) {
  testing_support::LogCapture log;
  config.loadFile(file("config.plist"));
  // Fractions truncate; out-of-range and unreadable numbers are held to 0..255;
  // an entry with three numbers is skipped with a log line.
  EXPECT_EQ(config.getColor(), kColours);
  EXPECT_EQ(log.count("needs four numbers"), 1);

  // A copy taken before the second load, so the comparison shows whether loading again altered the
  // map.
  engine::ValueMap first = config.getConfigMap();
  config.loadFile(file("config.plist"));
  EXPECT_EQ(config.getConfigMap(), first);
  // Parsing the list a second time and appending would give six colours here.
  EXPECT_EQ(config.getColor(), kColours);
}

TEST_F(Config, LaterFilesOnlyAddNewTopLevelKeys) {
  config.loadFile(file("config.plist"));
  config.loadFile(file("second.plist"));
  // The first "dectype" and "color" stay; the new key joins.
  EXPECT_EQ(config.getDecorateType("normal").size(), 3u);
  EXPECT_EQ(config.getColor(), kColours);
  EXPECT_EQ(config.getConfigMap().at("extra").asString(), "added");

  // The same files in the opposite order: now the empty "normal" array and the single colour came
  // first and stay.
  ConfigManager other;
  other.loadFile(file("second.plist"));
  other.loadFile(file("config.plist"));
  EXPECT_TRUE(other.getDecorateType("normal").empty());
  EXPECT_EQ(other.getColor(), (std::vector<Color4B>{{1, 1, 1, 1}}));
  // Dictionaries are not merged below the top level.
  EXPECT_EQ(other.getDecorateFile("box").totalCount, 6);
}

TEST_F(Config, MissingFileAddsNothing) {
  game_testing::allowMissingAssets();  // asks for files that do not exist on purpose
  testing_support::LogCapture log;
  config.loadFile(file("absent.plist"));
  EXPECT_TRUE(config.getConfigMap().empty());
  EXPECT_TRUE(config.getColor().empty());
  EXPECT_TRUE(config.getDecorateType("normal").empty());
  EXPECT_EQ(config.getDecorateFile("topping").totalCount, 0);
  // Position 0 is already out of range when no price was loaded, so the fallback of 0 is returned.
  EXPECT_EQ(config.getPrice(0), 0);
  EXPECT_TRUE(log.contains("missing file: " + file("absent.plist")));
}

TEST_F(Config, CategoriesOfADecorationSet) {
  config.loadFile(file("config.plist"));
  std::vector<DecorateTypeConfigData> types = config.getDecorateType("normal");
  // The element that is no dictionary is skipped.
  ASSERT_EQ(types.size(), 3u);
  struct Want {
    const char *type, *path, *icon;
  };
  const Want want[] = {
      {"topping", "topping", "icon_topping"},  // no "path": the type name
      {"sauce", "sauce", ""},                  // empty "path": the type name
      {"box", "boxes", "icon_box"},            // a "path" stays as written
  };
  for (size_t i = 0; i < types.size(); ++i) {
    SCOPED_TRACE(want[i].type);
    EXPECT_EQ(types[i].decTypeName, want[i].type);
    EXPECT_EQ(types[i].decPath, want[i].path);
    EXPECT_EQ(types[i].decIconName, want[i].icon);
  }
  // A set name that is not in the file gives an empty list.
  EXPECT_TRUE(config.getDecorateType("japanese").empty());
  // Handed-out records are copies.
  types[0].decTypeName = "changed";
  EXPECT_EQ(config.getDecorateType("normal")[0].decTypeName, "topping");
}

TEST_F(Config, SettingsOfACategory) {
  config.loadFile(file("config.plist"));
  struct Want {
    const char* category;
    int totalCount, beginIndex;
    bool rotatable, zoomable, eatable, single, small;
    const char* typeName;
  };
  // "topping" sets only its count, so the rest of its row shows the defaults; "unknown" has no
  // entry and shows the same defaults with a count of 0 and its own name as type name.
  const Want want[] = {
      {"topping", 12, 0, true, true, true, true, false, "topping"},
      // Keys match exactly: "Totalcount" is ignored.
      {"box", 6, 2, false, false, false, false, true, "boxtype"},
      {"unknown", 0, 0, true, true, true, true, false, "unknown"},
  };
  for (const Want& w : want) {
    SCOPED_TRACE(w.category);
    DecorateConfigData d = config.getDecorateFile(w.category);
    EXPECT_EQ(d.name, w.category);
    EXPECT_EQ(d.typeName, w.typeName);
    EXPECT_EQ(d.totalCount, w.totalCount);
    EXPECT_EQ(d.beginIndex, w.beginIndex);
    EXPECT_EQ(d.rotatable, w.rotatable);
    EXPECT_EQ(d.zoomable, w.zoomable);
    EXPECT_EQ(d.eatable, w.eatable);
    EXPECT_EQ(d.single, w.single);
    EXPECT_EQ(d.small, w.small);
  }
  // init resets every setting but keeps the type name.
  DecorateConfigData box = DecorateConfigData::copy(config.getDecorateFile("box"));
  // The box differs from the default in each setting checked below, so a value that init left
  // alone would show up.
  box.init();
  EXPECT_EQ(box.totalCount, 0);
  EXPECT_TRUE(box.rotatable);
  EXPECT_FALSE(box.small);
  EXPECT_EQ(box.name, "");
  EXPECT_EQ(box.typeName, "boxtype");
}

TEST_F(Config, PricesByPosition) {
  config.loadFile(file("config.plist"));
  EXPECT_EQ(config.getPriceDataVector().size(), 2u);
  testing_support::LogCapture log;
  // With two prices the valid positions are 0 and 1. Position 2 is the first past the end and -1
  // lies before the start; both return 0 and log once, which makes the two messages counted below.
  const std::pair<int, int> cases[] = {{0, 5}, {1, 8}, {2, 0}, {-1, 0}};
  for (auto [index, price] : cases) EXPECT_EQ(config.getPrice(index), price) << index;
  EXPECT_EQ(log.count("index is out of the price array count"), 2);
}
