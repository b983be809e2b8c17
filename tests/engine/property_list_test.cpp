/*
 * Tests reading and writing XML property lists, both in memory and through FileUtils. Besides
 * fixed examples, results are compared with Python's plistlib as a reference. A script run through
 * python3 loads the same file and prints it as JSON in which each value carries its kind, and
 * mismatch walks that JSON beside the engine's Value. Files go to a temporary directory that is
 * removed when the test ends. Every refused document must leave an empty result and, at file
 * level, exactly one log line.
 */
#include "engine/platform/PropertyList.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cfloat>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "LogCapture.h"
#include "engine/platform/FileUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Owns a directory of its own for one test and deletes it with its content at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "snack-plist-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the writable buffer of the string.
    // If it fails the path stays empty, and the destructor then removes nothing.
    _path = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    // The overload with an error code doesn't throw on file system errors, which matters in a
    // destructor.
    if (!_path.empty()) fs::remove_all(_path, ec);
  }
  std::string file(const std::string& name) const { return _path + "/" + name; }

 private:
  std::string _path;
};

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read right after. Binary mode keeps bytes such as \r and \0 as they are.
void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Puts the XML header and the plist element around a body, so cases show only what they test.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// A failure is recorded with the parser's message and the text, but the test goes on with whatever
// value is in out.
Value parseOrFail(const std::string& text) {
  Value out;
  std::string error;
  EXPECT_TRUE(engine::parsePropertyList(text.data(), text.size(), out, error)) << error << "\n" << text;
  return out;
}

// ---- the reference reader ----

// Tagged JSON: every plist value becomes a one-key object naming its kind, so
// that kinds are compared as well as contents.
const char* kPythonTagger = R"PY(
import base64, datetime, json, plistlib, sys

def tag(v):
    if isinstance(v, bool): return {"bool": v}
    if isinstance(v, int):
        return {"int": v} if -2**31 <= v < 2**31 else {"real": float(v)}
    if isinstance(v, float): return {"real": v}
    if isinstance(v, str): return {"str": v}
    if isinstance(v, bytes): return {"str": base64.b64encode(v).decode()}
    if isinstance(v, datetime.datetime): return {"str": v.strftime("%Y-%m-%dT%H:%M:%SZ")}
    if isinstance(v, list): return {"list": [tag(e) for e in v]}
    if isinstance(v, dict): return {"dict": {k: tag(e) for k, e in v.items()}}
    raise TypeError(type(v))

SAMPLE = {
    "int": 42, "negative": -17, "zero": 0, "int max": 2**31 - 1, "int min": -2**31,
    "beyond int": 3000000000, "far below int": -2**40,
    "real": 2.5, "smallest": 5e-324, "third": 1 / 3, "large": 1e300, "whole": 100.0, "negative zero": -0.0,
    "yes": True, "no": False,
    "text": "hello", "empty": "", "spaces": "   ", "blank lines": "\t\n\n", "padded": "  two  ",
    "markup": "<a & b> \"q\" 'x' ]]>", "unicode": "Gr\u00fc\u00dfe, \u65e5\u672c\u8a9e, \U0001F362",
    "multiline": "line1\nline2\n",
    "date": datetime.datetime(2024, 5, 6, 7, 8, 9), "data": bytes(range(256)),
    "list": [1, "two", 3.0, [], {}, [["{12.5,-40}", "{0,0}", "{3,4}"]]],
    "nested": {"a": {"b": {"c": [True, {"d": "deep"}]}}},
    "key with spaces": 1, "": "empty key", " ": "space key", "<&>": "markup key",
}

mode, path = sys.argv[1], sys.argv[2]
if mode == "dump-map":
    data = plistlib.dumps(SAMPLE)
elif mode == "dump-vector":
    data = plistlib.dumps([SAMPLE["list"], SAMPLE["nested"], "end", 7])
if mode.startswith("dump"):
    with open(path, "wb") as f:
        f.write(data)
    loaded = plistlib.loads(data)
else:
    with open(path, "rb") as f:
        loaded = plistlib.load(f)
print(json.dumps(tag(loaded), ensure_ascii=True))
)PY";

