#pragma once
// The settings of one decoration category ("decoration" in the configuration).

#include <cstdint>
#include <string>

class DecorateConfigData {
 public:
  DecorateConfigData() = default;

  // The defaults of a category without settings; empties name, keeps typeName.
  void init();
  // Writes the record to standard output, one field a line.
  void display() const;
  static DecorateConfigData copy(DecorateConfigData other) { return other; }

  bool small = false;          // "small"
  bool rotatable = true;       // "rotatable"
  bool zoomable = true;        // "zoomable"
  bool eatable = true;         // "eatable"
  bool single = true;          // "single"
  int32_t beginIndex = 0;      // "beginIndex": number of the first item
  int32_t totalCount = 0;      // "totalcount": number of items
  std::string name;            // the category the record was built for
  std::string typeName;        // "typename", else the category name
};
