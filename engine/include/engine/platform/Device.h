#pragma once
// What the game asks of the device: its language, its screen density, and
// opening web addresses in the system browser.

#include <string>
#include <vector>

namespace engine {

// The device language as a small number; the values are fixed (the game keeps
// them in its tables). Languages without an entry read as ENGLISH.
enum class LanguageType {
  ENGLISH = 0,
  CHINESE = 1,
  FRENCH = 2,
  ITALIAN = 3,
  GERMAN = 4,
  SPANISH = 5,
  DUTCH = 6,
  RUSSIAN = 7,
  KOREAN = 8,
  JAPANESE = 9,
  HUNGARIAN = 10,
  PORTUGUESE = 11,
  ARABIC = 12,
  NORWEGIAN = 13,
  POLISH = 14,
};

class Device {
 public:
  Device() = delete;

  // Lower-case language code ("en", "zh", "ja", "fr", ...) from the first of
  // LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set and not empty (its
  // first entry, for LANGUAGE's colon-separated list). "en" when none is set,
  // for the "C" and "POSIX" locales and for values that name no language.
  // Read afresh on every call. Old codes are given in their current form
  // ("no" as "nb", "iw" as "he", "in" as "id").
  static std::string getCurrentLanguageCode();
  static LanguageType getCurrentLanguage();
  // The language of a code as getCurrentLanguageCode gives it.
  static LanguageType languageForCode(const std::string& code);

  static int getDPI() { return 160; }

  // Opens an http:// or https:// address in the system browser. Any other
  // address is refused with a log line and false. Every accepted address is
  // recorded. The browser is started through xdg-open (the address passed as
  // one argument, no shell) unless SNACK_URL_RECORD_ONLY is set or there is no
  // display (neither DISPLAY nor WAYLAND_DISPLAY); then the address is only
  // recorded. False, with a log line, when the opener cannot be started.
  static bool openURL(const std::string& url);
  static std::vector<std::string> getOpenedURLs();
  static void clearOpenedURLs();
};

}  // namespace engine
