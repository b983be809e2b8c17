#pragma once
// A small food record kept in the store as one line of text:
//   number1,flag1,flag2,label,value1,value2,number2
// for example 3,1,0,cake,2.5,10,7.

#include <cstdint>
#include <string>

class FoodData {
 public:
  FoodData() = default;

  // The defaults: numbers and values 0, flag1 true, flag2 false, empty label.
  void init();
  // The text form. The values are written in their shortest form that reads
  // back as the same float (2.5, 100, 1e+06); the label as it is.
  std::string convertToString() const;
  // A record from its text form; the defaults when the text has fewer than
  // seven fields. Only the label can hold commas, so with more than seven
  // fields the ones between the flags and the values are the label.
  static FoodData convertToFoodData(const std::string& source);

  int32_t number1 = 0;
  int32_t number2 = 0;
  bool flag1 = true;
  bool flag2 = false;
  std::string label;
  float value1 = 0;
  float value2 = 0;
};
