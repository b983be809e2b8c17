#pragma once
// XML property lists: the text form of the configuration files and the store.
//
// Element kinds: dict, array, string, integer, real, true, false, date, data.
// Reading gives MAP, VECTOR, STRING, INTEGER (DOUBLE when the number does not
// fit an int), DOUBLE, BOOLEAN; date is kept as its text and data as its
// base64 text without whitespace. FileUtils offers the file-level helpers.

#include <cstddef>
#include <string>

#include "engine/base/Value.h"

namespace engine {

// Parses a whole document. On success stores the root object in `out` and
// returns true; otherwise returns false with a short reason in `error`.
bool parsePropertyList(const char* data, size_t size, Value& out, std::string& error);

// The document text for `root`: XML declaration and <plist version="1.0">
// (no document type line; readers do not need it), tab indentation, dictionary
// keys in sorted order, numbers in their shortest exact form. NONE values
// inside containers are left out (the format has no null); a NONE root is
// written as an empty dictionary.
std::string writePropertyList(const Value& root);

}  // namespace engine
