/*
 * Appends one delimiter before scanning, so that the last field ends like the others: "a,b" is
 * scanned as "a,b,".
 */
#include "app/StringHelp.h"

std::vector<std::string> StringHelp::split(std::string source, std::string delimiter) {
  // An empty delimiter would match at pos itself and the scan would never advance.
  if (delimiter.empty()) return {source};
  std::vector<std::string> fields;
  source += delimiter;
  std::string::size_type pos = 0;
  while (pos < source.size()) {
    std::string::size_type next = source.find(delimiter, pos);
    fields.push_back(source.substr(pos, next - pos));
    pos = next + delimiter.size();
  }
  return fields;
}
