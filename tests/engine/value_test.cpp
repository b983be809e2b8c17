/*
 * Checks the variant that holds nothing, a scalar, text, a vector or a map: how it converts,
 * compares, copies, moves and prints. A table drives the scalar conversions, sending each row
 * through the same accessors, so a further rule needs only another row. The remaining tests build
 * small nested values and look at reference access, deep copying, assignment from a value's own
 * inside, and equality. No state is shared between the tests, so their order does not matter.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// One input and the answer expected from each accessor. Rows fill the fields by position, so a new
// field must be matched in the whole table; the label names the failing row.
struct ConversionCase {
  const char* label;
  Value value;
  Value::Type type;
  int asInt;
  float asFloat;
  double asDouble;
  bool asBool;
  const char* asString;
};

// The numeric rules: conversion to int cuts toward zero (-7.9 gives -7) and clamps at the limits
// (1e20 gives INT_MAX). Text is read as far as it forms a number, so " -3.75kg" gives -3.75 and
// the int -3, and text without a leading number gives 0.
TEST(Value, ScalarConversions) {
  // The truth of text is separate from its number: "cake" and "true" are true although both read
  // as 0, while "0.0", "False", "no" and empty text are false. Containers are false even when they
  // hold elements, and a null char pointer becomes empty text of type STRING, not a null value.
  const ConversionCase cases[] = {
      {"int", Value(12), Value::Type::INTEGER, 12, 12.0f, 12.0, true, "12"},
      {"zero int", Value(0), Value::Type::INTEGER, 0, 0.0f, 0.0, false, "0"},
      {"negative int", Value(-5), Value::Type::INTEGER, -5, -5.0f, -5.0, true, "-5"},
      {"int min", Value(INT_MIN), Value::Type::INTEGER, INT_MIN, static_cast<float>(INT_MIN), INT_MIN, true,
       "-2147483648"},
      {"float", Value(2.5f), Value::Type::FLOAT, 2, 2.5f, 2.5, true, "2.5"},
      {"float text is the float's own shortest form", Value(0.1f), Value::Type::FLOAT, 0, 0.1f,
       static_cast<double>(0.1f), true, "0.1"},
      {"double truncates toward zero", Value(-7.9), Value::Type::DOUBLE, -7, -7.9f, -7.9, true, "-7.9"},
      {"whole double", Value(100.0), Value::Type::DOUBLE, 100, 100.0f, 100.0, true, "100"},
      {"huge double saturates", Value(1e20), Value::Type::DOUBLE, INT_MAX, 1e20f, 1e20, true, "1e+20"},
      {"huge negative double saturates", Value(-1e20), Value::Type::DOUBLE, INT_MIN, -1e20f, -1e20, true, "-1e+20"},
      {"third", Value(1.0 / 3.0), Value::Type::DOUBLE, 0, 1.0f / 3.0f, 1.0 / 3.0, true, "0.3333333333333333"},
      {"true", Value(true), Value::Type::BOOLEAN, 1, 1.0f, 1.0, true, "true"},
      {"false", Value(false), Value::Type::BOOLEAN, 0, 0.0f, 0.0, false, "false"},
      {"numeric text", Value("12"), Value::Type::STRING, 12, 12.0f, 12.0, true, "12"},
      {"fraction text", Value("2.5"), Value::Type::STRING, 2, 2.5f, 2.5, true, "2.5"},
      {"padded text with a unit", Value(" -3.75kg"), Value::Type::STRING, -3, -3.75f, -3.75, true, " -3.75kg"},
      {"plus sign", Value("+8"), Value::Type::STRING, 8, 8.0f, 8.0, true, "+8"},
      {"text beyond int", Value("99999999999"), Value::Type::STRING, INT_MAX, 99999999999.0f, 99999999999.0, true,
       "99999999999"},
      {"text below int", Value("-99999999999"), Value::Type::STRING, INT_MIN, -99999999999.0f, -99999999999.0, true,
       "-99999999999"},
      {"text true", Value("true"), Value::Type::STRING, 0, 0.0f, 0.0, true, "true"},
      {"text TRUE", Value(std::string("TRUE")), Value::Type::STRING, 0, 0.0f, 0.0, true, "TRUE"},
      {"text one", Value("1"), Value::Type::STRING, 1, 1.0f, 1.0, true, "1"},
      {"text zero", Value("0"), Value::Type::STRING, 0, 0.0f, 0.0, false, "0"},
      {"text zero fraction", Value("0.0"), Value::Type::STRING, 0, 0.0f, 0.0, false, "0.0"},
      {"text false", Value("False"), Value::Type::STRING, 0, 0.0f, 0.0, false, "False"},
      {"text no", Value("no"), Value::Type::STRING, 0, 0.0f, 0.0, false, "no"},
      {"empty text", Value(""), Value::Type::STRING, 0, 0.0f, 0.0, false, ""},
      {"other text", Value("cake"), Value::Type::STRING, 0, 0.0f, 0.0, true, "cake"},
      {"null", Value(), Value::Type::NONE, 0, 0.0f, 0.0, false, ""},
      {"null pointer text", Value(static_cast<const char*>(nullptr)), Value::Type::STRING, 0, 0.0f, 0.0, false, ""},
      {"vector", Value(ValueVector{Value(1)}), Value::Type::VECTOR, 0, 0.0f, 0.0, false, ""},
      {"map", Value(ValueMap{{"a", Value(1)}}), Value::Type::MAP, 0, 0.0f, 0.0, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.value.getType(), c.type);
    // Only the type decides: the row with the null pointer text expects false here.
    EXPECT_EQ(c.value.isNull(), c.type == Value::Type::NONE);
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_EQ(c.value.asFloat(), c.asFloat);
    // Compared without tolerance, so the expected number needs the right width: 0.1f widened to
    // double is not the double 0.1, which is why that row casts.
    EXPECT_EQ(c.value.asDouble(), c.asDouble);
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asString(), c.asString);
  }
}

TEST(Value, NotANumberReadsAsZeroInt) {
  Value nan(std::numeric_limits<double>::quiet_NaN());
  // Casting NaN to int is undefined in C++, so this result has to come from an explicit check and
  // not from the cast or the clamping.
  EXPECT_EQ(nan.asInt(), 0);
  EXPECT_TRUE(std::isnan(nan.asFloat()));
  // Equality follows the floating-point rule that NaN differs from itself, even for one and the
  // same object.
  EXPECT_NE(nan, nan);
}

TEST(Value, NumberTextReadsBackExactly) {
  // 16777217 is 2^24 + 1, which a float cannot hold, so the value tested is its rounded neighbour
  // 16777216.
  const float floats[] = {0.1f, 2.5f, 1.0f / 3.0f, 1e-45f, std::numeric_limits<float>::max(), -123456.78f, 16777217.0f};
  for (float f : floats) {
    SCOPED_TRACE(f);
    // The inner Value turns the number into text and the outer one holds that text and parses it,
    // so writing and reading are tested together. One digit too few would give a neighbouring
    // float.
    EXPECT_EQ(Value(Value(f).asString()).asFloat(), f);
  }
  // Includes the smallest subnormal, 5e-324, and the negative of the smallest normal double, where
  // lost digits or an underflow to zero would show.
  const double doubles[] = {0.1, 1.0 / 3.0, 5e-324, std::numeric_limits<double>::max(), -2.2250738585072014e-308};
  for (double d : doubles) {
    SCOPED_TRACE(d);
    EXPECT_EQ(Value(Value(d).asString()).asDouble(), d);
  }
}

TEST(Value, ContainersOfOtherKindsAreEmpty) {
  const Value values[] = {Value(), Value(3), Value("x"), Value(true)};
  for (const auto& v : values) {
    SCOPED_TRACE(v.getDescription());
    EXPECT_TRUE(v.asValueVector().empty());
    EXPECT_TRUE(v.asValueMap().empty());
    // The non-const scratch can be written to, but it neither changes the
    // value nor carries anything over to the next call.
    Value copy = v;
    copy.asValueVector().push_back(Value(1));
    copy.asValueMap()["k"] = Value(2);
    EXPECT_TRUE(copy.asValueVector().empty());
    EXPECT_TRUE(copy.asValueMap().empty());
    // Asking a scalar for a container must not turn it into one, even through the non-const
    // accessors.
    EXPECT_EQ(copy, v);
  }
  // The two container kinds do not stand in for each other: a map gives an empty vector, and a
  // vector an empty map.
  Value map(ValueMap{});
  EXPECT_TRUE(map.asValueVector().empty());
  Value vec(ValueVector{});
  EXPECT_TRUE(vec.asValueMap().empty());
}

TEST(Value, ContainersAreHeldByReferenceAndCopiedDeeply) {
  Value root(ValueMap{{"list", Value(ValueVector{Value(1), Value("two")})}});
  // The non-const accessors return references into the value, so this chain grows the list inside
  // root from two elements to three; with copies the size below would still be 2.
  root.asValueMap()["list"].asValueVector().push_back(Value(3.5));
  ASSERT_EQ(root.asValueMap().at("list").asValueVector().size(), 3u);

  Value copy = root;
  // Changes the copy at two depths, an element of the nested list and a new key at the top. Root
  // must show neither, which a copy sharing its inner containers would fail.
  copy.asValueMap()["list"].asValueVector()[0] = Value("changed");
  copy.asValueMap()["extra"] = Value(true);
  EXPECT_EQ(root.asValueMap().at("list").asValueVector()[0], Value(1));
  EXPECT_EQ(root.asValueMap().count("extra"), 0u);

  Value moved = std::move(copy);
  EXPECT_TRUE(copy.isNull());  // NOLINT(bugprone-use-after-move): moved-from state is defined
  // The two entries are "list" and "extra"; the move carries over the changes made to the copy.
  EXPECT_EQ(moved.asValueMap().size(), 2u);
}

TEST(Value, AssigningAPartOfItselfKeepsThePart) {
  Value root(ValueMap{{"inner", Value(ValueVector{Value("a"), Value("b")})}});
  // The right side lives inside the map that the assignment replaces. The part has to be taken out
  // before the old content is released, or it would be read after being freed.
  root = root.asValueMap()["inner"];
  EXPECT_EQ(root, Value(ValueVector{Value("a"), Value("b")}));

  Value nested(ValueVector{Value(ValueMap{{"k", Value(7)}})});
  // The same hazard with a move: the source element belongs to the vector that is about to be
  // dropped.
  nested = std::move(nested.asValueVector()[0]);
  EXPECT_EQ(nested, Value(ValueMap{{"k", Value(7)}}));

  Value self(5);
  const Value& alias = self;
  // A plain self-assignment made through a reference; it must not clear the value before copying
  // it.
  self = alias;
  EXPECT_EQ(self, Value(5));
}

TEST(Value, Equality) {
  struct Case {
    Value a, b;
    bool equal;
  };
  // The types must match before contents count, so 1 differs from 1.0, and 1.0f from 1.0. Order
  // matters in vectors but not in the way a map was filled, and an empty map equals neither an
  // empty vector nor null.
  const Case cases[] = {
      {Value(), Value(), true},
      {Value(1), Value(1), true},
      {Value(1), Value(2), false},
      {Value(1), Value(1.0), false},
      {Value(1.0f), Value(1.0), false},
      {Value(true), Value(1), false},
      {Value("1"), Value(1), false},
      {Value("a"), Value(std::string("a")), true},
      {Value(ValueVector{Value(1), Value(2)}), Value(ValueVector{Value(1), Value(2)}), true},
      {Value(ValueVector{Value(1), Value(2)}), Value(ValueVector{Value(2), Value(1)}), false},
      {Value(ValueMap{{"a", Value(1)}, {"b", Value(ValueVector{})}}),
       Value(ValueMap{{"b", Value(ValueVector{})}, {"a", Value(1)}}), true},
      {Value(ValueMap{{"a", Value(1)}}), Value(ValueMap{{"a", Value(2)}}), false},
      {Value(ValueMap{}), Value(ValueVector{}), false},
      {Value(ValueMap{}), Value(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a.getDescription() + " vs " + c.b.getDescription());
    EXPECT_EQ(c.a == c.b, c.equal);
    // Both directions are tried, and != as well, so the operators cannot disagree with each other.
    EXPECT_EQ(c.b == c.a, c.equal);
    EXPECT_EQ(c.a != c.b, !c.equal);
  }
}

TEST(Value, DescriptionIsStable) {
  Value v(ValueMap{{"b", Value(ValueVector{Value(1), Value(2.5), Value("x\"y")})}, {"a", Value(true)}, {"c", Value()}});
  // The keys went in as b, a, c and come out sorted, so the text does not depend on insertion
  // order. In the raw literal the backslash is a real character: the quote inside the text is
  // printed escaped.
  EXPECT_EQ(v.getDescription(), R"({"a": true, "b": [1, 2.5, "x\"y"], "c": null})");
}

}  // namespace
