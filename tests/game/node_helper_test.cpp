// The service layer's node helpers: text conversions, sprites with and
// without the texture cache, frame animations, geometry in world space, the
// clock; bone look-ups on a real armature; node-layout files.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "TestApp.h"
#include "app/ArmatureHelper.h"
#include "app/NodeHelper.h"
#include "app/SceneFileReader.h"
#include "engine/armature/Armature.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Checks the text, sprite, animation, geometry and bone helpers and the layout reader, from plain
// functions up to those that need a running scene. The text and clock tests need no app. The
// NodeHelperScene tests share a fixture with an empty running scene, and each loads the frames or
// armature data it needs, because the engine's caches are process-wide and a test should not count
// on what another left there. The reader test writes its own layout files and loads them back.
// Null arguments and unknown names are tried next to the regular cases, and the helpers answer
// them with neutral values.
TEST(NodeHelperText, SplitDropsEmptyTokensAndClearsTheList) {
  std::vector<std::string> out{"old"};
  NodeHelper::splitString("a,,b,", out, ",");
  EXPECT_EQ(out, (std::vector<std::string>{"a", "b"}));
  // Each character of the separator text splits by itself, so a space, a comma and a semicolon all
  // count here.
  NodeHelper::splitString(" ,x; y", out, " ,;");
  EXPECT_EQ(out, (std::vector<std::string>{"x", "y"}));
  NodeHelper::splitString(",,,", out, ",");
  EXPECT_TRUE(out.empty());
}

TEST(NodeHelperText, WholeNumbersFromText) {
  // Fractions are cut off, not rounded: 2.5 becomes 2.
  EXPECT_EQ(NodeHelper::stringToPoint("1.5,2.5", ","), Vec2(1, 2));
  // Numbers missing from the text count as 0, and those beyond the needed ones are ignored, as the
  // five-number rectangle below shows.
  EXPECT_EQ(NodeHelper::stringToPoint("7", ","), Vec2(7, 0));
  EXPECT_EQ(NodeHelper::stringToRect("10 20 30", " "), Rect(10, 20, 30, 0));
  EXPECT_EQ(NodeHelper::stringToRect("1,2,3,4,5", ","), Rect(1, 2, 3, 4));
  // Channels wrap to one byte instead of being clamped: 300 - 256 = 44, -1 becomes 255 and 256
  // becomes 0. Fractions are cut, so 12.9 gives 12.
  struct Case {
    const char* text;
    Color3B color;
  } cases[] = {
      {"255,128", Color3B(255, 128, 0)},
      {"300,-1,7", Color3B(44, 255, 7)},
      {"256,12.9,", Color3B(0, 12, 0)},
      {"", Color3B(0, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Color3B got = NodeHelper::stringToColor3B(c.text, ",");
    EXPECT_EQ(got.r, c.color.r);
    EXPECT_EQ(got.g, c.color.g);
    EXPECT_EQ(got.b, c.color.b);
  }
}

TEST(NodeHelperText, PointsAndRectsFormatWithoutCutting) {
  EXPECT_EQ(NodeHelper::pointToString(Vec2(1, -2.5f)), "(1.00, -2.50)");
  // 3.125 is exact in binary and lies midway between two results, so formatting rounds it to the
  // even digit, 3.12.
  EXPECT_EQ(NodeHelper::rectToString(Rect(1, 2, 3.125f, 4)), "(1.00, 2.00, 3.12, 4.00)");
  // Far more than a fixed 20-character room holds: nothing is cut off or overrun.
  std::string big = NodeHelper::pointToString(Vec2(-3.0e38f, 3.0e38f));
  EXPECT_EQ(big.front(), '(');
  EXPECT_EQ(big.back(), ')');
  // 3.0e38 has 39 digits before the point. With two decimals, the sign and the punctuation, the
  // pair comes to 89 characters.
  EXPECT_GT(big.size(), 60u);
  std::string bigRect = NodeHelper::rectToString(Rect(-3.0e38f, 3.0e38f, 3.0e38f, -3.0e38f));
  EXPECT_EQ(bigRect.back(), ')');
  EXPECT_GT(bigRect.size(), 120u);
}

TEST(NodeHelperClock, MillisecondsDoNotWrap) {
  int64_t now = NodeHelper::milliSecondNow();
  int64_t expected = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  // Today's time in milliseconds is far past the 32-bit range.
  EXPECT_GT(now, static_cast<int64_t>(INT_MAX));
  // The two clocks are read one after the other, so a second of difference is allowed.
  EXPECT_NEAR(static_cast<double>(now), static_cast<double>(expected), 1000.0);
}

// The scene is running before a test starts, so nodes added to it are live and their schedules are
// served by the ticks.
struct NodeHelperScene : ::testing::Test {
  TestApp app;
  Scene* scene = nullptr;
  void SetUp() override {
    scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
  }
};

TEST_F(NodeHelperScene, NoCacheSpriteLeavesTheCacheAlone) {
  const std::string path = "loading/loading.jpg";
  // An earlier test may have cached this picture, and then the null check after the uncached load
  // would prove nothing.
  TextureCache::getInstance()->removeTextureForKey(path);
  Sprite* sprite = NodeHelper::addSpriteNoCache(path, scene, 3, 42);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getParent(), scene);
  EXPECT_EQ(sprite->getLocalZOrder(), 3);
  EXPECT_EQ(sprite->getTag(), 42);
  EXPECT_GT(sprite->getContentSize().width, 0);
  EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(path), nullptr);
  // The same picture through the ordinary helper does land in the cache, which shows that the
  // look-up key is right.
  Sprite* cached = NodeHelper::AddSprite(path, scene, 1, 7);
  ASSERT_NE(cached, nullptr);
  EXPECT_NE(TextureCache::getInstance()->getTextureForKey(path), nullptr);
  TextureCache::getInstance()->removeTextureForKey(path);
}

