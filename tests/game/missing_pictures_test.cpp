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
#include "scenes/LoadingScene.h"
#include "scenes/Scenes.h"
#include "ui/DragNode.h"

using namespace engine;
using testing_support::TestApp;
namespace fs = std::filesystem;

namespace {

constexpr float kPlaySeconds = 3.0f;
constexpr int kFramesPerMove = 20;
constexpr int kDragSteps = 6;
const Size kScreen{160, 240};

struct SceneEntry {
  const char* name;
  Scene* (*make)();
};
#define SCENE_ENTRY(T) SceneEntry{#T, &T::scene}
const SceneEntry kScenes[] = {
    SCENE_ENTRY(LoadingScene),     SCENE_ENTRY(HomeScene),         SCENE_ENTRY(GrillSausageScene),
    SCENE_ENTRY(CutBreadScene),    SCENE_ENTRY(GrillBreadScene),   SCENE_ENTRY(PutinSausageScene),
    SCENE_ENTRY(MixFlourScene),    SCENE_ENTRY(FryPancakeScene),   SCENE_ENTRY(FrySausageScene),
    SCENE_ENTRY(RollSausageScene), SCENE_ENTRY(CookGorvinScene),   SCENE_ENTRY(DecorateScene),
    SCENE_ENTRY(DecGorvinScene),   SCENE_ENTRY(ShareScene),        SCENE_ENTRY(ChoosePackageScene),
};
#undef SCENE_ENTRY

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

// A resource root that shows the tree of `root` without `hidden`: the
// folders on the way to it are made anew, everything else is linked.
class TreeWithout {
 public:
  TreeWithout(const fs::path& root, const std::string& hidden)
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
  }
  ~TreeWithout() { fs::remove_all(_dir); }
  std::string root() const { return _dir.string(); }

 private:
  fs::path _dir;
};

class MissingPictures : public ::testing::TestWithParam<SceneEntry> {};

}  // namespace

TEST_P(MissingPictures, TheSceneComesUpWithoutAnyOneOfItsPictures) {
  const SceneEntry& scene = GetParam();
  const std::string root = FileUtils::getInstance()->getResourceRoot();
  std::set<std::string> pictures;
  {
    TestApp app(kScreen);
    comeUpAndPlay(app, scene);
    pictures = picturesInCache();
  }
  ASSERT_FALSE(pictures.empty()) << scene.name;
  game_testing::allowMissingAssets();
  for (const std::string& picture : pictures) {
    TreeWithout tree(root, picture);
    FileUtils::getInstance()->setResourceRoot(tree.root());
    {
      TestApp app(kScreen);
      comeUpAndPlay(app, scene);
      EXPECT_TRUE(app.log().contains("missing file: " + picture)) << scene.name << " without " << picture;
      EXPECT_NE(app.director()->getRunningScene(), nullptr) << scene.name << " without " << picture;
    }
    FileUtils::getInstance()->setResourceRoot(root);
  }
  forgetLoadedPictures();
}

INSTANTIATE_TEST_SUITE_P(EveryScene, MissingPictures, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<SceneEntry>& info) { return std::string(info.param.name); });

// The table above reaches the two pictures whose absence once ended the
// Japanese decoration: the snack (the sauce painter is sized by it) and the
// sauce bottle.
TEST(JapaneseDecorationPictures, TheSnackAndTheSauceBottleAreAmongThem) {
  TestApp app(kScreen);
  comeUpAndPlay(app, SceneEntry{"DecGorvinScene", &DecGorvinScene::scene});
  const std::set<std::string> pictures = picturesInCache();
  EXPECT_EQ(pictures.count("content/make/japanese/decoration/gorvin.png"), 1u);
  EXPECT_EQ(pictures.count("content/make/japanese/decoration/sauce.png"), 1u);
}
