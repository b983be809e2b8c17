// Every scene comes up without any one of the pictures it loads: a picture
// that is missing leaves its item out (with the missing-file line in the
// log), and the scene then takes a few seconds of frames and touches
// without falling over.
//
// The pictures of a scene are those it loads through the texture cache while
// it comes up and is played by the same fixed script; each is then hidden in
// turn by a resource root that mirrors the generated tree without it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "TestApp.h"
#include "app/ConfigManager.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/actions/Animation.h"
#include "engine/armature/Armature.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "every_scene.h"
#include "ui/DragNode.h"

using namespace engine;
using testing_support::TestApp;
namespace fs = std::filesystem;

namespace {

constexpr float kPlaySeconds = 3.0f;
constexpr int kFramesPerMove = 20;
constexpr int kDragSteps = 6;
const Size kScreen{160, 240};

using game_testing::kScenes;
using game_testing::SceneEntry;
const SceneEntry kJapaneseDecoration{"DecGorvinScene", &DecGorvinScene::scene};

// The pictures of a scene are shared out over this many tests, which the
// test runner runs side by side (the decoration scenes load dozens).
constexpr size_t kShares = 4;

struct Share {
  SceneEntry scene;
  size_t index;
};

void PrintTo(const Share& share, std::ostream* os) { *os << share.scene.name << " share " << share.index + 1; }

std::vector<Share> everyShare() {
  std::vector<Share> shares;
  for (const SceneEntry& scene : kScenes)
    for (size_t i = 0; i < kShares; ++i) shares.push_back({scene, i});
  return shares;
}

// A picture loaded before must be read from disk again.
void forgetLoadedPictures() {
  SpriteFrameCache::getInstance()->removeSpriteFrames();
  AnimationCache::getInstance()->removeAllAnimations();
  ArmatureDataManager::getInstance()->removeAllArmatureFileInfo();
  TextureCache::getInstance()->removeAllTextures();
}

// The drag items that take touches, where a finger would pick them up.
void collectDragItems(Node* n, std::vector<Vec2>& at) {
  if (!n || !n->isVisible()) return;
  if (auto* item = dynamic_cast<DragNode*>(n); item && item->getTouchEnabled() && item->getParent())
    at.push_back(item->getParent()->convertToWorldSpace(item->getPosition()));
  for (Node* c : n->getChildren()) collectDragItems(c, at);
}

void dragAlong(TestApp& app, Vec2 from, Vec2 to) {
  app.touchDown(from);
  app.tick();
  for (int i = 1; i <= kDragSteps; ++i) {
    app.touchMove(from.lerp(to, static_cast<float>(i) / kDragSteps));
    app.tick();
  }
  app.touchUp(to);
}

// The same script every time: each move drags the next drag item to the
// middle of the screen, or, without one, strokes across the middle (where
// the painting and stirring scenes take their touches), away from the bar.
void play(TestApp& app) {
  const Size v = Director::getInstance()->getVisibleSize();
  const Vec2 o = Director::getInstance()->getVisibleOrigin();
  const Vec2 middle = o + Vec2(v.width / 2, v.height / 2);
  const Vec2 stroke(v.width / 4, v.height / 8);
  int moves = 0;
  for (float played = 0; played < kPlaySeconds; played += static_cast<float>(kFramesPerMove) / 60) {
    std::vector<Vec2> items;
    collectDragItems(Director::getInstance()->getRunningScene(), items);
    if (!items.empty())
      dragAlong(app, items[static_cast<size_t>(moves) % items.size()], middle);
    else
      dragAlong(app, middle - stroke, middle + stroke);
    ++moves;
    app.tick(kFramesPerMove - kDragSteps - 1);
  }
}

void comeUpAndPlay(TestApp& app, const SceneEntry& scene) {
  RWVisibleRect::setupVisibleRect(640, 960);
  visibleSize = app.director()->getVisibleSize();
  SingleTon<ConfigManager>::getInstance()->loadFile("config/config.plist");
  forgetLoadedPictures();
  app.director()->runWithScene(scene.make());
  app.tick();
  play(app);
}

// The pictures under the resource root that the texture cache holds, as
// names relative to the root.
std::set<std::string> picturesInCache() {
  const std::string root = FileUtils::getInstance()->getResourceRoot();
  std::set<std::string> names;
  std::istringstream info(TextureCache::getInstance()->getCachedTextureInfo());
  for (std::string line; std::getline(info, line);) {
    if (line.size() < 2 || line[0] != '"') continue;
    const std::string key = line.substr(1, line.find('"', 1) - 1);
    if (key.rfind(root, 0) == 0) names.insert(key.substr(root.size()));
  }
  return names;
}

// A resource root that shows the tree of `root` without `hidden`, or with
// `replacement` as its content when one is given: the folders on the way to
// it are made anew, everything else is linked.
class TreeWithout {
 public:
  TreeWithout(const fs::path& root, const std::string& hidden, const std::string& replacement = "")
      : _dir(fs::temp_directory_path() / ("snack-missing-" + std::to_string(::getpid()))) {
    fs::remove_all(_dir);
    fs::create_directories(_dir);
    fs::path from = root, to = _dir;
    for (const fs::path& part : fs::path(hidden)) {
      for (const auto& entry : fs::directory_iterator(from))
        if (entry.path().filename() != part) fs::create_symlink(entry.path(), to / entry.path().filename());
      from /= part;
      to /= part;
      if (fs::is_directory(from)) fs::create_directories(to);
    }
    if (!replacement.empty()) std::ofstream(to, std::ios::binary) << replacement;
  }
  ~TreeWithout() { fs::remove_all(_dir); }
  std::string root() const { return _dir.string(); }