// Runs the tagger; returns its JSON output, or null with a failure recorded.
json runPython(const TempDir& dir, const std::string& mode, const std::string& plistPath) {
  // The script is written anew for each run, into the directory of the calling test. In the dump
  // modes it creates the file at plistPath; in the load mode the file must already be there.
  const std::string script = dir.file("tagger.py");
  writeText(script, kPythonTagger);
  // The quotes keep paths with spaces whole; a path with a single quote in it would end them
  // early.
  const std::string command = "python3 '" + script + "' " + mode + " '" + plistPath + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return nullptr;
  }
  // Output is collected to the end before pclose, as the script could otherwise block on a full
  // pipe. Only standard output comes through here; Python's error text goes to the test's own
  // standard error.
  std::string output;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
  int status = ::pclose(pipe);
  if (status != 0) {
    ADD_FAILURE() << command << " failed with status " << status << ":\n" << output;
    return nullptr;
  }
  return json::parse(output);
}

// First difference between a value and its tagged JSON form, or "".
std::string mismatch(const Value& v, const json& j, const std::string& where) {
  // True if the reference holds this very kind. An integer 1 and a true therefore never match,
  // even though Python treats them as equal.
  auto kind = [&](const char* tag) { return j.is_object() && j.size() == 1 && j.contains(tag); };
  // Used in messages only. The recursion passes on the plain path, so nested places read as
  // "/nested/a" with no "root" in front.
  const std::string here = where.empty() ? "root" : where;
  switch (v.getType()) {
    case Value::Type::NONE: return here + ": unexpected null";
    case Value::Type::INTEGER:
      // Read as long long, so that a reference number outside int can't wrap round to a match.
      if (kind("int") && j["int"].get<long long>() == v.asInt()) return "";
      break;
    case Value::Type::FLOAT:
      // The file holds a double, so it is narrowed before comparing. 0.1f and the 0.1 read back
      // are the same only as floats.
      if (kind("real") && static_cast<float>(j["real"].get<double>()) == v.asFloat()) return "";
      break;
    case Value::Type::DOUBLE:
      if (kind("real") && j["real"].get<double>() == v.asDouble()) return "";
      break;
    case Value::Type::BOOLEAN:
      if (kind("bool") && j["bool"].get<bool>() == v.asBool()) return "";
      break;
    case Value::Type::STRING:
      if (kind("str") && j["str"].get<std::string>() == v.asString()) return "";
      break;
    case Value::Type::VECTOR: {
      if (!kind("list")) break;
      const json& list = j["list"];
      ValueVector present;
      // Null elements are left out on writing, so they are skipped here and the rest are matched
      // by their order. The index in a message therefore counts only the elements that are
      // present.
      for (const auto& e : v.asValueVector())
        if (!e.isNull()) present.push_back(e);
      if (present.size() != list.size()) return here + ": " + std::to_string(present.size()) + " elements, reference has " + std::to_string(list.size());
      for (size_t i = 0; i < present.size(); ++i) {
        std::string m = mismatch(present[i], list[i], where + "[" + std::to_string(i) + "]");
        if (!m.empty()) return m;
      }
      return "";
    }
    case Value::Type::MAP: {
      if (!kind("dict")) break;
      const json& dict = j["dict"];
      size_t present = 0;
      for (const auto& [key, e] : v.asValueMap()) {
        if (e.isNull()) continue;
        // Each present key is looked up in the reference, and the final count catches keys that
        // only the reference has.
        ++present;
        if (!dict.contains(key)) return here + ": reference lacks key \"" + key + "\"";
        std::string m = mismatch(e, dict[key], where + "/" + key);
        if (!m.empty()) return m;
      }
      if (present != dict.size()) return here + ": " + std::to_string(present) + " keys, reference has " + std::to_string(dict.size());
      return "";
    }
  }
  // Reached by every break above, which means a different kind or a different content.
  return here + ": " + v.getDescription() + " vs reference " + j.dump();
}

// ---- reading ----