TEST_F(NodeHelperScene, SpritesByFrameAndMenuItems) {
  // Fills the sprite-frame cache, where the frame names used below are looked up.
  ArmatureDataManager::getInstance()->addArmatureFileInfo("loading/loading0.png", "loading/loading0.plist",
                                                          "loading/loading.ExportJson");
  size_t before = scene->getChildrenCount();
  EXPECT_EQ(NodeHelper::AddSpriteByFrame("no-such-frame.png", scene, 0, 0), nullptr);
  // An unknown frame must not leave an empty sprite behind in the parent.
  EXPECT_EQ(scene->getChildrenCount(), before);
  Sprite* pan = NodeHelper::AddSpriteByFrame("loading_pan.png", scene, 2, 5);
  ASSERT_NE(pan, nullptr);
  EXPECT_EQ(pan->getParent(), scene);

  // From a single path the item gets a greyed selected image and a disabled image too; with two
  // paths, as further down, there is no disabled one.
  MenuItemSprite* item = NodeHelper::menuItemSprite("loading/loading.jpg", nullptr);
  ASSERT_NE(item, nullptr);
  ASSERT_NE(item->getDisabledImage(), nullptr);
  EXPECT_EQ(item->getSelectedImage()->getDisplayedColor().r, Color3B::GRAY.r);
  EXPECT_EQ(item->getNormalImage()->getDisplayedColor().r, 255);
  MenuItemSprite* two = NodeHelper::menuItemSprite("loading/loading.jpg", "loading/loading.jpg", nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->getDisabledImage(), nullptr);
}

TEST_F(NodeHelperScene, AnimationsFromTheFrameCache) {
  ArmatureDataManager::getInstance()->addArmatureFileInfo("loading/loading1.png", "loading/loading1.plist",
                                                          "loading/loading.ExportJson");
  // A count of 0 still gives an Animate, with an empty animation, so the caller needs no null
  // check here.
  Animate* none = NodeHelper::createAnimate("loading_", 0, 0.1f, 1);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->getAnimation()->getFrameCount(), 0u);
  EXPECT_EQ(NodeHelper::getSpriteFromAnimate(none, 0), nullptr);
  EXPECT_EQ(NodeHelper::getSpriteFromAnimate(nullptr, 0), nullptr);

  // No frame of these names: each is left out, with its line.
  Animate* missing = NodeHelper::createAnimate("no_such_frame", 2, 0.1f, 3);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->getAnimation()->getFrameCount(), 0u);
  EXPECT_TRUE(app.log().contains("no_such_frame1.png is not in the sprite-frame cache"));

  SpriteFrame* l = SpriteFrameCache::getInstance()->findSpriteFrameByName("loading_l.png");
  ASSERT_NE(l, nullptr);
  // Frame names are the prefix, a number counted from 1 and .png, so a count of 2 asks for
  // kit_letter1.png and kit_letter2.png. One frame under both names is enough to fill them.
  SpriteFrameCache::getInstance()->addSpriteFrame(l, "kit_letter1.png");
  SpriteFrameCache::getInstance()->addSpriteFrame(l, "kit_letter2.png");
  Animate* two = NodeHelper::createAnimate("kit_letter", 2, 0.25f, 2);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->getAnimation()->getFrameCount(), 2u);
  EXPECT_FLOAT_EQ(two->getAnimation()->getDelayPerUnit(), 0.25f);
  EXPECT_EQ(two->getAnimation()->getLoops(), 2u);
  // The index here counts from 0, unlike the frame names: 1 is the second and last frame, and 2
  // and -1 are out of range.
  EXPECT_NE(NodeHelper::getSpriteFromAnimate(two, 1), nullptr);
  EXPECT_EQ(NodeHelper::getSpriteFromAnimate(two, 2), nullptr);
  EXPECT_EQ(NodeHelper::getSpriteFromAnimate(two, -1), nullptr);

  ParticleSystem* particle = NodeHelper::showParticle("particle/finish.plist", Vec2(3, 4));
  ASSERT_NE(particle, nullptr);
  EXPECT_EQ(particle->getPosition(), Vec2(3, 4));
  // The particle is placed but not added to any node; the caller has to do that, or the
  // autorelease pool frees it.
  EXPECT_EQ(particle->getParent(), nullptr);
}

