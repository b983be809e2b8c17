// Translated texts: string files chosen by the device language, the first
// file to define a key wins, and a change of the device language reloads
// every registered file for the new language (or English).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TestApp.h"
#include "app/LocalizationHelp.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Gives each test its own LocalizationHelp and a folder of small string files. The search paths
// and the LANGUAGE variable outlive a test, so both are saved in SetUp and put back in TearDown.
struct LocalizationTest : ::testing::Test {
  TestApp app;
  LocalizationHelp help;
  std::string folder;
  std::vector<std::string> savedPaths;
  // Empty when LANGUAGE was not set at all, in which case TearDown unsets it instead of storing an
  // empty text.
  std::optional<std::string> savedLanguage;

  void SetUp() override {
    folder = FileUtils::getInstance()->getWritablePath() + "kit-l10n/";
    FileUtils::getInstance()->createDirectory(folder);
    savedPaths = FileUtils::getInstance()->getSearchPaths();
    // The folder goes to the front of the search paths, so its files are found before others of
    // the same name.
    FileUtils::getInstance()->addSearchPath(folder, true);
    if (const char* l = std::getenv("LANGUAGE")) savedLanguage = l;
    // Covers the kinds of entry a language can have: on, off as a boolean and off as the text "0".
    // Italian is left out on purpose for the case of a language not listed.
    write("languages", {{"es", Value(true)}, {"pl", Value(true)}, {"fr", Value(false)}, {"de", Value("0")}});
    write("text_es", {{"hello", Value("hola")}, {"both", Value("de text")}, {"count", Value(3)}});
    write("menu_es", {{"play", Value("jugar")}, {"both", Value("de menu")}, {"flag", Value(true)}});
    write("text_pl", {{"hello", Value("cześć")}});
    write("menu_pl", {{"play", Value("graj")}});
    write("text_en", {{"hello", Value("hello!")}});
    write("menu_en", {{"play", Value("play!")}});
    // The name that results when the language code is still empty.
    write("text_", {{"hello", Value("no code")}});
    deviceLanguage("es");
  }
  void TearDown() override {
    FileUtils::getInstance()->setSearchPaths(savedPaths);
    if (savedLanguage)
      ::setenv("LANGUAGE", savedLanguage->c_str(), 1);
    else
      ::unsetenv("LANGUAGE");
  }
  void write(const std::string& name, const ValueMap& entries) {
    // A failed assertion leaves only this helper, but a fatal failure during SetUp also makes
    // GoogleTest skip the test body.
    ASSERT_TRUE(FileUtils::getInstance()->writeValueMapToFile(entries, folder + name + ".plist"));
  }
  static void deviceLanguage(const char* code) { ::setenv("LANGUAGE", code, 1); }
};

TEST_F(LocalizationTest, DeviceLanguageChoosesTheFiles) {
  help.setup("plist", "languages");
  // The type is the position in the list of codes that LanguageCodes checks, where "es" stands at
  // 5.
  EXPECT_EQ(help.languageType, 5);
  EXPECT_EQ(help.languageCode, "es");
  // Languages that are switched off stay in the table as well.
  EXPECT_EQ(help.languageFlags.size(), 4u);
  EXPECT_TRUE(app.log().contains("=========" + folder + "languages.plist"));

  help.loadFile("plist", "text", {"menu"});
  // Names are kept without the language code, so a later switch can build the file names for the
  // new language from them.
  EXPECT_EQ(help.loadedFiles, (std::vector<std::string>{"text.plist", "menu.plist"}));
  EXPECT_EQ(help.getString("hello"), "hola");
  EXPECT_EQ(help.getString("play"), "jugar");
  EXPECT_EQ(help.getString("both"), "de text");  // the file loaded first wins
  EXPECT_EQ(help.getString("count"), "3");
  EXPECT_EQ(help.getString("flag"), "true");
  // A key without a text comes back unchanged and is logged.
  EXPECT_EQ(help.getString("nothing here"), "nothing here");
  EXPECT_TRUE(app.log().contains("LocalizationHelp: nothing here has not be localized"));
}

TEST_F(LocalizationTest, BeforeSetupTheCodeIsEmpty) {
  help.loadFile("plist", "text");
  EXPECT_EQ(help.getString("hello"), "no code");
}

