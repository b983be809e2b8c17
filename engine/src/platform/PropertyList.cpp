/*
 * Converts between property-list XML text and trees of Value. Reading first rewrites blank text so
 * that tinyxml2 keeps it, then parses the XML, then descends recursively through the elements; the
 * first problem stops the descent and its message travels up unchanged. The caller's output is
 * filled only once the whole tree has been read. Writing walks a Value recursively and appends to
 * one string, leaving out null entries and sorting map keys so that the text does not depend on
 * the map's own order.
 */
#include "engine/platform/PropertyList.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace engine {
namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

// Bounds the recursion of parseElement, and so its stack use. The top value has depth 0, so a
// value inside 400 containers is accepted and one inside 401 is refused.
constexpr int kMaxDepth = 400;

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The result is a view into the caller's buffer, so it must not outlive it. Text made only of
// whitespace gives an empty view.
std::string_view trim(std::string_view s) {
  while (!s.empty() && isXmlSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isXmlSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The length test comes first so that memcmp cannot read past the end; p may equal end, where only
// an empty prefix matches.
bool startsWith(const char* p, const char* end, std::string_view prefix) {
  return static_cast<size_t>(end - p) >= prefix.size() && std::memcmp(p, prefix.data(), prefix.size()) == 0;
}

// The XML reader drops text made only of whitespace, which would turn a
// string of spaces into an empty one. Before parsing, such text inside
// <string> and <key> is rewritten as character references, which it keeps.
std::string protectBlankText(const char* data, size_t size) {
  std::string out;
  out.reserve(size + 16);
  const char* p = data;
  const char* end = data + size;
  // Copies from p through the closing mark unchanged and moves p behind it. Without a closing mark
  // the rest of the input is copied, which leaves the XML parser to report the problem.
  auto copySection = [&](std::string_view close) {
    const char* stop = std::search(p, end, close.begin(), close.end());
    stop = stop == end ? end : stop + close.size();
    out.append(p, stop);
    p = stop;
  };
  while (p < end) {
    if (*p != '<') {
      out.push_back(*p++);
      continue;
    }
    // Comments and CDATA are copied whole because a <string> tag inside them is plain text, and a
    // reference written into CDATA would not be decoded.
    if (startsWith(p, end, "<!--")) {
      copySection("-->");
      continue;
    }
    if (startsWith(p, end, "<![CDATA[")) {
      copySection("]]>");
      continue;
    }
    // Only these exact spellings of the opening tags start a rewrite; everything else goes through
    // byte by byte.
    std::string_view closeTag;
    size_t openLen = 0;
    if (startsWith(p, end, "<string>")) {
      closeTag = "</string>";
      openLen = 8;
    } else if (startsWith(p, end, "<key>")) {
      closeTag = "</key>";
      openLen = 5;
    }
    if (openLen == 0) {
      out.push_back(*p++);
      continue;
    }
    out.append(p, openLen);
    p += openLen;
    const char* q = p;
    while (q < end && isXmlSpace(*q)) ++q;
    // The closing tag must follow the whitespace directly, so " a" stays as it is, and q > p
    // leaves an empty element alone. When the test fails p has not moved, and the main loop copies
    // the content as usual.
    if (q > p && startsWith(q, end, closeTag)) {
      for (; p < q; ++p) {
        // A raw CR LF pair reads as one line feed, as in any other text.
        if (*p == '\r' && p + 1 < q && p[1] == '\n') continue;
        // A lone CR also becomes a line feed. For example CR LF followed by a space comes out as
        // "&#10;&#32;": the CR is skipped, then the LF and the space are written by their codes.
        char c = *p == '\r' ? '\n' : *p;
        out += "&#" + std::to_string(static_cast<int>(c)) + ";";
      }
    }
  }
  return out;
}

// All text directly inside an element; false when it holds elements.
bool elementText(const XMLElement* e, std::string& text) {
  text.clear();
  for (const XMLNode* n = e->FirstChild(); n; n = n->NextSibling()) {
    if (n->ToElement()) return false;
    // CDATA counts as text here and comments are passed over, so "a<!--x-->b" gives "ab".
    if (const auto* t = n->ToText()) text += t->Value();
  }
  return true;
}

// Accepts surrounding whitespace, one sign, and decimal or 0x digits: "-0x10" gives -16. A bare
// "0x" fails, since the prefix needs a digit after it and 'x' is no decimal digit. The result is
// an int when it fits and a double otherwise; out is untouched on failure.
bool parseInteger(std::string_view s, Value& out) {
  s = trim(s);
  std::string_view digits = s;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  if (digits.empty()) return false;
  // Summed as a double so that a long run of digits cannot overflow. Whole numbers are exact up to
  // 2^53, far beyond the int limits tested below.
  double magnitude = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    magnitude = magnitude * base + d;
  }
  // Negative numbers reach one further: "-2147483648" stays an int while "2147483648" becomes a
  // double. INT_MIN is converted before it is negated, because its negation does not fit an int;
  // the long long below has room for it too.
  if (magnitude <= static_cast<double>(INT_MAX) || (negative && magnitude <= -static_cast<double>(INT_MIN))) {
    long long v = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), v, base);
    out = Value(static_cast<int>(negative ? -v : v));
  } else if (base == 10) {
    // Too large for an int: keep the value as a double, read from the text for
    // the nearest representation.
    std::string text(s);
    out = Value(std::strtod(text.c_str(), nullptr));
  } else {
    // Hexadecimal text uses the running sum, which is exact until it passes 2^53 and rounded from
    // there on.
    out = Value(negative ? -magnitude : magnitude);
  }
  return true;
}

