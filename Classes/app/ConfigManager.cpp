/*
 * Merges configuration files into one map and answers typed queries from it about colours,
 * decorations and prices. loadFile has to run before the queries; until then they find no sections
 * and fall back to empty lists, defaults or 0. Colours are parsed at loading time into colorList,
 * while the other sections are read from the map again at each call.
 */
#include "app/ConfigManager.h"

#include <charconv>
#include <cmath>

#include "app/StringHelp.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Returns a pointer into the map, valid only while that map and its entry exist. Unlike
// operator[], it adds nothing for a missing key.
const Value* find(const ValueMap& map, const std::string& key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

// A colour channel: the leading decimal number of the text, truncated toward
// zero and held to 0..255.
uint8_t channel(const std::string& text) {
  double v = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars does not accept a leading plus sign, so it is stepped over.
  if (begin != end && *begin == '+') ++begin;
  auto result = std::from_chars(begin, end, v);
  if (result.ec != std::errc() || std::isnan(v)) return 0;
  // The range is settled before the cast, since converting a double that does not fit the integer
  // type is undefined. "127.9" gives 127, "-3" gives 0 and "300" gives 255.
  v = std::trunc(v);
  if (v <= 0) return 0;
  if (v >= 255) return 255;
  return static_cast<uint8_t>(v);
}

}  // namespace

void ConfigManager::loadFile(const std::string& path) {
  ValueMap dict = engine::FileUtils::getInstance()->getValueMapFromFile(path);
  // Merging works on whole top-level entries: when an earlier file supplied "price", a later
  // file's "price" is dropped entirely, not joined to it.
  for (auto& entry : dict) {
    engine::log("===%s", "Value");
    configMap.emplace(entry.first, std::move(entry.second));  // the first value wins
  }
  // Rebuilt, not appended to: loading the file again must not repeat colours.
  colorList.clear();
  // Read from the merged map, not from dict, so loading a file without colours brings back those
  // of an earlier file.
  if (const Value* colors = find(configMap, "color")) {
    for (const Value& v : colors->asValueVector()) parseColorEntry(v);
  }
}

void ConfigManager::parseColorEntry(const Value& value) {
  const std::string text = value.asString();
  std::vector<std::string> fields = StringHelp::split(text, ",");
  // Fields after the fourth are ignored.
  if (fields.size() < 4) {
    engine::logWarning("config: colour \"%s\" needs four numbers, skipped", text.c_str());
    return;
  }
  colorList.emplace_back(channel(fields[0]), channel(fields[1]), channel(fields[2]),
                         channel(fields[3]));
}

std::vector<DecorateTypeConfigData> ConfigManager::getDecorateType(const std::string& setName) {
  std::vector<DecorateTypeConfigData> result;
  // This local map must outlive set, which points into it.
  ValueMap types = _getDecorateTypeMap();
  const Value* set = find(types, setName);
  if (!set) return result;
  for (const Value& element : set->asValueVector()) {
    if (element.getType() != Value::Type::MAP) {
      engine::logWarning("config: a category of \"%s\" is not a dictionary, skipped", setName.c_str());
      continue;
    }
    const ValueMap& dict = element.asValueMap();
    DecorateTypeConfigData data;
    data.init();
    if (const Value* v = find(dict, "TypeName")) data.decTypeName = v->asString();
    if (const Value* v = find(dict, "IconImageName")) data.decIconName = v->asString();
    if (const Value* v = find(dict, "path")) data.decPath = v->asString();
    // A category without its own path uses its type name as the path.
    if (data.decPath.empty()) data.decPath = data.decTypeName;
    data.display();
    result.push_back(data);
  }
  return result;
}

DecorateConfigData ConfigManager::getDecorateFile(const std::string& categoryName) {
  ValueMap dict = _getDecorationMap(categoryName);
  DecorateConfigData data;
  data.init();
  // Keys not named here are ignored, and fields whose key is absent keep what init() gave them.
  for (const auto& [key, value] : dict) {
    if (key == "totalcount")
      data.totalCount = value.asInt();
    else if (key == "rotatable")
      data.rotatable = value.asBool();
    else if (key == "zoomable")
      data.zoomable = value.asBool();
    else if (key == "eatable")
      data.eatable = value.asBool();
    else if (key == "beginIndex")
      data.beginIndex = value.asInt();
    else if (key == "single")
      data.single = value.asBool();
    else if (key == "small")
      data.small = value.asBool();
    else if (key == "typename")
      data.typeName = value.asString();
  }
  if (data.typeName.empty()) data.typeName = categoryName;
  // Set even when the category was not found, so the result still carries the requested name.
  data.name = categoryName;
  data.display();
  return data;
}

ValueVector ConfigManager::getPriceDataVector() const {
  const Value* price = find(configMap, "price");
  return price ? price->asValueVector() : ValueVector();
}

int ConfigManager::getPrice(int index) const {
  if (const Value* price = find(configMap, "price")) {
    const ValueVector& list = price->asValueVector();
    // The cast lets one comparison catch both ends: -1 becomes 4294967295 and fails just as an
    // index past the end does.
    if (static_cast<unsigned>(index) < list.size()) return list[static_cast<size_t>(index)].asInt();
  }
  engine::logWarning("index is out of the price array count");
  return 0;
}

ValueMap ConfigManager::_getDecorateTypeMap() const {
  const Value* types = find(configMap, "dectype");
  return types ? types->asValueMap() : ValueMap();
}

ValueMap ConfigManager::_getDecorationMap(const std::string& categoryName) const {
  const Value* decoration = find(configMap, "decoration");
  if (!decoration) return ValueMap();
  const Value* category = find(decoration->asValueMap(), categoryName);
  return category ? category->asValueMap() : ValueMap();
}
