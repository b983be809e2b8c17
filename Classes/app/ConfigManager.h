#pragma once
// The game's configuration ("config/config.plist"): decoration sets and the
// settings of each decoration category, colours and prices.
//
// Loading merges top-level entries: a key loaded once keeps its first value
// for the whole run. The colour list is rebuilt from the merged "color" entry
// on every load.

#include <cstdint>
#include <string>
#include <vector>

#include "app/DecorateConfigData.h"
#include "app/DecorateTypeConfigData.h"
#include "app/SingleTon.h"
#include "engine/base/Math.h"
#include "engine/base/Value.h"

class ConfigManager : public SingleTon<ConfigManager> {
 public:
  ConfigManager() = default;
  virtual ~ConfigManager() = default;

  // Merges the property list at path (through the search paths) into the
  // configuration and rebuilds the colour list.
  void loadFile(const std::string& path);

  // The categories of one decoration set, in file order; empty when unknown.
  std::vector<DecorateTypeConfigData> getDecorateType(const std::string& setName);
  // The settings of one category; defaults when it is not configured. name is
  // always categoryName; typeName falls back to it.
  DecorateConfigData getDecorateFile(const std::string& categoryName);

  std::vector<engine::Color4B> getColor() const { return colorList; }
  engine::ValueVector getPriceDataVector() const;
  // The price at index; 0 (logged) when out of range.
  int getPrice(int index) const;

  engine::ValueMap _getDecorateTypeMap() const;
  engine::ValueMap _getDecorationMap(const std::string& categoryName) const;

  const engine::ValueMap& getConfigMap() const { return configMap; }

 private:
  void parseColorEntry(const engine::Value& value);

  engine::ValueMap configMap;
  std::vector<engine::Color4B> colorList;
};
