/*
 * Checks how Device derives the language from environment variables and which addresses openURL
 * accepts, records or hands to an external opener. Tests steer it through the process environment,
 * changed with EnvGuard so that old values return afterwards. Device's list of opened addresses
 * also outlives a test, so the fixtures clear it before and after. OpenURLTest works in
 * record-only mode; OpenerTest builds on it, switches that mode off and points PATH at a scratch
 * directory, so no real browser is started.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "LogCapture.h"

using engine::Device;
using engine::LanguageType;
namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
 public:
  void set(const char* name, const std::optional<std::string>& value) {
    // Saves a name on its first change only. OpenerTest sets DISPLAY again for each case, and
    // saving each time would restore the previous case's value instead of the original.
    if (!_saved.count(name)) {
      const char* old = std::getenv(name);
      // Copied into a string at once, because the pointer from getenv may become invalid when
      // setenv changes the variable.
      _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    // An empty string sets the variable to empty, which differs from removing it; the tables below
    // use both.
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~EnvGuard() {
    for (auto& [name, value] : _saved) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> _saved;
};

const std::nullopt_t unset = std::nullopt;

TEST(Device, LanguageCodeFromTheEnvironment) {
  struct Case {
    // Listed in order of precedence: the first variable that yields a language decides. Empty ones
    // are passed over, and so is a LANGUAGE holding only colons.
    std::optional<std::string> language, lcAll, lcMessages, lang;
    const char* code;
    LanguageType type;
  };
  // LANGUAGE is a colon-separated list whose first non-empty entry counts: "::it:en" gives it. A
  // set LC_ALL of "C" means English and ends the search, even with French in LANG. Codes are
  // lower-cased and cut before the region or encoding. A well-formed but unsupported code such as
  // "sr" is kept while its type falls back to ENGLISH; malformed values give "en".
  const Case cases[] = {
      {unset, unset, unset, unset, "en", LanguageType::ENGLISH},
      {unset, unset, unset, "fr_FR.UTF-8", "fr", LanguageType::FRENCH},
      {unset, unset, "ja_JP.UTF-8", "zh_CN.UTF-8", "ja", LanguageType::JAPANESE},
      {unset, "de_DE", "ja_JP.UTF-8", "zh_CN.UTF-8", "de", LanguageType::GERMAN},
      {"pt_BR:en", "de_DE", unset, unset, "pt", LanguageType::PORTUGUESE},
      {"::it:en", unset, unset, "fr_FR", "it", LanguageType::ITALIAN},
      {"", "", "", "es_ES.UTF-8", "es", LanguageType::SPANISH},
      {":", unset, unset, "nl_NL", "nl", LanguageType::DUTCH},
      {unset, unset, unset, "C", "en", LanguageType::ENGLISH},
      {unset, unset, unset, "POSIX", "en", LanguageType::ENGLISH},
      {unset, unset, unset, "C.UTF-8", "en", LanguageType::ENGLISH},
      {unset, "C", unset, "fr_FR.UTF-8", "en", LanguageType::ENGLISH},
      {unset, unset, unset, "RU_ru", "ru", LanguageType::RUSSIAN},
      {unset, unset, unset, "ko_KR.eucKR", "ko", LanguageType::KOREAN},
      {unset, unset, unset, "hu", "hu", LanguageType::HUNGARIAN},
      {unset, unset, unset, "ar_EG.UTF-8", "ar", LanguageType::ARABIC},
      {unset, unset, unset, "nb_NO.UTF-8", "nb", LanguageType::NORWEGIAN},
      {unset, unset, unset, "no_NO", "nb", LanguageType::NORWEGIAN},
      {unset, unset, unset, "pl_PL", "pl", LanguageType::POLISH},
      {unset, unset, unset, "zh-Hant", "zh", LanguageType::CHINESE},
      {unset, unset, unset, "en_GB.UTF-8", "en", LanguageType::ENGLISH},
      {unset, unset, unset, "sr_RS@latin", "sr", LanguageType::ENGLISH},
      {unset, unset, unset, "ast_ES.UTF-8", "ast", LanguageType::ENGLISH},
      {unset, unset, unset, "x", "en", LanguageType::ENGLISH},
      {unset, unset, unset, "12_34", "en", LanguageType::ENGLISH},
      {unset, unset, unset, "/usr/lib/locale/fr", "en", LanguageType::ENGLISH},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language.value_or("-") + " | " + c.lcAll.value_or("-") + " | " + c.lcMessages.value_or("-") +
                 " | " + c.lang.value_or("-"));
    // Lives for one case. Each case sets all four variables, so the settings of the machine
    // running the test cannot leak in.
    EnvGuard env;
    env.set("LANGUAGE", c.language);
    env.set("LC_ALL", c.lcAll);
    env.set("LC_MESSAGES", c.lcMessages);
    env.set("LANG", c.lang);
    EXPECT_EQ(Device::getCurrentLanguageCode(), c.code);
    EXPECT_EQ(Device::getCurrentLanguage(), c.type);
  }
}

TEST(Device, LanguageNumbersAreFixed) {
  // The game keeps these numbers in its own tables.
  const char* codes[] = {"en", "zh", "fr", "it", "de", "es", "nl", "ru", "ko", "ja", "hu", "pt", "ar", "nb", "pl"};
  for (int i = 0; i < static_cast<int>(std::size(codes)); ++i) {
    SCOPED_TRACE(codes[i]);
    EXPECT_EQ(static_cast<int>(Device::languageForCode(codes[i])), i);
  }
  // Unknown and empty codes give ENGLISH, the same value as a real "en".
  EXPECT_EQ(Device::languageForCode("tr"), LanguageType::ENGLISH);
  EXPECT_EQ(Device::languageForCode(""), LanguageType::ENGLISH);
  EXPECT_EQ(Device::getDPI(), 160);
}

class OpenURLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps openURL from launching anything; accepted addresses are just recorded.
    _env.set("SNACK_URL_RECORD_ONLY", "1");
    Device::clearOpenedURLs();
  }
  void TearDown() override { Device::clearOpenedURLs(); }
  // Destroyed with the fixture after TearDown, so the variables stay in force during cleanup.
  // Derived fixtures use the same guard.
  EnvGuard _env;
};

TEST_F(OpenURLTest, OnlyWebAddressesAreAccepted) {
  // The scheme matches in any letter case, and shell characters are allowed because the address is
  // passed on as a single argument, as OpenerTest checks.
  const std::string accepted[] = {
      "http://example.com",
      "https://example.com/privacy.html",
      "HTTPS://EXAMPLE.COM/",
      "https://example.com/?a=1&b=$(touch%20x);c=`id`|d",
  };
  // Covers a missing host, a single slash, other schemes, spaces, a line break, and text before or
  // instead of the scheme.
  const std::string refused[] = {
      "",
      "http://",
      "https:/example.com",
      "ftp://example.com/file",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "mailto:someone@example.com",
      "market://details?id=x",
      " http://example.com",
      "http://example.com/a b",
      "http://example.com/\nsecond line",
      "-http://example.com",
      "example.com",
  };
  testing_support::LogCapture log;
  for (const auto& url : accepted) EXPECT_TRUE(Device::openURL(url)) << url;
  EXPECT_TRUE(log.lines().empty());
  for (const auto& url : refused) {
    SCOPED_TRACE(url);
    log.clear();
    EXPECT_FALSE(Device::openURL(url));
    // One line even for the address containing a line break, which must not split the log entry.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("refused to open address"), 1);
  }
  // Accepted addresses are recorded in call order and unchanged; refused ones leave no trace in
  // the list.
  EXPECT_EQ(Device::getOpenedURLs(), std::vector<std::string>(std::begin(accepted), std::end(accepted)));
  Device::clearOpenedURLs();
  EXPECT_TRUE(Device::getOpenedURLs().empty());
}

class OpenerTest : public OpenURLTest {
 protected:
  void SetUp() override {
    OpenURLTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "snack-opener-XXXXXX").string();
    // mkdtemp replaces the trailing X characters in place, so pattern must be a writable string
    // and holds the real path afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    _dir = pattern;
    fs::create_directory(_dir + "/bin");
    fs::create_directory(_dir + "/empty");
    // Undoes the base class's "1", so it must follow OpenURLTest::SetUp. With no display set,
    // nothing launches until a test asks for it.
    _env.set("SNACK_URL_RECORD_ONLY", unset);
    _env.set("DISPLAY", unset);
    _env.set("WAYLAND_DISPLAY", unset);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(_dir, ec);
    OpenURLTest::TearDown();
  }
  // A stand-in opener that writes its argument count and arguments to a file.
  void installFakeOpener() {
    const std::string script = _dir + "/bin/xdg-open";
    // Writes to out.tmp and then renames it, so a reader polling for out never sees half the text.
    // The temporary stream closes at the end of the statement, before the script is made
    // executable.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << _dir << "/out.tmp' && mv '" << _dir
                          << "/out.tmp' '" << _dir << "/out'\n";
    ::chmod(script.c_str(), 0755);
    // The fake comes first and hides any installed xdg-open; the system directories stay for mv,
    // which the script calls.
    _env.set("PATH", _dir + "/bin:/usr/bin:/bin");
  }
  std::string _dir;
};

TEST_F(OpenerTest, PassesTheAddressAsOneArgumentWithoutAShell) {
  installFakeOpener();
  _env.set("DISPLAY", ":0");
  const std::string pwned = _dir + "/pwned";
  // A shell evaluating this would create the file pwned. ${IFS} stands where a command needs a
  // space, because openURL refuses addresses with real ones.
  const std::string url = "https://example.com/p?a=1&b=$(touch${IFS}" + pwned + ");c=`touch${IFS}" + pwned + "`|x'\"";
  testing_support::LogCapture log;
  ASSERT_TRUE(Device::openURL(url));
  EXPECT_TRUE(log.lines().empty());
  std::string out;
  // The opener may still be running when openURL returns, so this polls for its output, for up to
  // 2000 x 10 ms = 20 seconds.
  for (int attempt = 0; attempt < 2000 && out.empty(); ++attempt) {
    std::ifstream in(_dir + "/out");
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    if (out.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The first line is the argument count: 1 shows the address was not split, and the second that
  // no character was changed.
  EXPECT_EQ(out, "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(pwned));
  EXPECT_EQ(Device::getOpenedURLs(), std::vector<std::string>{url});
}

TEST_F(OpenerTest, OpenerIsUsedOnlyWithADisplay) {
  // No opener on the path: launching fails, so success shows that none was tried.
  _env.set("PATH", _dir + "/empty");
  struct Case {
    std::optional<std::string> display, wayland, recordOnly;
    bool launches;
  };
  // An empty display variable counts as none, while SNACK_URL_RECORD_ONLY suppresses the launch by
  // merely being set, even to an empty string.
  const Case cases[] = {
      {unset, unset, unset, false},
      {"", "", unset, false},
      {":0", unset, unset, true},
      {unset, "wayland-0", unset, true},
      {":0", "wayland-0", "1", false},
      {":0", unset, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display.value_or("-") + " | " + c.wayland.value_or("-") + " | " + c.recordOnly.value_or("-"));
    _env.set("DISPLAY", c.display);
    _env.set("WAYLAND_DISPLAY", c.wayland);
    _env.set("SNACK_URL_RECORD_ONLY", c.recordOnly);
    Device::clearOpenedURLs();
    testing_support::LogCapture log;
    // Success and launching are opposites here because a launch cannot find an opener. The address
    // is recorded either way.
    EXPECT_EQ(Device::openURL("https://example.com/"), !c.launches);
    EXPECT_EQ(log.count("cannot open address: https://example.com/"), c.launches ? 1 : 0);
    EXPECT_EQ(Device::getOpenedURLs(), std::vector<std::string>{"https://example.com/"});
  }
}

}  // namespace
