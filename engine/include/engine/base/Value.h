#pragma once
// A small variant value: what property lists, the store and the game's
// configuration tables hold.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

class Value {
 public:
  enum class Type { NONE, INTEGER, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP };

  static const Value Null;

  Value() = default;
  Value(int v) : _type(Type::INTEGER) { _num.i = v; }
  Value(float v) : _type(Type::FLOAT) { _num.f = v; }
  Value(double v) : _type(Type::DOUBLE) { _num.d = v; }
  Value(bool v) : _type(Type::BOOLEAN) { _num.b = v; }
  Value(const char* v);
  Value(const std::string& v) : _type(Type::STRING), _str(v) {}
  Value(std::string&& v) : _type(Type::STRING), _str(std::move(v)) {}
  Value(const ValueVector& v);
  Value(ValueVector&& v);
  Value(const ValueMap& v);
  Value(ValueMap&& v);

  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value();

  Type getType() const { return _type; }
  bool isNull() const { return _type == Type::NONE; }

  // Conversions between the scalar kinds:
  // - numbers convert to each other (integers from fractions truncate toward
  //   zero and saturate at the int range; NaN gives 0);
  // - booleans are 1 / 0 as numbers and "true" / "false" as text;
  // - text converts by its leading number ("12" -> 12, "2.5" -> 2.5, "x" -> 0);
  //   as a boolean, text is false when empty, "0" (or any number equal to 0),
  //   "false" or "no" (any case), and true otherwise;
  // - numbers become text in their shortest exact form ("2.5", "100", "1e+20");
  // - vectors, maps and NONE give 0, false and "".
  int asInt() const;
  float asFloat() const;
  double asDouble() const;
  bool asBool() const;
  std::string asString() const;

  // The held vector or map. For any other kind the const versions return an
  // empty one; the non-const versions return a scratch container that is
  // emptied on every such call and does not change this value.
  ValueVector& asValueVector();
  const ValueVector& asValueVector() const;
  ValueMap& asValueMap();
  const ValueMap& asValueMap() const;

  // Same kind and same contents. Kinds are not mixed: 1 (INTEGER) differs from
  // 1.0 (DOUBLE). NaN differs from everything, itself included.
  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const { return !(*this == other); }

  // Readable form for logs and test messages, e.g. {"a": [1, 2.5, "x"]}.
  std::string getDescription() const;

 private:
  void clear();
  void copyFrom(const Value& other);
  void moveFrom(Value& other) noexcept;

  Type _type = Type::NONE;
  union {
    int i;
    float f;
    double d;
    bool b;
  } _num{};
  std::string _str;
  std::unique_ptr<ValueVector> _vec;
  std::unique_ptr<ValueMap> _map;
};

// Type name for messages: "NONE", "INTEGER", ...
const char* valueTypeName(Value::Type type);

}  // namespace engine
