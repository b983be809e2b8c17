/*
 * Picks a language from the device and serves texts from one merged table. setup sets the language
 * type and code, loadFile uses that code to build file names and adds their entries to strings,
 * and getString looks keys up there. checkLanguage may change the code later, then clears strings
 * and reads the registered files again. setup has to come before loadFile: until then the code is
 * empty and "text" would be looked for as "text_.plist".
 */
#include "app/LocalizationHelp.h"

#include <tinyxml2.h>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

using namespace engine;

std::string LocalizationHelp::codeForLanguage(int languageType) {
  static const char* const kCodes[] = {"en", "zh", "fr", "it", "de", "es", "nl", "ru",
                                       "ko", "ja", "hu", "pt", "ar", "nb", "pl"};
  const int count = static_cast<int>(sizeof kCodes / sizeof kCodes[0]);
  // The device value is used directly as an index, so the table must keep the order of the
  // language values. 2 gives "fr"; 15 or -1 lies outside the 15 entries and gives "en", as 0 does.
  return languageType > 0 && languageType < count ? kCodes[languageType] : "en";
}

void LocalizationHelp::_setLanguageCode() { languageCode = codeForLanguage(languageType); }

void LocalizationHelp::setup(const std::string& extension, const std::string& fileName) {
  // The flag file is named without a language code, so it can be read before the language is
  // known.
  _loadFile(extension, fileName, &languageFlags);
  languageType = static_cast<int>(Device::getCurrentLanguage());
  _setLanguageCode();
}

bool LocalizationHelp::_register(const std::string& extension, const std::string& name) {
  if (name.find('.') != std::string::npos) {
    log("LocalizationHelp: %s is refused: a file name may not hold a point of its own", name.c_str());
    return false;
  }
  // Kept without the language code, and before anyone knows whether a file exists for the current
  // language, so that a later switch can look for its own version.
  loadedFiles.push_back(name + "." + extension);
  return true;
}

void LocalizationHelp::loadFile(const std::string& extension, const std::string& fileName,
                                const std::vector<std::string>& furtherNames) {
  if (_register(extension, fileName)) _loadFile(extension, fileName + "_" + languageCode, &strings);
  for (const std::string& name : furtherNames)
    if (_register(extension, name)) _loadFile(extension, name + "_" + languageCode, &strings);
}

std::string LocalizationHelp::getString(const std::string& key) {
  for (const auto& entry : strings)
    log("key is %s,value is %s", entry.first.c_str(), entry.second.asString().c_str());
  auto it = strings.find(key);
  if (it != strings.end()) return it->second.asString();
  log("LocalizationHelp: %s has not be localized", key.c_str());
  return key;
}

void LocalizationHelp::checkLanguage() {
  const int deviceType = static_cast<int>(Device::getCurrentLanguage());
  const std::string deviceCode = Device::getCurrentLanguageCode();
  if (deviceType == languageType) return;
  auto flag = languageFlags.find(deviceCode);
  // A device language missing from the flag table leaves the current language and its texts as
  // they are.
  if (flag == languageFlags.end()) return;
  const std::string text = flag->second.asString();
  // Just "0" and "false" switch a language off; other text, even an empty one, counts as on.
  const bool supported = text != "0" && text != "false";
  languageType = supported ? deviceType : static_cast<int>(LanguageType::ENGLISH);
  _setLanguageCode();

  // Must come before the reload: _loadFile does not overwrite existing keys, so texts of the old
  // language would stay.
  strings.clear();
  for (const std::string& file : loadedFiles) {
    // Undoes the joining done in _register: "text.plist" splits into "text" and "plist", and with
    // the code "fr" the file read is "text_fr.plist".
    const size_t point = file.rfind('.');
    _loadFile(file.substr(point + 1), file.substr(0, point) + "_" + languageCode, &strings);
  }
}

void LocalizationHelp::_loadFile(const std::string& extension, const std::string& fileName,
                                 std::unordered_map<std::string, Value>* target) {
  const std::string name = fileName + "." + extension;
  std::string fullPath = FileUtils::getInstance()->fullPathForFilename(name);
  log("=========%s", fullPath.empty() ? name.c_str() : fullPath.c_str());
  if (extension == "xml") {
    // Recognised, but the XML tables carry no entries yet: only their elements are logged.
    if (!fullPath.empty()) _loadXml(fullPath);
    return;
  }
  if (fullPath.empty()) return;  // no translation for this language
  ValueMap entries = FileUtils::getInstance()->getValueMapFromFile(fullPath);
  // emplace keeps an existing key, so of two files that define the same key the one loaded first
  // wins. Each value is reduced to its text.
  for (const auto& entry : entries) target->emplace(entry.first, Value(entry.second.asString()));
}

void LocalizationHelp::_loadXml(const std::string& fullPath) {
  tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  if (document.LoadFile(fullPath.c_str()) != tinyxml2::XML_SUCCESS) return;
  const tinyxml2::XMLElement* root = document.RootElement();
  const tinyxml2::XMLElement* first = root ? root->FirstChildElement() : nullptr;
  if (!first) return;
  // Visits the children of the root's first child element, not those of the root itself.
  for (const tinyxml2::XMLElement* e = first->FirstChildElement(); e; e = e->NextSiblingElement()) {
    // GetText is null for an element that does not start with text, and %s must not be given a
    // null pointer.
    log("%s,%s", e->Name(), e->GetText() ? e->GetText() : "");
    if (!e->FirstChildElement()) log("string下面没有子点了");
  }
}
