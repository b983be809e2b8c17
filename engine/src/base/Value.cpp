/*
 * Implements a value that holds nothing, a number, a boolean, a string, a list or a map, and
 * converts between these forms on request. _type says which storage is valid, and the accessors
 * switch on it before reading. Conversions do not fail: unsuitable types and unreadable text give
 * zero, false or an empty result. Lists and maps are owned by the value and copied deeply, so two
 * values do not share contents.
 */
#include "engine/base/Value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

const Value Value::Null;

namespace {

// The const accessors return references, so a value of another type needs a lasting empty
// container to refer to.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

std::string_view trimmed(std::string_view s) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Converting an out-of-range double to int is undefined, so the limits are tested first: 3e9 gives
// INT_MAX. Fractions are cut towards zero, so -2.7 gives -2.
int saturateToInt(double d) {
  if (std::isnan(d)) return 0;
  if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(d);
}

// Leading optional sign and decimal digits; 0 when there are none.
int leadingInt(std::string_view s) {
  s = trimmed(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  long long v = 0;
  for (char c : s) {
    // Reading stops at the first non-digit: "3.9" gives 3 and "abc" gives 0.
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
    // Stopping here keeps long digit strings from overflowing v. The extra 1 lets "-2147483648"
    // through as INT_MIN exactly, while the same digits without the minus are cut to INT_MAX
    // below.
    if (v > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Leading decimal number ("2.5kg" -> 2.5); 0 when there is none.
double leadingDouble(std::string_view s, bool* whole = nullptr) {
  s = trimmed(s);
  // std::from_chars accepts a leading minus but not a plus.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double d = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), d);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: fall back to the nearest limit.
    bool negative = !s.empty() && s.front() == '-';
    std::string_view mag = negative ? s.substr(1) : s;
    size_t e = mag.find_first_of("eE");
    // from_chars leaves d unchanged when out of range, so the exponent's sign decides: "1e-999"
    // becomes 0 and "1e999" infinity.
    bool tiny = e != std::string_view::npos && e + 1 < mag.size() && mag[e + 1] == '-';
    d = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    if (negative) d = -d;
  } else if (res.ec != std::errc()) {
    d = 0;
  }
  // Reports whether the number used up the trimmed text: false for "2.5kg", true for "1e999",
  // which is out of range but still a number.
  if (whole) *whole = res.ec != std::errc::invalid_argument && res.ptr == s.data() + s.size() && !s.empty();
  return d;
}

// Tests run from specific to general: empty text is false, then the four words in whatever case,
// then a complete number compared with 0. Other text is true, so "0.0" is false but "0 items" is
// true.
bool textAsBool(std::string_view s) {
  s = trimmed(s);
  if (s.empty()) return false;
  std::string lower(s);
  // The unsigned char parameter matters because std::tolower is undefined for negative values
  // other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "false" || lower == "no") return false;
  if (lower == "true" || lower == "yes") return true;
  bool whole = false;
  double d = leadingDouble(s, &whole);
  if (whole) return d != 0.0;
  return true;
}

template <typename T>
std::string shortest(T v) {
  char buf[64];
  // Without a precision, to_chars writes the shortest text that reads back to the same value.
  // Keeping T as float prints 0.1f as "0.1"; widened to double it would show the float's rounding
  // error.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

void appendQuoted(std::string& out, const std::string& s) {
  out.push_back('"');
  for (char c : s) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
}

void describe(const Value& v, std::string& out) {
  switch (v.getType()) {
    case Value::Type::NONE: out += "null"; break;
    case Value::Type::STRING: appendQuoted(out, v.asString()); break;
    case Value::Type::VECTOR: {
      out.push_back('[');
      bool first = true;
      for (const auto& e : v.asValueVector()) {
        if (!first) out += ", ";
        first = false;
        describe(e, out);
      }
      out.push_back(']');
      break;
    }
    case Value::Type::MAP: {
      // Sorting pointers by key makes the output independent of the map's own iteration order and
      // avoids copying the entries.
      std::vector<const ValueMap::value_type*> entries;
      for (const auto& e : v.asValueMap()) entries.push_back(&e);
      std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
      out.push_back('{');
      bool first = true;
      for (auto* e : entries) {
        if (!first) out += ", ";
        first = false;
        appendQuoted(out, e->first);
        out += ": ";
        describe(e->second, out);
      }
      out.push_back('}');
      break;
    }
    // Numbers and booleans are written without quotes, which tells the number 1 apart from the
    // string "1".
    default: out += v.asString(); break;
  }
}

}  // namespace

const char* valueTypeName(Value::Type type) {
  switch (type) {
    case Value::Type::NONE: return "NONE";
    case Value::Type::INTEGER: return "INTEGER";
    case Value::Type::FLOAT: return "FLOAT";
    case Value::Type::DOUBLE: return "DOUBLE";
    case Value::Type::BOOLEAN: return "BOOLEAN";
    case Value::Type::STRING: return "STRING";
    case Value::Type::VECTOR: return "VECTOR";
    case Value::Type::MAP: return "MAP";
  }
  return "UNKNOWN";
}

// A null pointer becomes an empty STRING, not NONE.
Value::Value(const char* v) : _type(Type::STRING), _str(v ? v : "") {}
Value::Value(const ValueVector& v) : _type(Type::VECTOR), _vec(std::make_unique<ValueVector>(v)) {}
Value::Value(ValueVector&& v) : _type(Type::VECTOR), _vec(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(const ValueMap& v) : _type(Type::MAP), _map(std::make_unique<ValueMap>(v)) {}
Value::Value(ValueMap&& v) : _type(Type::MAP), _map(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) { copyFrom(other); }
Value::Value(Value&& other) noexcept { moveFrom(other); }
Value::~Value() = default;

Value& Value::operator=(const Value& other) {
  if (this != &other) {
    // If this copy runs out of memory, the exception leaves the current value untouched, because
    // clear has not run yet.
    Value copy(other);  // copy first: other may live inside this value
    clear();
    moveFrom(copy);
  }
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    Value taken;
    taken.moveFrom(other);  // other may live inside this value
    clear();
    moveFrom(taken);
  }
  return *this;
}

void Value::clear() {
  _type = Type::NONE;
  _num = {};
  _str.clear();
  _vec.reset();
  _map.reset();
}

// Expects a freshly built or cleared target: when other has no list or map, an old one held here
// would stay.
void Value::copyFrom(const Value& other) {
  _type = other._type;
  _num = other._num;
  _str = other._str;
  if (other._vec) _vec = std::make_unique<ValueVector>(*other._vec);
  if (other._map) _map = std::make_unique<ValueMap>(*other._map);
}

void Value::moveFrom(Value& other) noexcept {
  _type = other._type;
  _num = other._num;
  _str = std::move(other._str);
  _vec = std::move(other._vec);
  _map = std::move(other._map);
  // Resets the source to NONE. Without this it would keep the type VECTOR or MAP with an empty
  // pointer, and its accessors would dereference null.
  other.clear();
}

int Value::asInt() const {
  switch (_type) {
    case Type::INTEGER: return _num.i;
    case Type::FLOAT: return saturateToInt(_num.f);
    case Type::DOUBLE: return saturateToInt(_num.d);
    case Type::BOOLEAN: return _num.b ? 1 : 0;
    case Type::STRING: return leadingInt(_str);
    default: return 0;
  }
}

double Value::asDouble() const {
  switch (_type) {
    case Type::INTEGER: return _num.i;
    case Type::FLOAT: return _num.f;
    case Type::DOUBLE: return _num.d;
    case Type::BOOLEAN: return _num.b ? 1.0 : 0.0;
    case Type::STRING: return leadingDouble(_str);
    default: return 0.0;
  }
}

float Value::asFloat() const {
  switch (_type) {
    case Type::FLOAT: return _num.f;
    case Type::INTEGER: return static_cast<float>(_num.i);
    case Type::STRING: {
      // Parse straight to float so that text written from a float comes back exact.
      std::string_view s = trimmed(_str);
      if (!s.empty() && s.front() == '+') s.remove_prefix(1);
      float f = 0;
      auto res = std::from_chars(s.data(), s.data() + s.size(), f);
      if (res.ec == std::errc()) return f;
      // Reached when the text has no number or lies outside float's range: "abc" gives 0, and
      // "1e-50" is a valid double that rounds to 0.
      return static_cast<float>(leadingDouble(_str));
    }
    default: return static_cast<float>(asDouble());
  }
}

bool Value::asBool() const {
  switch (_type) {
    case Type::INTEGER: return _num.i != 0;
    case Type::FLOAT: return _num.f != 0.0f;
    case Type::DOUBLE: return _num.d != 0.0;
    case Type::BOOLEAN: return _num.b;
    case Type::STRING: return textAsBool(_str);
    default: return false;
  }
}

std::string Value::asString() const {
  switch (_type) {
    case Type::INTEGER: return std::to_string(_num.i);
    case Type::FLOAT: return shortest(_num.f);
    case Type::DOUBLE: return shortest(_num.d);
    case Type::BOOLEAN: return _num.b ? "true" : "false";
    case Type::STRING: return _str;
    default: return "";
  }
}

// For another type this hands out a scratch list of the current thread. Writes to it do not reach
// the value, and the next such call on the thread empties it.
ValueVector& Value::asValueVector() {
  if (_type == Type::VECTOR) return *_vec;
  thread_local ValueVector scratch;
  scratch.clear();
  return scratch;
}

const ValueVector& Value::asValueVector() const { return _type == Type::VECTOR ? *_vec : kEmptyVector; }

ValueMap& Value::asValueMap() {
  if (_type == Type::MAP) return *_map;
  thread_local ValueMap scratch;
  scratch.clear();
  return scratch;
}

const ValueMap& Value::asValueMap() const { return _type == Type::MAP ? *_map : kEmptyMap; }

// Types must match before contents are compared, so INTEGER 1 and DOUBLE 1.0 are unequal. A NaN is
// unequal even to itself.
bool Value::operator==(const Value& other) const {
  if (_type != other._type) return false;
  switch (_type) {
    case Type::NONE: return true;
    case Type::INTEGER: return _num.i == other._num.i;
    case Type::FLOAT: return _num.f == other._num.f;
    case Type::DOUBLE: return _num.d == other._num.d;
    case Type::BOOLEAN: return _num.b == other._num.b;
    case Type::STRING: return _str == other._str;
    case Type::VECTOR: return *_vec == *other._vec;
    case Type::MAP: return *_map == *other._map;
  }
  return false;
}

std::string Value::getDescription() const {
  std::string out;
  describe(*this, out);
  return out;
}

}  // namespace engine