bool parseReal(std::string_view s, Value& out) {
  s = trim(s);
  // std::from_chars takes a minus sign but no leading plus, so the plus is removed here.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  double d = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), d);
  // The whole text must be consumed, so "1.5x" is refused. This also catches text with no number
  // at all, because the pointer then stays at the start.
  if (res.ptr != s.data() + s.size()) return false;
  // On overflow or underflow from_chars leaves d unchanged, so strtod supplies the infinity or the
  // tiny value instead.
  if (res.ec == std::errc::result_out_of_range) {
    std::string text(s);
    d = std::strtod(text.c_str(), nullptr);
  } else if (res.ec != std::errc()) {
    return false;
  }
  out = Value(d);
  return true;
}

bool parseElement(const XMLElement* e, Value& out, std::string& error, int depth);

// Children of a container: elements in order; comments skipped; stray text refused.
bool childElements(const XMLElement* e, std::vector<const XMLElement*>& children, std::string& error) {
  for (const XMLNode* n = e->FirstChild(); n; n = n->NextSibling()) {
    if (const auto* child = n->ToElement()) {
      // The pointers still belong to the XML document, which must outlive the vector.
      children.push_back(child);
    } else if (const auto* t = n->ToText()) {
      if (!trim(t->Value()).empty()) {
        error = std::string("text outside a value in <") + e->Name() + "> at line " + std::to_string(t->GetLineNum());
        return false;
      }
    }
  }
  return true;
}