 private:
  fs::path _dir;
};

// A log line that begins with `what` and names the picture at its end (by
// itself, or at the end of a full path).
bool logged(TestApp& app, const std::string& what, const std::string& picture) {
  for (const std::string& line : app.log().lines())
    if (line.rfind(what, 0) == 0 && line.size() >= picture.size() &&
        line.compare(line.size() - picture.size(), picture.size(), picture) == 0)
      return true;
  return false;
}

// Under a resource root without the picture (or with a broken one), the scene
// comes up and is played; the root is the generated tree again afterwards.
void comeUpAndPlayWithout(const SceneEntry& scene, const std::string& picture, const std::string& replacement,
                          const char* expectedLine) {
  const std::string root = FileUtils::getInstance()->getResourceRoot();
  TreeWithout tree(root, picture, replacement);
  FileUtils::getInstance()->setResourceRoot(tree.root());
  {
    TestApp app(kScreen);
    comeUpAndPlay(app, scene);
    EXPECT_TRUE(logged(app, expectedLine, picture)) << scene.name << " without " << picture;
    EXPECT_NE(app.director()->getRunningScene(), nullptr) << scene.name << " without " << picture;
  }
  FileUtils::getInstance()->setResourceRoot(root);
  forgetLoadedPictures();
}

class MissingPictures : public ::testing::TestWithParam<Share> {};

}  // namespace

std::set<std::string> picturesOf(const SceneEntry& scene) {
  TestApp app(kScreen);
  comeUpAndPlay(app, scene);
  return picturesInCache();
}

TEST_P(MissingPictures, TheSceneComesUpWithoutAnyOneOfItsPictures) {
  const Share& share = GetParam();
  const std::set<std::string> pictures = picturesOf(share.scene);
  ASSERT_FALSE(pictures.empty()) << share.scene.name;
  game_testing::allowMissingAssets();
  size_t i = 0;
  for (const std::string& picture : pictures)
    if (i++ % kShares == share.index) comeUpAndPlayWithout(share.scene, picture, "", "missing file: ");
}

INSTANTIATE_TEST_SUITE_P(EveryScene, MissingPictures, ::testing::ValuesIn(everyShare()),
                         [](const ::testing::TestParamInfo<Share>& info) {
                           return std::string(info.param.scene.name) + "_" + std::to_string(info.param.index + 1);
                         });

// The snack (the sauce painter is sized by it) and the sauce bottle of the
// Japanese decoration: the table above reaches both, and the scene comes up
// with either of them unreadable as well as missing.
const char* const kSnack = "content/make/japanese/decoration/gorvin.png";
const char* const kBottle = "content/make/japanese/decoration/sauce.png";

TEST(JapaneseDecorationPictures, TheSnackAndTheSauceBottleAreAmongThem) {
  const std::set<std::string> pictures = picturesOf(kJapaneseDecoration);
  EXPECT_EQ(pictures.count(kSnack), 1u);
  EXPECT_EQ(pictures.count(kBottle), 1u);
}

TEST(JapaneseDecorationPictures, ComesUpWithTheSnackOrTheBottleUnreadable) {
  for (const char* picture : {kSnack, kBottle})
    comeUpAndPlayWithout(kJapaneseDecoration, picture, "not a picture", "cannot load image ");
}
