#pragma once
// One decoration category of a decoration set ("dectype" in the configuration).

#include <string>

class DecorateTypeConfigData {
 public:
  DecorateTypeConfigData() = default;

  // Empties the three texts.
  void init();
  // Writes the record to standard output, one field a line.
  void display() const;

  std::string decTypeName;  // "TypeName"
  std::string decPath;      // "path"; decTypeName when empty
  std::string decIconName;  // "IconImageName"
};