// The element's name selects the conversion, and containers call back in with depth + 1. On
// failure error is set and out keeps its earlier value, because results are built in locals and
// moved in at the end.
bool parseElement(const XMLElement* e, Value& out, std::string& error, int depth) {
  if (depth > kMaxDepth) {
    error = "nested too deeply";
    return false;
  }
  const std::string_view name = e->Name();
  const std::string where = " at line " + std::to_string(e->GetLineNum());
  std::string text;
  if (name == "dict") {
    std::vector<const XMLElement*> children;
    if (!childElements(e, children, error)) return false;
    ValueMap map;
    map.reserve(children.size() / 2);
    // Keys sit at even positions and their values right behind them. For key, string, key the
    // third child fails as a key without a value; for key, key, string the second <key> is taken
    // as a value and refused as an unknown element.
    for (size_t i = 0; i < children.size(); i += 2) {
      if (std::string_view(children[i]->Name()) != "key") {
        error = std::string("expected <key>, found <") + children[i]->Name() + ">" + " at line " +
                std::to_string(children[i]->GetLineNum());
        return false;
      }
      if (i + 1 >= children.size()) {
        error = "key without a value" + std::string(" at line ") + std::to_string(children[i]->GetLineNum());
        return false;
      }
      std::string key;
      if (!elementText(children[i], key)) {
        error = "element inside <key>" + std::string(" at line ") + std::to_string(children[i]->GetLineNum());
        return false;
      }
      Value v;
      if (!parseElement(children[i + 1], v, error, depth + 1)) return false;
      // A repeated key keeps the value that comes last.
      map[std::move(key)] = std::move(v);
    }
    out = Value(std::move(map));
    return true;
  }
  if (name == "array") {
    std::vector<const XMLElement*> children;
    if (!childElements(e, children, error)) return false;
    ValueVector vec;
    vec.reserve(children.size());
    for (const XMLElement* child : children) {
      Value v;
      if (!parseElement(child, v, error, depth + 1)) return false;
      vec.push_back(std::move(v));
    }
    out = Value(std::move(vec));
    return true;
  }
  if (name == "true" || name == "false") {
    out = Value(name == "true");
    return true;
  }
  // From here on an element must hold text only. An unknown element with children is therefore
  // reported for its children, before its name is looked at.
  if (!elementText(e, text)) {
    error = "element inside <" + std::string(name) + ">" + where;
    return false;
  }
  // A date is kept as its text. Value then holds an ordinary string, so writing it again produces
  // <string>; the same goes for <data> below.
  if (name == "string" || name == "date") {
    out = Value(std::move(text));
    return true;
  }
  if (name == "data") {
    // Line breaks and indentation inside the data are removed, but the remaining text is stored
    // undecoded.
    text.erase(std::remove_if(text.begin(), text.end(), isXmlSpace), text.end());
    out = Value(std::move(text));
    return true;
  }
  if (name == "integer") {
    if (parseInteger(text, out)) return true;
    error = "bad integer \"" + text + "\"" + where;
    return false;
  }
  if (name == "real") {
    if (parseReal(text, out)) return true;
    error = "bad real \"" + text + "\"" + where;
    return false;
  }
  error = "unknown element <" + std::string(name) + ">" + where;
  return false;
}

// ---- writing ----

void appendEscaped(std::string& out, const std::string& s) {
  // Counterpart of protectBlankText: text of whitespace alone is written as references so that it
  // survives reading. Two spaces become "&#32;&#32;".
  const bool blank = !s.empty() && std::all_of(s.begin(), s.end(), isXmlSpace);
  for (char ch : s) {
    // As a signed char, the bytes of a UTF-8 sequence would be negative and would pass the test
    // for control characters below.
    const auto c = static_cast<unsigned char>(ch);
    if (blank) {
      out += "&#" + std::to_string(c) + ";";
    } else if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '\r' || (c < 0x20 && c != '\n' && c != '\t')) {
      // A raw CR would be read back as a line feed, so it is written as "&#13;". A NUL has no form
      // in XML and is left out.
      if (c != 0) out += "&#" + std::to_string(c) + ";";
    } else {
      out.push_back(ch);
    }
  }
}