TEST_F(LocalizationTest, MissingFilesAndRefusedNames) {
  help.setup("plist", "no-such-flags");
  // Without a flag table the device language is still taken over, as the Spanish text below shows.
  EXPECT_TRUE(help.languageFlags.empty());
  help.loadFile("plist", "absent", {"text", "bad.name"});
  // An absent string file adds nothing; a name with a point is not registered.
  EXPECT_EQ(help.loadedFiles, (std::vector<std::string>{"absent.plist", "text.plist"}));
  EXPECT_EQ(help.getString("hello"), "hola");
  EXPECT_TRUE(app.log().contains("bad.name is refused"));
  EXPECT_FALSE(app.log().contains("missing file:"));
}

TEST_F(LocalizationTest, SwitchToAFlaggedLanguageReloads) {
  help.setup("plist", "languages");
  help.loadFile("plist", "text", {"menu"});
  deviceLanguage("pl");
  help.checkLanguage();
  EXPECT_EQ(help.languageType, 14);
  EXPECT_EQ(help.languageCode, "pl");
  EXPECT_EQ(help.getString("hello"), "cześć");
  EXPECT_EQ(help.getString("play"), "graj");
  // The reload drops the old strings, so a key the Polish files lack falls back to itself and not
  // to the Spanish text.
  EXPECT_EQ(help.getString("both"), "both");  // only the Spanish files had it
  EXPECT_EQ(help.loadedFiles, (std::vector<std::string>{"text.plist", "menu.plist"}));
  // Unchanged device language: nothing happens.
  help.strings.clear();
  // The emptied table serves as a marker: a reload would fill it again.
  help.checkLanguage();
  EXPECT_TRUE(help.strings.empty());
}

TEST_F(LocalizationTest, UnflaggedOrUnsupportedLanguages) {
  help.setup("plist", "languages");
  help.loadFile("plist", "text", {"menu"});
  // Not in the flag table: the language stays.
  deviceLanguage("it");
  help.checkLanguage();
  EXPECT_EQ(help.languageCode, "es");
  EXPECT_EQ(help.getString("hello"), "hola");
  // Flagged off (false, or the text "0"): English, again on every check.
  for (const char* code : {"fr", "de"}) {
    SCOPED_TRACE(code);
    deviceLanguage(code);
    help.checkLanguage();
    EXPECT_EQ(help.languageType, 0);
    EXPECT_EQ(help.languageCode, "en");
    EXPECT_EQ(help.getString("hello"), "hello!");
    // The device code still differs from "en", so the next check loads the English files once more
    // and refills the emptied table.
    help.strings.clear();
    help.checkLanguage();
    EXPECT_EQ(help.getString("play"), "play!");
  }
}

TEST_F(LocalizationTest, LanguageCodes) {
  // The index is the language type, so the order matters. Types outside 0 to 14 give English on
  // both sides.
  const char* expected[] = {"en", "zh", "fr", "it", "de", "es", "nl", "ru", "ko", "ja", "hu", "pt", "ar", "nb", "pl"};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(LocalizationHelp::codeForLanguage(i), expected[i]) << i;
  EXPECT_EQ(LocalizationHelp::codeForLanguage(15), "en");
  EXPECT_EQ(LocalizationHelp::codeForLanguage(-1), "en");
}

TEST_F(LocalizationTest, XmlTablesAreOnlyLogged) {
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before it is loaded.
  std::ofstream(folder + "strings_es.xml")
      << "<?xml version=\"1.0\"?>\n<resources><group><string name=\"a\">uno</string>"
         "<item>dos<sub/></item></group></resources>\n";
  help.setup("plist", "languages");
  help.loadFile("xml", "strings");
  // Nothing from the XML can be looked up by key, yet the file is registered like the others.
  EXPECT_TRUE(help.strings.empty());
  EXPECT_EQ(help.loadedFiles, std::vector<std::string>{"strings.xml"});
  EXPECT_TRUE(app.log().contains("string,uno"));
  EXPECT_TRUE(app.log().contains("item,dos"));
  // Two entries are logged but this message comes once: the string element holds only text, while
  // the item element also has a child element.
  EXPECT_EQ(app.log().count("string下面没有子点了"), 1);
}

}  // namespace