TEST_F(NodeHelperScene, NewParentKeepsTheScreenPosition) {
  Node* oldParent = Node::create();
  oldParent->setPosition(100, 100);
  Node* newParent = Node::create();
  newParent->setPosition(50, 50);
  scene->addChild(oldParent);
  scene->addChild(newParent);
  Node* node = Node::create();
  node->setPosition(10, 10);
  oldParent->addChild(node);
  int steps = 0;
  node->schedule([&steps](float) { ++steps; }, "count");
  NodeHelper::convertToNewParent(node, newParent);
  EXPECT_EQ(node->getParent(), newParent);
  // In the world the node is at 100 + 10 = 110, and under a parent at 50 that is 110 - 50 = 60, on
  // both axes.
  EXPECT_EQ(node->getPosition(), Vec2(60, 60));
  app.tick(3);
  // Removing a node with cleanup would drop its schedules. Two steps in three frames are enough,
  // since the first frame may only start the timer.
  EXPECT_GE(steps, 2);  // its schedules survive the move

  // A null on either side changes nothing, and a node that has no parent yet is not adopted by the
  // new one.
  NodeHelper::convertToNewParent(node, nullptr);
  NodeHelper::convertToNewParent(nullptr, newParent);
  Node* orphan = Node::create();
  NodeHelper::convertToNewParent(orphan, newParent);
  EXPECT_EQ(node->getParent(), newParent);
  EXPECT_EQ(orphan->getParent(), nullptr);
}

TEST_F(NodeHelperScene, WorldRectanglesIgnoreScale) {
  Node* parent = Node::create();
  parent->setPosition(100, 200);
  parent->setScale(2);
  scene->addChild(parent);
  Node* node = Node::create();
  node->setContentSize(Size(40, 30));
  node->setPosition(10, 10);
  parent->addChild(node);
  Rect world = NodeHelper::getNodeRectInWorld(node);
  // The position goes through the parent's scale, 100 + 2 * 10 = 120 and 200 + 2 * 10 = 220, but
  // the size stays 40 x 30 although the node is drawn at 80 x 60.
  EXPECT_EQ(world, Rect(120, 220, 40, 30));
  EXPECT_TRUE(NodeHelper::isPointInNode(node, Vec2(150, 240)));
  // The rectangle ends at x = 120 + 40 = 160, while the drawn box reaches 200.
  EXPECT_FALSE(NodeHelper::isPointInNode(node, Vec2(170, 240)));  // inside the scaled box, outside the rectangle
  EXPECT_FALSE(NodeHelper::isPointInNode(nullptr, Vec2(0, 0)));
  // Half the content size, in the node's own coordinates.
  EXPECT_EQ(NodeHelper::getNodeCenterLocal(node), Vec2(20, 15));
  EXPECT_EQ(NodeHelper::getNodeCenterLocal(nullptr), Vec2::ZERO);
}