template <typename T>
std::string shortestText(T v) {
  // Gives every NaN the same spelling, whatever its sign. Infinities come out as "inf" or "-inf",
  // which parseReal reads back.
  if (std::isnan(v)) return "nan";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// A float is written in its own shortest form when reading that text back as
// a double and narrowing gives the same float; otherwise in the exact double
// form of the float.
std::string floatText(float f) {
  std::string text = shortestText(f);
  if (std::isnan(f) || std::isinf(f)) return text;
  double back = 0;
  std::from_chars(text.data(), text.data() + text.size(), back);
  // For 0.1f the text "0.1" passes this test and is used; its exact double form would be the much
  // longer 0.10000000149011612.
  if (static_cast<float>(back) == f) return text;
  return shortestText(static_cast<double>(f));
}

void writeValue(const Value& v, std::string& out, int indent);

void writeIndent(std::string& out, int indent) { out.append(static_cast<size_t>(indent), '\t'); }

// Only the text is escaped, so tag must already be a valid element name.
void writeSimple(std::string& out, int indent, const char* tag, const std::string& text) {
  writeIndent(out, indent);
  out += "<";
  out += tag;
  out += ">";
  appendEscaped(out, text);
  out += "</";
  out += tag;
  out += ">\n";
}

void writeValue(const Value& v, std::string& out, int indent) {
  switch (v.getType()) {
    // A null writes nothing at all, so the container cases below have to allow for it.
    case Value::Type::NONE: return;
    case Value::Type::INTEGER: writeSimple(out, indent, "integer", std::to_string(v.asInt())); return;
    case Value::Type::FLOAT: writeSimple(out, indent, "real", floatText(v.asFloat())); return;
    case Value::Type::DOUBLE: writeSimple(out, indent, "real", shortestText(v.asDouble())); return;
    case Value::Type::BOOLEAN:
      writeIndent(out, indent);
      out += v.asBool() ? "<true/>\n" : "<false/>\n";
      return;
    case Value::Type::STRING: writeSimple(out, indent, "string", v.asString()); return;
    case Value::Type::VECTOR: {
      const auto& vec = v.asValueVector();
      writeIndent(out, indent);
      // Null items vanish and later ones move up: 1, null, 2 is written as two items. An array of
      // nulls alone looks the same as an empty one.
      bool any = std::any_of(vec.begin(), vec.end(), [](const Value& e) { return !e.isNull(); });
      if (!any) {
        out += "<array/>\n";
        return;
      }
      out += "<array>\n";
      for (const auto& e : vec) writeValue(e, out, indent + 1);
      writeIndent(out, indent);
      out += "</array>\n";
      return;
    }
    case Value::Type::MAP: {
      std::vector<const ValueMap::value_type*> entries;
      for (const auto& e : v.asValueMap())
        if (!e.second.isNull()) entries.push_back(&e);
      std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
      writeIndent(out, indent);
      if (entries.empty()) {
        out += "<dict/>\n";
        return;
      }
      out += "<dict>\n";
      for (auto* e : entries) {
        writeSimple(out, indent + 1, "key", e->first);
        writeValue(e->second, out, indent + 1);
      }
      writeIndent(out, indent);
      out += "</dict>\n";
      return;
    }
  }
}

}  // namespace

// On failure out is null and error tells why; on success error is not touched.
bool parsePropertyList(const char* data, size_t size, Value& out, std::string& error) {
  out = Value();
  if (!data || size == 0) {
    error = "empty document";
    return false;
  }
  const std::string text = protectBlankText(data, size);
  // Entity processing must be on, because it turns the references written by protectBlankText back
  // into characters. Preserving whitespace keeps the spaces around other text.
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
    error = std::string(doc.ErrorName()) + " at line " + std::to_string(doc.ErrorLineNum());
    return false;
  }
  const XMLElement* root = doc.RootElement();
  if (!root) {
    error = "no root element";
    return false;
  }
  // The <plist> wrapper is optional: a document whose root is a <dict> or another value element is
  // read directly.
  const XMLElement* top = root;
  if (std::string_view(root->Name()) == "plist") {
    std::vector<const XMLElement*> children;
    if (!childElements(root, children, error)) return false;
    if (children.size() != 1) {
      error = children.empty() ? "<plist> holds no value" : "<plist> holds more than one value";
      return false;
    }
    top = children.front();
  }
  Value parsed;
  if (!parseElement(top, parsed, error, 0)) return false;
  out = std::move(parsed);
  return true;
}

std::string writePropertyList(const Value& root) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<plist version=\"1.0\">\n";
  // writeValue would write nothing for a null, and the reader demands exactly one value inside
  // <plist>, so an empty dictionary stands in.
  if (root.isNull())
    out += "<dict/>\n";
  else
    writeValue(root, out, 0);
  out += "</plist>\n";
  return out;
}

}  // namespace engine
