#pragma once
// Text helpers shared by the configuration and the stored records.

#include <string>
#include <vector>

class StringHelp {
 public:
  // The fields of source between occurrences of delimiter, in order. Every
  // occurrence ends one field and empty fields are kept: "a,,b" gives a, "",
  // b; "a," gives a, ""; "" gives one empty field. An empty delimiter gives
  // the whole text as the only field.
  static std::vector<std::string> split(std::string source, std::string delimiter);
};
