/*
 * Checks how names become full paths, what reading a missing file logs and how files are written,
 * using real files in a temporary folder. Each test gets a new folder and points the shared
 * FileUtils at an assets/ root inside it, with no search paths; TearDown puts the old settings
 * back and deletes the folder. Tests then set the search paths they need and write the files to be
 * found.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "LogCapture.h"

using engine::FileUtils;
namespace fs = std::filesystem;

namespace {

void writeText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  // The unnamed stream closes at the end of the statement, so the text can be read back at once.
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> listFolder(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order, and callers compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "snack-files-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs the string's own writable buffer.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    _dir = pattern;
    _root = _dir + "/assets/";
    fs::create_directories(_root);
    _savedRoot = files()->getResourceRoot();
    _savedPaths = files()->getSearchPaths();
    files()->setResourceRoot(_root);
    files()->setSearchPaths({});
  }
  void TearDown() override {
    files()->setResourceRoot(_savedRoot);
    files()->setSearchPaths(_savedPaths);
    // With an error code a failed removal does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }
  FileUtils* files() { return FileUtils::getInstance(); }

  std::string _dir, _root, _savedRoot;
  std::vector<std::string> _savedPaths;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
  const std::string outside = _dir + "/outside/";
  // Each file exists in the folders listed; the first folder in search order wins.
  struct Case {
    const char* name;
    std::vector<std::string> folders;
    std::string expected;  // "" when not found
  };
  const Case cases[] = {
      {"config/config.plist", {"hd/", "res/", ""}, "hd/"},
      {"loading/loading.jpg", {"res/", ""}, "res/"},
      {"sound/loading.mp3", {""}, ""},
      {"abs.png", {"res/", "abs"}, "abs"},
      {"nowhere.png", {}, "-"},
  };
  // Each copy holds the name of its folder as text, so reading a file tells which copy was found.
  for (const auto& c : cases)
    for (const auto& folder : c.folders)
      writeText((folder == "abs" ? outside : _root + folder) + c.name, folder);

  files()->setSearchPaths({"hd"});
  files()->addSearchPath(outside, true);
  files()->addSearchPath("res/");  // the loading scene's call: behind what the host set
  files()->addSearchPath("hd");    // already there: order unchanged
  // The flag put the outside folder in front of hd, res/ went to the end and the second hd was
  // ignored. Entries are listed as given: hd has no slash here, yet lookup finds the files inside
  // that folder.
  EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{outside, "hd", "res/"}));

  testing_support::LogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In the cases "-" expects no path, "" the root itself and "abs" the outside folder.
    std::string want = c.expected == "-" ? "" : (c.expected == "abs" ? outside : _root + c.expected) + c.name;
    EXPECT_EQ(files()->fullPathForFilename(c.name), want);
    EXPECT_EQ(files()->isFileExist(c.name), !want.empty());
    if (!want.empty()) {
      EXPECT_EQ(files()->getStringFromFile(c.name), c.expected);
    }
  }
  // Looking up never logs; only reading a missing file does.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileUtilsTest, AbsoluteNamesAreTakenAsTheyAre) {
  writeText(_dir + "/elsewhere/pic.png", "x");
  // The decoy lies where root, search path and absolute name glued together would lead, so a
  // lookup that joined them would find it.
  writeText(_root + "res" + _dir + "/elsewhere/other.png", "decoy");
  files()->setSearchPaths({"res/"});
  EXPECT_EQ(files()->fullPathForFilename(_dir + "/elsewhere/pic.png"), _dir + "/elsewhere/pic.png");
  EXPECT_EQ(files()->fullPathForFilename(_dir + "/elsewhere/other.png"), "");
  EXPECT_EQ(files()->fullPathForFilename(_dir + "/elsewhere"), "");  // a folder is no file
  EXPECT_EQ(files()->fullPathForFilename("res"), "");
  EXPECT_EQ(files()->fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, MissingFilesLogExactlyOneLine) {
  using Loader = std::function<bool(const std::string&)>;  // true when the result is empty
  const std::pair<const char*, Loader> loaders[] = {
      {"data", [&](const std::string& n) { return files()->getDataFromFile(n).empty(); }},
      {"string", [&](const std::string& n) { return files()->getStringFromFile(n).empty(); }},
      {"map", [&](const std::string& n) { return files()->getValueMapFromFile(n).empty(); }},
      {"vector", [&](const std::string& n) { return files()->getValueVectorFromFile(n).empty(); }},
  };
  files()->setSearchPaths({"res/"});
  // One name goes through the search paths and one is absolute; the log line must hold the name as
  // it was asked for.
  const std::string names[] = {"config/polygon.plist", _dir + "/absent.plist"};
  for (const auto& [label, load] : loaders) {
    for (const auto& name : names) {
      SCOPED_TRACE(std::string(label) + " " + name);
      // A new capture for each call, so that the one line counted belongs to it.
      testing_support::LogCapture log;
      EXPECT_TRUE(load(name));
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0], "missing file: " + name);
    }
  }
}

TEST_F(FileUtilsTest, WritesAreAtomicAndLeaveNoTemporaryFile) {
  const std::string folder = _dir + "/writable/deeper";
  const std::string target = folder + "/gorvin1.png";
  ASSERT_TRUE(files()->writeStringToFile("first", target));  // creates the folders
  ASSERT_TRUE(files()->writeDataToFile({'s', 'e', 'c', 'o', 'n', 'd'}, target));
  EXPECT_EQ(files()->getStringFromFile(target), "second");
  EXPECT_EQ(listFolder(folder), std::vector<std::string>{"gorvin1.png"});

  ASSERT_TRUE(files()->writeStringToFile("", target));
  EXPECT_EQ(fs::file_size(target), 0u);

  // A write that cannot land keeps what was there and cleans up after itself.
  const std::string blocked = folder + "/blocked";
  // A folder with a file in it stands at the target path, so a file cannot take its place.
  writeText(blocked + "/inside.txt", "keep");
  testing_support::LogCapture log;
  EXPECT_FALSE(files()->writeStringToFile("new", blocked));
  EXPECT_EQ(log.count("cannot write file: " + blocked), 1);
  EXPECT_EQ(listFolder(folder), (std::vector<std::string>{"blocked", "gorvin1.png"}));
  EXPECT_EQ(files()->getStringFromFile(blocked + "/inside.txt"), "keep");
}

TEST_F(FileUtilsTest, PropertyListsWrittenToTheWritableFolderReadBack) {
  const std::string saved = files()->getWritablePath();
  files()->setWritablePath(_dir + "/writable");
  const std::string path = files()->getWritablePath() + "state.plist";
  // The folder was set without a final slash and comes back with one, so a file name can be
  // appended directly.
  EXPECT_EQ(path, _dir + "/writable/state.plist");
  engine::ValueMap map{{"style", engine::Value(1)}, {"names", engine::Value(engine::ValueVector{engine::Value("a")})}};
  ASSERT_TRUE(files()->writeToFile(map, path));
  EXPECT_EQ(engine::Value(files()->getValueMapFromFile(path)), engine::Value(map));
  EXPECT_EQ(listFolder(_dir + "/writable"), std::vector<std::string>{"state.plist"});
  // TearDown restores the root and the search paths but not this folder.
  files()->setWritablePath(saved);
}

}  // namespace