TEST_F(NodeHelperScene, BonesOfTheLoadingArmature) {
  auto* data = ArmatureDataManager::getInstance();
  data->addArmatureFileInfo("loading/loading0.png", "loading/loading0.plist", "loading/loading.ExportJson");
  // The same export again with its second picture sheet, so that the frames of both sheets are
  // available to the bones.
  data->addArmatureFileInfo("loading/loading1.png", "loading/loading1.plist", "loading/loading.ExportJson");
  Armature* armature = Armature::create("loading");
  ASSERT_NE(armature, nullptr);
  armature->setPosition(300, 400);
  scene->addChild(armature);
  app.tick();

  // x and y come in the armature's own space; the sprite check below has to add the armature's
  // position of (300, 400) to reach the world point.
  BoneData pan = ArmatureHelper::getBoneWorldInfo(armature, "pan");
  EXPECT_EQ(pan.name, "pan");
  EXPECT_EQ(ArmatureHelper::getBonePoint(armature, "pan"), Vec2(pan.x, pan.y));
  // This is the name of the picture the bone shows, not the name of the bone.
  EXPECT_EQ(ArmatureHelper::getBoneName(armature, "pan"), "loading_pan.png");
  Sprite* sprite = ArmatureHelper::getBoneSprite(armature, "pan");
  ASSERT_NE(sprite, nullptr);
  // The sprite comes without a parent but already at the bone's world position, so it fits a
  // parent whose space matches the world.
  EXPECT_EQ(sprite->getParent(), nullptr);
  EXPECT_EQ(sprite->getPosition(), ArmatureHelper::getBoneWorlPoint(armature, "pan"));
  EXPECT_EQ(sprite->getPosition(), Vec2(300 + pan.x, 400 + pan.y));

  // A missing bone (or armature) gets neutral answers.
  BoneData none = ArmatureHelper::getBoneWorldInfo(armature, "no-bone");
  EXPECT_EQ(none.name, "");
  EXPECT_EQ(none.x, 0);
  // The neutral scale is 1, so applying this answer to a node would not make it vanish.
  EXPECT_EQ(none.scaleX, 1);
  EXPECT_EQ(ArmatureHelper::getBonePoint(nullptr, "pan"), Vec2::ZERO);
  EXPECT_EQ(ArmatureHelper::getBoneName(armature, "no-bone"), "");
  EXPECT_EQ(ArmatureHelper::getBoneSprite(armature, "no-bone"), nullptr);
  EXPECT_EQ(ArmatureHelper::getBone(nullptr, "x", "pan"), nullptr);

  // getBone finds, or adds under the parent with the parent's z-order.
  size_t bones = armature->getBoneDic().size();
  // For a bone that exists the parent name plays no part: pan is returned as it is, and the bone
  // count stays the same.
  EXPECT_EQ(ArmatureHelper::getBone(armature, "pan", "sausage"), armature->getBone("pan"));
  EXPECT_EQ(armature->getBoneDic().size(), bones);
  Bone* added = ArmatureHelper::getBone(armature, "lid", "sausage");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(armature->getBone("lid"), added);
  EXPECT_EQ(added->getParentBone(), armature->getBone("sausage"));
  EXPECT_EQ(added->getLocalZOrder(), armature->getBone("sausage")->getLocalZOrder());
}

// Checks with EXPECT because the fatal ASSERT macros only work in functions that return void.
std::string writeLayout(const std::string& name, const ValueMap& root) {
  std::string path = FileUtils::getInstance()->getWritablePath() + name;
  EXPECT_TRUE(FileUtils::getInstance()->writeValueMapToFile(root, path));
  return path;
}

// One entry of a layout file, with the children key written only when there are children.
ValueMap node(const std::string& name, float x, float y, ValueVector children = {}) {
  ValueMap m{{"name", Value(name)}, {"x", Value(x)}, {"y", Value(y)}};
  if (!children.empty()) m["children"] = Value(children);
  return m;
}

TEST(SceneFileReaderTest, PositionsOfNamedChildren) {
  // Declared before the reader and so destroyed after it: the reader gives up its nodes while the
  // app still exists.
  TestApp app;
  SceneFileReader reader;
  // Nothing loaded yet: neutral answers, no crash.
  EXPECT_EQ(reader.getRootNode(), nullptr);
  EXPECT_EQ(reader.getPosition("table"), Vec2::ZERO);

  ValueMap table = node("table", 320, 200, {Value(node("cup", 5, 6))});
  // Only the horizontal anchor is given; the vertical one keeps its default of 0.5, as the check
  // on the loaded table shows.
  table["anchorX"] = Value(0.0);
  ValueVector children{Value(table), Value(node("lamp", 10.5f, 900))};
  std::string path = writeLayout("kit_scene.plist", {{"children", Value(children)}});
  reader.loadScene(path);
  ASSERT_NE(reader.getRootNode(), nullptr);
  // The reader's own reference keeps the tree past the autorelease pool.
  app.tick(2);
  EXPECT_EQ(reader.getPosition("table"), Vec2(320, 200));
  EXPECT_EQ(reader.getPosition("lamp"), Vec2(10.5f, 900));
  EXPECT_EQ(reader.getPosition("cup"), Vec2::ZERO);  // not a direct child
  // Deeper nodes are in the tree all the same and can be reached step by step from the root.
  Node* cup = reader.getRootNode()->getChildByName("table")->getChildByName("cup");
  ASSERT_NE(cup, nullptr);
  EXPECT_EQ(cup->getPosition(), Vec2(5, 6));
  EXPECT_EQ(reader.getRootNode()->getChildByName("table")->getAnchorPoint(), Vec2(0, 0.5f));
  EXPECT_EQ(reader.getPosition("nothing"), Vec2::ZERO);

  // A file without a node list leaves no tree.
  reader.loadScene(writeLayout("kit_scene_empty.plist", {{"nodes", Value(1)}}));
  EXPECT_EQ(reader.getRootNode(), nullptr);
  EXPECT_EQ(reader.getPosition("table"), Vec2::ZERO);
}

}  // namespace
