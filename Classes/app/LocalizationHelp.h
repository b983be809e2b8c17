#pragma once
// Translated texts by key. String files are property lists named base + "_"
// + language code + "." + extension (text_fr.plist); a flag file
// (languages.plist) says per device language code whether the game is
// translated into it. The first language is always the device's own; a later
// change of the device language switches only to a flagged one (or English).

#include <string>
#include <unordered_map>
#include <vector>

#include "app/SingleTon.h"
#include "engine/base/Value.h"

class LocalizationHelp : public SingleTon<LocalizationHelp> {
 public:
  LocalizationHelp() = default;
  virtual ~LocalizationHelp() = default;

  // Reads the flag file fileName.extension and takes the device language.
  void setup(const std::string& extension, const std::string& fileName);
  // Registers fileName and each further name (in order) and reads their
  // string files for the current language. A name with a point of its own is
  // refused (logged): the language switch splits registered names at it.
  void loadFile(const std::string& extension, const std::string& fileName,
                const std::vector<std::string>& furtherNames = {});
  // The text for key, or key itself when it has none.
  std::string getString(const std::string& key);
  // Switches when the device language changed and the flag table lists it:
  // to it when flagged on, to English when flagged off.
  void checkLanguage();

  std::vector<std::string> loadedFiles;  // "text.plist", in registration order
  std::unordered_map<std::string, engine::Value> strings;
  std::unordered_map<std::string, engine::Value> languageFlags;
  std::string languageCode;  // empty until setup
  int languageType = 0;

  // The code of a device language value; "en" for English and every unknown value.
  static std::string codeForLanguage(int languageType);

 private:
  void _loadFile(const std::string& extension, const std::string& fileName,
                 std::unordered_map<std::string, engine::Value>* target);
  void _loadXml(const std::string& fullPath);
  void _setLanguageCode();
  bool _register(const std::string& extension, const std::string& name);
};