TEST(PropertyList, ReadsEveryElementKind) {
  struct Case {
    const char* label;
    std::string body;
    Value expected;
  };
  // Each case is one element and the value it must become. An integer that doesn't fit an int
  // turns into a double, as 3000000000 does. Data stays as its base64 text with the white space
  // dropped, while white space in strings is kept.
  const Case cases[] = {
      {"integer", "<integer>42</integer>", Value(42)},
      {"padded negative integer", "<integer> -7 </integer>", Value(-7)},
      {"hex integer", "<integer>-0x10</integer>", Value(-16)},
      {"leading zeros stay decimal", "<integer>010</integer>", Value(10)},
      {"int min", "<integer>-2147483648</integer>", Value(INT_MIN)},
      {"integer beyond int", "<integer>3000000000</integer>", Value(3000000000.0)},
      {"real", "<real>2.5</real>", Value(2.5)},
      {"real exponent", "<real>1e3</real>", Value(1000.0)},
      {"real infinity", "<real>-inf</real>", Value(-std::numeric_limits<double>::infinity())},
      {"real beyond double", "<real>1e400</real>", Value(std::numeric_limits<double>::infinity())},
      {"true", "<true/>", Value(true)},
      {"false", "<false/>", Value(false)},
      {"string", "<string>cake</string>", Value("cake")},
      {"empty string", "<string/>", Value("")},
      {"entities", "<string>&lt;a&amp;b&gt; &#x65E5;&#26412;</string>", Value("<a&b> \xE6\x97\xA5\xE6\x9C\xAC")},
      {"cdata", "<string><![CDATA[<raw> & ]]></string>", Value("<raw> & ")},
      {"blank string", "<string>  \t </string>", Value("  \t ")},
      {"padded string", "<string>  two\n </string>", Value("  two\n ")},
      {"comment inside a string", "<string>a<!-- note -->b</string>", Value("ab")},
      {"date", "<date>2024-05-06T07:08:09Z</date>", Value("2024-05-06T07:08:09Z")},
      {"data", "<data>\n\tAAEC\n\tAw==\n</data>", Value("AAECAw==")},
      {"empty dict", "<dict/>", Value(ValueMap{})},
      {"dict with comments", "<dict><!-- c --><key>a</key><!-- c --><integer>1</integer><key> </key><string/></dict>",
       Value(ValueMap{{"a", Value(1)}, {" ", Value("")}})},
      {"later key wins", "<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>",
       Value(ValueMap{{"a", Value(2)}})},
      {"outlines", "<dict><key>cart</key><array><array><string>{12.5,-40}</string><string>{0,0}</string></array>"
                   "<array/></array></dict>",
       Value(ValueMap{{"cart", Value(ValueVector{Value(ValueVector{Value("{12.5,-40}"), Value("{0,0}")}),
                                                  Value(ValueVector{})})}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The text is parsed a second time only to describe the value in a failure message.
    EXPECT_EQ(parseOrFail(plist(c.body)), c.expected) << parseOrFail(plist(c.body)).getDescription();
  }
}

TEST(PropertyList, ReadsADocumentWithoutThePlistWrapper) {
  EXPECT_EQ(parseOrFail("<dict><key>k</key><true/></dict>"), Value(ValueMap{{"k", Value(true)}}));
}

// Covers cut off files, stray text, keys without values, malformed numbers, unknown elements and
// more than one root.
TEST(PropertyList, RefusesDamagedDocuments) {
  const std::string full = plist("<dict><key>a</key><integer>1</integer></dict>");
  const std::string cases[] = {
      "",
      "   \n",
      full.substr(0, full.size() / 2),
      full.substr(0, full.size() - 3),
      "not xml at all",
      plist("<dict><key>a</key></dict>"),
      plist("<dict><string>value without key</string></dict>"),
      plist("<dict><key>a</key><integer>1</integer>stray</dict>"),
      plist("<array><integer>1</integer>stray</array>"),
      plist("<integer>twelve</integer>"),
      plist("<integer></integer>"),
      plist("<integer>0x</integer>"),
      plist("<real>2.5.1</real>"),
      plist("<real/>"),
      plist("<set><string>a</string></set>"),
      plist("<string>a<b/></string>"),
      plist("<dict><key>a<b/></key><true/></dict>"),
      plist(""),
      plist("<true/><false/>"),
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    // Starts with a value, so that the last check proves that a failed parse resets it.
    Value out(5);
    std::string error;
    EXPECT_FALSE(engine::parsePropertyList(text.data(), text.size(), out, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(out.isNull());
  }
}

// Python writes the sample and prints what it reads back from it; the engine then has to load the
// same file with equal kinds and contents.
TEST(PropertyList, MatchesTheReferenceReader) {
  TempDir dir;
  struct Case {
    const char* mode;
    Value::Type rootType;
  };
  for (const Case& c : {Case{"dump-map", Value::Type::MAP}, Case{"dump-vector", Value::Type::VECTOR}}) {
    SCOPED_TRACE(c.mode);
    const std::string path = dir.file(std::string(c.mode) + ".plist");
    // Has to run first, since this call is what creates the file at path.
    json reference = runPython(dir, c.mode, path);
    ASSERT_FALSE(reference.is_null());
    // Captures only the engine's own loading, which must log nothing.
    testing_support::LogCapture log;
    Value ours = c.rootType == Value::Type::MAP ? Value(engine::FileUtils::getInstance()->getValueMapFromFile(path))
                                                : Value(engine::FileUtils::getInstance()->getValueVectorFromFile(path));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(mismatch(ours, reference, ""), "");
  }
}

// ---- writing ----

Value sampleForWriting() {
  // Chosen for values that are easily damaged in text: the limits of int, float and double,
  // strings of white space, carriage returns, markup and empty keys. It also has a null key and a
  // null list element, so a copy read back isn't equal to it as a whole.
  return Value(ValueMap{
      {"int", Value(INT_MIN)},
      {"int max", Value(INT_MAX)},
      {"float", Value(0.1f)},
      {"float half", Value(2.5f)},
      {"float tiny", Value(1e-45f)},
      {"float max", Value(FLT_MAX)},
      {"double", Value(0.1)},
      {"double third", Value(1.0 / 3.0)},
      {"double huge", Value(1e300)},
      {"double smallest", Value(5e-324)},
      {"yes", Value(true)},
      {"no", Value(false)},
      {"empty", Value("")},
      {"spaces", Value("   ")},
      {"blank lines", Value("\t\n\r\n")},
      {"padded", Value("  two  ")},
      {"carriage return", Value("a\r\nb\rc")},
      {"markup", Value("<a & b> ]]> \"q\" 'x'")},
      {"unicode", Value("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x8D\xA2")},
      {"empty list", Value(ValueVector{})},
      {"empty dict", Value(ValueMap{})},
      {"list", Value(ValueVector{Value(1), Value(), Value("two"), Value(ValueVector{Value(3.5)})})},
      {"nested", Value(ValueMap{{"a", Value(ValueMap{{"b", Value(ValueVector{Value(true)})}})}})},
      {"left out", Value()},
      {"", Value("empty key")},
      {" ", Value("space key")},
      {"<&>", Value("markup key")},
  });
}

// The opposite direction: the engine writes and Python loads. mismatch passes over the nulls of
// the sample, which the file doesn't contain.
TEST(PropertyList, ReferenceReaderLoadsWhatWeWrite) {
  TempDir dir;
  const Value sample = sampleForWriting();
  const std::string path = dir.file("ours.plist");
  ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(sample.asValueMap(), path));
  json reference = runPython(dir, "load", path);
  ASSERT_FALSE(reference.is_null());
  EXPECT_EQ(mismatch(sample, reference, ""), "");

  const ValueVector list{Value("first"), Value(2), Value(ValueMap{{"k", Value(false)}})};
  // Reuses the path, so this also shows that a shorter list fully replaces the map written before.
  ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueVectorToFile(list, path));
  reference = runPython(dir, "load", path);
  ASSERT_FALSE(reference.is_null());
  EXPECT_EQ(mismatch(Value(list), reference, ""), "");
}

TEST(PropertyList, OwnRoundTripKeepsEveryValue) {
  Value sample = sampleForWriting();
  // Text the reference reader refuses but ours keeps.
  sample.asValueMap()["control"] = Value("bell\x07 and \x01");
  // Goes through memory only, with no file and no Python.
  Value back = parseOrFail(engine::writePropertyList(sample));
  ASSERT_EQ(back.getType(), Value::Type::MAP);
  const ValueMap& got = back.asValueMap();
  for (const auto& [key, expected] : sample.asValueMap()) {
    SCOPED_TRACE(key);
    // A key with a null value must be missing, not come back as an empty string or map.
    if (expected.isNull()) {
      EXPECT_EQ(got.count(key), 0u);
      continue;
    }
    ASSERT_EQ(got.count(key), 1u);
    const Value& v = got.at(key);
    // The format has one element for real numbers, so a float returns as a double. Narrowed again
    // it must be exactly the same float, down to 1e-45.
    if (expected.getType() == Value::Type::FLOAT) {
      EXPECT_EQ(v.getType(), Value::Type::DOUBLE);
      EXPECT_EQ(v.asFloat(), expected.asFloat());
    } else if (key == "list") {
      // The null between 1 and "two" is dropped, so the list comes back one element shorter and is
      // compared with that form.
      EXPECT_EQ(v, Value(ValueVector{Value(1), Value("two"), Value(ValueVector{Value(3.5)})}));
    } else {
      EXPECT_EQ(v, expected);
    }
  }
}

// Keys are given as b, a, c and written as a, b, c, so equal maps give equal text. Each level is
// indented by a tab, except the children of plist, which stand at the margin.
TEST(PropertyList, WritesSortedKeysUnderThePlistHeader) {
  Value v(ValueMap{{"b", Value(ValueVector{Value(1), Value(2.5f)})}, {"a", Value(true)}, {"c", Value("x<y")}});
  EXPECT_EQ(engine::writePropertyList(v),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<plist version=\"1.0\">\n"
            "<dict>\n"
            "\t<key>a</key>\n"
            "\t<true/>\n"
            "\t<key>b</key>\n"
            "\t<array>\n"
            "\t\t<integer>1</integer>\n"
            "\t\t<real>2.5</real>\n"
            "\t</array>\n"
            "\t<key>c</key>\n"
            "\t<string>x&lt;y</string>\n"
            "</dict>\n"
            "</plist>\n");
  // A null root is written as an empty dict, so the result is still a document that can be read.
  EXPECT_EQ(parseOrFail(engine::writePropertyList(Value())), Value(ValueMap{}));
}

// ---- file level ----

TEST(PropertyListFiles, DamagedOrMisfitFilesGiveEmptyResultsAndOneLine) {
  // A file can fail in two ways, by being damaged or by having the wrong kind of root. Callers get
  // an empty container for both.
  TempDir dir;
  struct Case {
    const char* label;
    std::string content;
    // Chooses the map or the vector getter, so that a sound file can be asked for as the wrong
    // kind.
    bool wantMap;
  };
  // Cutting at 60 characters leaves the header and the opening plist tag only. The junk case
  // passes its length of 11, because a plain C string would end at the zero byte.
  const Case cases[] = {
      {"truncated", plist("<dict><key>a</key><integer>1</integer></dict>").substr(0, 60), true},
      {"empty file", "", true},
      {"binary junk", std::string("bplist00\0\x01\x02", 11), true},
      {"array asked as a map", plist("<array><integer>1</integer></array>"), true},
      {"map asked as an array", plist("<dict><key>a</key><integer>1</integer></dict>"), false},
      {"single value asked as a map", plist("<string>x</string>"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = dir.file("damaged.plist");
    writeText(path, c.content);
    // Made after the file is written and anew for each case, so one line means one line for this
    // load.
    testing_support::LogCapture log;
    if (c.wantMap)
      EXPECT_TRUE(engine::FileUtils::getInstance()->getValueMapFromFile(path).empty());
    else
      EXPECT_TRUE(engine::FileUtils::getInstance()->getValueVectorFromFile(path).empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("malformed property list: " + path), 1);

    // The same content is read again from memory. There is no path to name then, so only the start
    // of the message is checked.
    log.clear();
    if (c.wantMap)
      EXPECT_TRUE(engine::FileUtils::getInstance()->getValueMapFromData(c.content.data(), c.content.size()).empty());
    else
      EXPECT_TRUE(engine::FileUtils::getInstance()->getValueVectorFromData(c.content.data(), c.content.size()).empty());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("malformed property list: "), 1);
  }
}

// The good case beside the failures above: a sound document read from memory gives its values and
// logs nothing.
TEST(PropertyListFiles, ReadsFromData) {
  const std::string text = plist("<dict><key>price</key><array><integer>3</integer><integer>5</integer></array></dict>");
  testing_support::LogCapture log;
  ValueMap map = engine::FileUtils::getInstance()->getValueMapFromData(text.data(), text.size());
  EXPECT_EQ(Value(map), Value(ValueMap{{"price", Value(ValueVector{Value(3), Value(5)})}}));
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
