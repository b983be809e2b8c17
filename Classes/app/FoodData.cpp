/*
 * Turns a food record into one comma-separated line and back, without escaping. Reading goes by
 * position: three fields from the front, three from the back, and whatever lies between is the
 * label. Unreadable numbers become 0 instead of raising an error.
 */
#include "app/FoodData.h"

#include <charconv>
#include <climits>
#include <vector>

#include "app/StringHelp.h"

namespace {

// The leading decimal integer of the text with an optional sign; 0 when
// there is none; held to the int range.
int32_t readInt(const std::string& text) {
  const char* p = text.data();
  const char* end = p + text.size();
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  long long v = 0;
  for (; p != end && *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    // Stopping here keeps v from overflowing on long digit runs. The extra 1 leaves room for
    // INT_MIN: -2147483648 is read exactly, while 2147483648 is held to 2147483647.
    if (v > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int32_t>(v);
}

// The leading decimal number of the text (fraction and exponent included);
// 0 when there is none.
float readFloat(const std::string& text) {
  const char* p = text.data();
  const char* end = p + text.size();
  // std::from_chars accepts a minus sign but no plus, so the plus is skipped by hand.
  if (p != end && *p == '+') ++p;
  float v = 0;
  if (std::from_chars(p, end, v).ec != std::errc()) return 0;
  return v;
}

std::string writeFloat(float v) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  // std::to_chars writes no terminating zero, so the end pointer sets the length.
  return std::string(buffer, result.ptr);
}

}  // namespace

void FoodData::init() {
  number1 = 0;
  number2 = 0;
  flag1 = true;
  flag2 = false;
  label.clear();
  value1 = 0;
  value2 = 0;
}

std::string FoodData::convertToString() const {
  return std::to_string(number1) + "," + (flag1 ? "1" : "0") + "," + (flag2 ? "1" : "0") + "," +
         label + "," + writeFloat(value1) + "," + writeFloat(value2) + "," +
         std::to_string(number2);
}

FoodData FoodData::convertToFoodData(const std::string& source) {
  FoodData data;
  data.init();
  std::vector<std::string> fields = StringHelp::split(source, ",");
  const size_t n = fields.size();
  if (n < 7) return data;
  data.number1 = readInt(fields[0]);
  data.flag1 = readInt(fields[1]) != 0;
  data.flag2 = readInt(fields[2]) != 0;
  data.label = fields[3];
  // With eight fields, as in 3,1,0,hot,dog,2.5,10,7, only i = 4 is joined and the label becomes
  // "hot,dog". With seven the loop does not run.
  for (size_t i = 4; i + 3 < n; ++i) data.label += "," + fields[i];
  data.value1 = readFloat(fields[n - 3]);
  data.value2 = readFloat(fields[n - 2]);
  data.number2 = readInt(fields[n - 1]);
  return data;
}
