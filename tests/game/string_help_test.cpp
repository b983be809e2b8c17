/*
 * Runs StringHelp::split over a table of texts and delimiters and compares the complete field
 * lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StringHelp.h"

TEST(StringHelp, SplitKeepsEveryField) {
  struct Case {
    std::string source, delimiter;
    std::vector<std::string> fields;
  };
  // Matching goes from the left, so "a:::b" at "::" leaves ":b". An empty delimiter returns the
  // text whole.
  const Case cases[] = {
      {"255,128,0,255", ",", {"255", "128", "0", "255"}},
      {"a,,b", ",", {"a", "", "b"}},
      {"a,", ",", {"a", ""}},
      {",a", ",", {"", "a"}},
      {",", ",", {"", ""}},
      {"", ",", {""}},
      {"plain", ",", {"plain"}},
      {"a::b:c", "::", {"a", "b:c"}},
      {"a::::b", "::", {"a", "", "b"}},
      {"a:::b", "::", {"a", ":b"}},
      {"a,b", "", {"a,b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringHelp::split(c.source, c.delimiter), c.fields)
        << "\"" << c.source << "\" at \"" << c.delimiter << "\"";
  }
}
