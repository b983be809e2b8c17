/*
 * Writes a small robot export and its atlas to a scratch folder, loads them through
 * ArmatureDataManager and checks the armatures built from them. The usual path is robot(), then
 * play on the armature's animation, then app ticks, with one tick advancing a movement by one
 * frame at normal speed, so expected poses follow from the keyframe numbers by hand. Poses are
 * compared in world space and drawing by reading screen pixels. Later tests feed in looping parent
 * chains, broken exports and several atlas layouts, and the last one plays generated assets when
 * they exist. The managers and caches are process-wide, so TearDown empties them after each test.
 */
#include <gtest/gtest.h>

#include "PictureHelpers.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "TestApp.h"
#include "engine/armature/Armature.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;
using testing_support::colorsClose;
using testing_support::writePicture;
using testing_support::TestApp;

// The event tests below also print these values into their expected strings, where "0 walk" is a
// start and "1 walk" a completion.
static_assert(START == 0 && COMPLETE == 1 && LOOP_COMPLETE == 2, "the game listens for COMPLETE as 1");

namespace {

// Alpha is 255 in each of these because screen() overwrites the alpha it reads, which leaves red,
// green and blue to decide a comparison.
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255);
const Color4B kNone(0, 0, 0, 255);  // the screen's clear colour

// The temporary stream closes at the end of the statement, so the file is complete when this
// returns. Missing folders are not created; the caller has to make them first.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string frameEntry(const std::string& name, const std::string& rect, const std::string& offset,
                       const std::string& source) {
  // The offset moves the trimmed picture's centre away from the centre of its untrimmed source.
  // For blue, a 6 x 6 piece with offset 3,3 in a 12 x 12 source is centred at 9,9 and covers 6 to
  // 12 on both axes.
  return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string><key>offset</key><string>" +
         offset + "</string><key>rotated</key><false/><key>sourceSize</key><string>" + source + "</string></dict>";
}

std::string atlasPlist(const std::string& frames, const std::string& sheet) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
         "</dict><key>metadata</key><dict><key>textureFileName</key><string>" + sheet +
         "</string></dict></dict></plist>";
}

// Solid rectangles on a transparent sheet.
void writeSheet(const std::string& path, int w, int h, const std::vector<std::pair<Rect, Color4B>>& parts) {
  // Row-major pixels, so (x, y) is at y * w + x. The parts are half-open rectangles that must lie
  // inside the sheet, since nothing clips them, and a later part paints over an earlier one.
  std::vector<Color4B> px(static_cast<size_t>(w * h), Color4B(0, 0, 0, 0));
  for (const auto& [r, c] : parts)
    for (int y = static_cast<int>(r.getMinY()); y < r.getMaxY(); ++y)
      for (int x = static_cast<int>(r.getMinX()); x < r.getMaxX(); ++x) px[static_cast<size_t>(y * w + x)] = c;
  writePicture(path, w, h, px);
}

// Two bones: "body" (root, at (100, 50), z 1, red or green) and its child
// "arm" (40 to the right of it, z 0, a blue 6 x 6 trimmed into the top-right
// quarter of 12 x 12). Movements in this order:
//   walk  60 frames, once: body x +60 and turning 90 clockwise by frame 30,
//         green from frame 30; the arm fades from 255 to 55
//   spin  30 frames, looping: the arm turns a full circle
//   rest  20 frames, once, blending in over 10 frames: body held 20 up
//   step  20 frames, once: body x held at 0 then 10 from frame 10 (with the event "stomp"), then 20
const char* kExport = R"({
  "frameRate": 60,
  "armatures": [ { "name": "robot", "bones": [
    { "name": "body", "parent": "", "x": 100, "y": 50, "rotation": 0, "scaleX": 1, "scaleY": 1, "z": 1,
      "displays": ["red.png", "green.png"] },
    { "name": "arm", "parent": "body", "x": 40, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "z": 0,
      "displays": ["blue.png"] } ] } ],
  "animations": [ { "armature": "robot", "movements": [
    { "name": "walk", "duration": 60, "loop": false, "blendFrames": 0, "bones": [
      { "name": "body", "keyframes": [
        { "frame": 0, "x": 0, "y": 0, "rotation": 0, "display": 0 },
        { "frame": 30, "x": 30, "y": 0, "rotation": 90, "display": 1 },
        { "frame": 60, "x": 60, "y": 0, "rotation": 90, "display": 1 } ] },
      { "name": "arm", "keyframes": [
        { "frame": 0, "opacity": 255 }, { "frame": 60, "opacity": 55 } ] } ] },
    { "name": "spin", "duration": 30, "loop": true, "bones": [
      { "name": "arm", "keyframes": [ { "frame": 0, "rotation": 0 }, { "frame": 30, "rotation": 360 } ] } ] },
    { "name": "rest", "duration": 20, "loop": false, "blendFrames": 10, "bones": [
      { "name": "body", "keyframes": [ { "frame": 0, "y": 20 }, { "frame": 20, "y": 20 } ] } ] },
    { "name": "step", "duration": 20, "loop": false, "bones": [
      { "name": "body", "keyframes": [
        { "frame": 0, "x": 0, "tween": false },
        { "frame": 10, "x": 10, "tween": false, "event": "stomp" },
        { "frame": 20, "x": 20 } ] } ] } ] } ]
})";

// Fixture with the robot's files on disk but not loaded, so that a test can choose how and when
// loading happens. Tests that only need an armature call robot(), which loads on first use.
class ArmatureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::scratchDir("armature");
    savedPaths = FileUtils::getInstance()->getSearchPaths();
    // The search path lets tests name files without their folder; the paths saved just before are
    // put back in TearDown.
    FileUtils::getInstance()->addSearchPath(dir, true);
    writeSheet(dir + "robot0.png", 32, 16,
               {{Rect(0, 0, 10, 10), kRed}, {Rect(10, 0, 10, 10), kGreen}, {Rect(20, 0, 6, 6), kBlue}});
    writeText(dir + "robot0.plist", atlasPlist(frameEntry("red.png", "{{0,0},{10,10}}", "{0,0}", "{10,10}") +
                                                   frameEntry("green.png", "{{10,0},{10,10}}", "{0,0}", "{10,10}") +
                                                   frameEntry("blue.png", "{{20,0},{6,6}}", "{3,3}", "{12,12}"),
                                               "robot0.png"));
    writeText(dir + "robot.ExportJson", kExport);
    manager = ArmatureDataManager::getInstance();
    scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
  }
  void TearDown() override {
    // Armature data, sprite frames, search paths and textures live in singletons, so whatever
    // stayed behind would leak into the next test and hide a load that should have failed.
    manager->removeAllArmatureFileInfo();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    FileUtils::getInstance()->setSearchPaths(savedPaths);
    TextureCache::getInstance()->removeAllTextures();
  }

  // The robot at (200, 300) in the scene.
  Armature* robot() {
    // Loads the files once per test; later calls build further armatures from the same data.
    if (!manager->getArmatureData("robot")) {
      EXPECT_TRUE(manager->addArmatureFileInfo("robot0.png", "robot0.plist", "robot.ExportJson"));
    }
    Armature* a = Armature::create("robot");
    EXPECT_NE(a, nullptr);
    // ASSERT macros cannot be used in a function that returns a value, so a failure is recorded
    // with EXPECT and null is handed back. Callers have to assert on the result before using it.
    if (!a) return nullptr;
    a->setPosition(200, 300);
    scene->addChild(a);
    return a;
  }

  // Compares by distance, with a tolerance of 0.01 for rounding in the chained transforms, and
  // names both points when they differ.
  static ::testing::AssertionResult near(Vec2 got, Vec2 want) {
    if (got.distance(want) < 0.01f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ") instead of (" << want.x << ", "
                                         << want.y << ")";
  }

  // Replaces the alpha with 255 so that the pixel can be compared with the opaque colour
  // constants.
  Color4B screen(int x, int y) {
    Color4B c = app.screenPixel(x, y);
    return Color4B(c.r, c.g, c.b, 255);
  }

  TestApp app;
  Scene* scene = nullptr;
  ArmatureDataManager* manager = nullptr;
  std::string dir;
  std::vector<std::string> savedPaths;
};

std::string str(const Color4B& c) {
  // Appended piece by piece: GCC 12 at -O3 wrongly sees overlapping copies in a chain of +.
  std::string out = "(";
  // Looping as int matters: the channels are converted to numbers before printing. The closing
  // bracket then replaces the last comma, so red comes out as (255,0,0).
  for (int v : {c.r, c.g, c.b}) {
    out += std::to_string(v);
    out += ',';
  }
  out.back() = ')';
  return out;
}

}  // namespace

TEST_F(ArmatureTest, BonesFollowTheirKeyframesAndChildBonesFollowTheirParents) {
  Armature* a = robot();
  ASSERT_NE(a, nullptr);
  Bone* body = a->getBone("body");
  Bone* arm = a->getBone("arm");
  ASSERT_NE(body, nullptr);
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->getParentBone(), body);
  EXPECT_EQ(a->getBoneDic().size(), 2u);
  a->getAnimation()->play("walk");

  // At 45 degrees the arm's 40 units split evenly, about 28.28 along each axis. Turning clockwise
  // with y pointing up lowers the arm, hence 350 - r at frame 15. World positions start from the
  // armature at (200, 300) plus the body at (100, 50).
  const float r = 40 / std::sqrt(2.0f);
  struct Case {
    int frame;
    Vec2 body, arm;
    float armRotation;
    // Displays switch at their keyframe and are not blended: frame 29 still has display 0, while
    // the rotation has already reached 90 * 29 / 30 = 87.
    int bodyDisplay;
    // Falls by 200 over 60 frames, so frame 15 gives 255 - 50 = 205 and frame 29 about 158.
    int armOpacity;
  } cases[] = {
      {0, {300, 350}, {340, 350}, 0, 0, 255},
      {15, {315, 350}, {315 + r, 350 - r}, 45, 0, 205},  // half way to frame 30: turned 45 clockwise
      {29, {329, 350}, {329 + 40 * std::cos(kPi * 87 / 180), 350 - 40 * std::sin(kPi * 87 / 180)}, 87, 0, 158},
      {30, {330, 350}, {330, 310}, 90, 1, 155},
      {45, {345, 350}, {345, 310}, 90, 1, 105},
      {60, {360, 350}, {360, 310}, 90, 1, 55},
  };
  int ticked = 0;
  for (const Case& c : cases) {
    // The first sample asks for zero ticks, so the pose at frame 0 has to come from play itself.
    app.tick(c.frame - ticked);
    ticked = c.frame;
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), c.frame);
    EXPECT_TRUE(near(body->convertToWorldSpace(Vec2::ZERO), c.body)) << "body at frame " << c.frame;
    EXPECT_TRUE(near(arm->convertToWorldSpace(Vec2::ZERO), c.arm)) << "arm at frame " << c.frame;
    // The display's centre is the bone's origin, in world space as in the armature's.
    EXPECT_TRUE(near(arm->getDisplayRenderNode()->convertToWorldSpaceAR(Vec2::ZERO), c.arm)) << c.frame;
    // Despite the name, the position is in the armature's space, which is why it goes through the
    // armature's transform before it is compared with world coordinates.
    BoneData info = arm->getWorldInfo();
    EXPECT_TRUE(near(a->convertToWorldSpace(Vec2(info.x, info.y)), c.arm)) << c.frame;
    EXPECT_NEAR(info.rotation, c.armRotation, 0.01) << c.frame;
    EXPECT_EQ(body->getDisplayIndex(), c.bodyDisplay) << c.frame;
    EXPECT_NEAR(arm->getOpacity(), c.armOpacity, 1) << c.frame;
  }
}

TEST_F(ArmatureTest, BonesDrawTheirDisplaysInZOrderWithTheArmaturesTransform) {
  Armature* a = robot();
  ASSERT_NE(a, nullptr);
  a->setPosition(320, 480);
  // Doubles every distance from the armature's origin: the body at (100, 50) lands at 320 + 200,
  // 480 + 100, and the arm at (140, 50) lands at (600, 580).
  a->setScale(2);
  Bone* body = a->getBone("body");
  Bone* arm = a->getBone("arm");
  // Setup pose: body centre (520, 580), 20 x 20; arm centre (600, 580), its
  // blue in the top-right quarter of a 24 x 24 square.
  struct Probe {
    // Points picked to tell the parts apart. The blue centre is 3 units, scaled to 6, up and right
    // of the arm's centre, at (606, 586). The point (594, 574) falls in the empty quarter of the
    // same square, and (560, 580) in the gap between body and arm.
    int x, y;
    Color4B want;
  };
  struct Case {
    const char* name;
    // Changes add up from case to case, so the order of the table matters: the raised arm, for
    // instance, is still where the case before it moved it.
    std::function<void()> change;
    // With the arm at (-3, -3) from the body, its blue centre falls exactly on the body's centre,
    // (520, 580). That pixel is therefore red or blue depending on z alone. In the faded case
    // (528, 588) lies on the body just beyond the blue, and red at opacity 128 over black gives
    // 128.
    std::vector<Probe> probes;
  } cases[] = {
      {"setup pose", [] {}, {{520, 580, kRed}, {606, 586, kBlue}, {594, 574, kNone}, {560, 580, kNone}}},
      {"second display", [&] { body->changeDisplayWithIndex(1, false); }, {{520, 580, kGreen}, {606, 586, kBlue}}},
      {"display hidden", [&] { body->changeDisplayWithIndex(-1, false); }, {{520, 580, kNone}, {606, 586, kBlue}}},
      {"bone hidden with its child", [&] { body->setVisible(false); }, {{520, 580, kNone}, {606, 586, kNone}}},
      {"shown again", [&] { body->setVisible(true); body->changeDisplayWithIndex(0, false); },
       {{520, 580, kRed}, {606, 586, kBlue}}},
      // The child under its parent: drawn by z, not by hierarchy.
      {"arm moved onto the body", [&] { arm->setIgnoreMovementBoneData(true); arm->setPosition(-3, -3); },
       {{520, 580, kRed}, {508, 572, kNone}}},
      {"arm raised over the body", [&] { arm->setLocalZOrder(2); }, {{520, 580, kBlue}}},
      {"faded armature", [&] { arm->setLocalZOrder(0); a->setOpacity(128); }, {{528, 588, Color4B(128, 0, 0, 255)}}},
  };
  for (const Case& c : cases) {
    c.change();
    for (const Probe& p : c.probes) {
      Color4B got = screen(p.x, p.y);
      EXPECT_TRUE(colorsClose(got, p.want)) << c.name << " at (" << p.x << ", " << p.y << "): " << str(got) << " instead of "
                                      << str(p.want);
    }
  }
  app.saveScreenshot("armature_faded.png");
  // The content size is the displays' box in armature space: body -5..5 and
  // the arm's untrimmed 12 x 12 square centred 3 to the lower left of the body.
  app.tick();
  // The body covers 95 to 105 by 45 to 55, and the arm's square around (97, 47) covers 91 to 103
  // by 41 to 53. Together they span 91 to 105 and 41 to 55, so 14 each way; the transparent part
  // of the trimmed arm counts.
  EXPECT_EQ(a->getBoundingBoxInArmature(), Rect(91, 41, 14, 14));
  EXPECT_EQ(a->getContentSize(), Size(14, 14));
  // The same box under scale 2 and the armature's position: 91 becomes 182, 41 becomes 82 and 14
  // becomes 28.
  EXPECT_EQ(a->getBoundingBox(), Rect(320 + 182, 480 + 82, 28, 28));
  // A bone taken out of the armature is neither drawn nor measured.
  arm->setLocalZOrder(2);
  arm->removeFromParent();
  EXPECT_EQ(a->getBoundingBoxInArmature(), Rect(95, 45, 10, 10));
  EXPECT_TRUE(colorsClose(screen(520, 580), Color4B(128, 0, 0, 255)));
}

TEST_F(ArmatureTest, MovementEventsTellStartCompleteAndLoopCompleteWithTheMovementId) {
  struct Case {
    const char* name;
    const char* movement;
    // Overrides how the movement ends: -1 keeps the setting from the export, 0 plays once and 1
    // loops.
    int loop;
    // Tick counts are totals since play, and each list holds all events up to then. Spin lasts 30
    // frames, so after 65 ticks it has come round at 30 and 60 and told two loop completions.
    std::vector<std::pair<int, std::vector<std::string>>> samples;  // frames ticked -> events so far
  } cases[] = {
      {"once", "walk", -1, {{1, {"0 walk"}}, {59, {"0 walk"}}, {60, {"0 walk", "1 walk"}}, {90, {"0 walk", "1 walk"}}}},
      {"looping", "spin", -1,
       {{29, {"0 spin"}}, {30, {"0 spin", "2 spin"}}, {65, {"0 spin", "2 spin", "2 spin"}}}},
      {"once told to loop", "walk", 1, {{120, {"0 walk", "2 walk", "2 walk"}}}},
      {"looping told to play once", "spin", 0, {{30, {"0 spin", "1 spin"}}, {40, {"0 spin", "1 spin"}}}},
  };
  for (const Case& c : cases) {
    Armature* a = robot();
    ASSERT_NE(a, nullptr);
    std::vector<std::string> events;
    // The callback refers to locals of this pass, so the armature is taken out of the scene at the
    // end of the pass, before the event list goes away.
    a->getAnimation()->setMovementEventCallFunc([&](Armature* who, MovementEventType type, const std::string& id) {
      EXPECT_EQ(who, a);
      events.push_back(std::to_string(type) + " " + id);
    });
    a->getAnimation()->play(c.movement, -1, c.loop);
    EXPECT_TRUE(events.empty()) << c.name << ": told in the next update, not inside play";
    int ticked = 0;
    for (const auto& [frames, want] : c.samples) {
      app.tick(frames - ticked);
      ticked = frames;
      EXPECT_EQ(events, want) << c.name << " after " << frames << " frames";
    }
    // Derives the expected ending from the table: an explicit 0, or walk left to its own setting,
    // since walk does not loop in the export. Told to loop with 1, walk keeps playing.
    bool once = c.loop == 0 || (c.loop < 0 && std::string(c.movement) == "walk");
    EXPECT_EQ(a->getAnimation()->isPlaying(), !once) << c.name;
    EXPECT_EQ(a->getAnimation()->isComplete(), once) << c.name;
    a->removeFromParent();
  }
}

TEST_F(ArmatureTest, MovementsPlayByNameOrIndexAndStopPauseResumeAndJump) {
  Armature* a = robot();
  ASSERT_NE(a, nullptr);
  ArmatureAnimation* anim = a->getAnimation();
  Bone* body = a->getBone("body");
  EXPECT_EQ(anim->getMovementCount(), 4u);
  EXPECT_EQ(anim->getCurrentMovementID(), "");
  EXPECT_FALSE(anim->isPlaying());

  anim->playWithIndex(1);
  EXPECT_EQ(anim->getCurrentMovementID(), "spin");
  anim->playWithIndex(0);
  EXPECT_EQ(anim->getCurrentMovementID(), "walk") << "index 0 is the first movement of the file";
  app.log().clear();
  // Valid indices are 0 to 3, so 4 is the first one past the end. Both this and the unknown name
  // must be logged and leave the movement that is already playing untouched.
  anim->playWithIndex(4);
  anim->play("dance");
  EXPECT_EQ(app.log().count("armature robot: no movement 4"), 1);
  EXPECT_EQ(app.log().count("armature robot: no movement dance"), 1);
  EXPECT_EQ(anim->getCurrentMovementID(), "walk");

  // Walk moves the body 60 units in 60 frames at an even pace, so this offset equals the frame
  // number and serves as a second check of the frame index.
  auto bodyX = [&] { return body->getPositionX() - 100; };  // the keyframe offset
  // Each step starts where the one before it ended. From frame 15, five ticks at double speed give
  // 25; the jump to 20 followed by ten ticks at normal speed gives 30, where stop freezes it.
  struct Step {
    const char* what;
    std::function<void()> act;
    int ticks;
    int frame;
    bool playing;
  } steps[] = {
      {"playing", [] {}, 10, 10, true},
      {"paused", [&] { anim->pause(); }, 10, 10, false},
      {"resumed", [&] { anim->resume(); }, 5, 15, true},
      {"twice as fast", [&] { anim->setSpeedScale(2); }, 5, 25, true},
      {"jumped and paused", [&] { anim->setSpeedScale(1); anim->gotoAndPause(45); }, 3, 45, false},
      {"jumped and playing", [&] { anim->gotoAndPlay(20); }, 10, 30, true},
      {"stopped", [&] { anim->stop(); }, 10, 30, false},
      {"resume does not restart a stopped movement", [&] { anim->resume(); }, 10, 30, false},
  };
  for (const Step& s : steps) {
    s.act();
    app.tick(s.ticks);
    EXPECT_EQ(anim->getCurrentFrameIndex(), s.frame) << s.what;
    EXPECT_NEAR(bodyX(), s.frame, 1e-3) << s.what << ": the pose is the frame's";
    EXPECT_EQ(anim->isPlaying(), s.playing) << s.what;
  }
}

TEST_F(ArmatureTest, NewMovementsBlendFromTheCurrentPose) {
  // The body ends "walk" at x +60 turned 90; "rest" holds it at x 0, y +20, unturned.
  struct Case {
    // Second argument of play, the blend length in frames: -1 takes the value from the export and
    // 0 switches at once.
    int durationTo;
    int ticks;
    // The old pose gives way in proportion to the ticks passed. After 5 of 20 frames a quarter is
    // done: x is 60 * 3/4 = 45, y is 20 / 4 = 5 and the rotation is 90 * 3/4 = 67.5.
    float x, y, rotation;
  } cases[] = {
      {-1, 0, 60, 0, 90},  // the movement's own 10 frames
      {-1, 5, 30, 10, 45},
      {-1, 10, 0, 20, 0},
      {0, 0, 0, 20, 0},
      {20, 5, 45, 5, 67.5f},
  };
  for (const Case& c : cases) {
    Armature* a = robot();
    ASSERT_NE(a, nullptr);
    Bone* body = a->getBone("body");
    a->getAnimation()->play("walk");
    // Runs walk to its last frame so that the blend starts from a known pose, offset 60 and turned
    // 90.
    app.tick(60);
    a->getAnimation()->play("rest", c.durationTo);
    app.tick(c.ticks);
    std::string what = "blending over " + std::to_string(c.durationTo) + " after " + std::to_string(c.ticks);
    // Bone positions include the setup pose at (100, 50), which is subtracted to leave the
    // keyframe offset. The setup rotation is zero, so the angle is compared as it is.
    EXPECT_NEAR(body->getPositionX() - 100, c.x, 1e-3) << what;
    EXPECT_NEAR(body->getPositionY() - 50, c.y, 1e-3) << what;
    EXPECT_NEAR(body->getRotation(), c.rotation, 1e-3) << what;
    a->removeFromParent();
  }

  // Turning the short way: from 348 (spin at frame 29) into 0 goes forward.
  Armature* a = robot();
  ASSERT_NE(a, nullptr);
  a->getAnimation()->play("spin");
  // 360 * 29 / 30 = 348 degrees.
  a->getAnimation()->gotoAndPause(29);
  EXPECT_NEAR(a->getBone("arm")->getRotation(), 348, 1e-3);
  // Walk gives the arm no rotation, so its target is 0. The short way covers 12 degrees, and half
  // of the blend adds 6 to reach 354; the long way round would pass through 174 instead.
  a->getAnimation()->play("walk", 10);
  app.tick(5);
  EXPECT_NEAR(a->getBone("arm")->getRotation(), 354, 1e-3);
}

TEST_F(ArmatureTest, HeldKeyframesFrameEventsAndDisplaysChosenByHand) {
  Armature* a = robot();
  ASSERT_NE(a, nullptr);
  Bone* body = a->getBone("body");
  std::vector<std::string> told;
  // The third value is the frame the event's keyframe sits on. It stays 10 although the test looks
  // at frame 15.
  a->getAnimation()->setFrameEventCallFunc([&](Bone* bone, const std::string& event, int origin, int) {
    told.push_back(bone->getName() + " " + event + " " + std::to_string(origin));
  });
  a->getAnimation()->play("step");
  // With tweening the body would be at 105 here and at 115 ten ticks later, so the expected 100
  // and 110 prove that the values are held.
  app.tick(5);
  EXPECT_NEAR(body->getPositionX(), 100, 1e-3) << "a keyframe without tween holds";
  app.tick(10);
  EXPECT_NEAR(body->getPositionX(), 110, 1e-3);
  EXPECT_EQ(told, std::vector<std::string>{"body stomp 10"});

  // A display chosen by hand holds against later display keyframes only when forced.
  struct Case {
    bool force;
    // Walk has display 1 keyframes at 30 and 60. The choice of display 0 is made at frame 35,
    // between them, so the keyframe at 60 takes it back unless the choice was forced.
    int atFrame60;
  } cases[] = {{false, 1}, {true, 0}};
  for (const Case& c : cases) {
    a->getAnimation()->play("walk");
    app.tick(35);
    ASSERT_EQ(body->getDisplayIndex(), 1);
    body->changeDisplayWithIndex(0, c.force);
    app.tick(25);
    EXPECT_EQ(body->getDisplayIndex(), c.atFrame60) << "forced " << c.force;
  }

  // Displays added by hand: nodes appended, frames by name replacing.
  Node* badge = Node::create();
  badge->setPosition(2, 0);
  // Index 7 is past the two existing displays, so the node is appended as number 2 rather than
  // leaving a gap.
  body->addDisplay(badge, 7);
  ASSERT_EQ(body->getDisplayCount(), 3u);
  body->changeDisplayWithIndex(2, true);
  EXPECT_EQ(body->getDisplayRenderNode(), badge);
  body->addChild(badge);  // already the bone's: nothing happens
  EXPECT_EQ(badge->getParent(), body);
  EXPECT_TRUE(near(badge->convertToWorldSpace(Vec2::ZERO), body->convertToWorldSpace(Vec2(2, 0))));
  // Index 0 exists, so the named frame takes its place. Displays made from frames report the
  // frame's name, while the node at index 2 reports an empty one.
  EXPECT_TRUE(body->addDisplay("green.png", 0));
  EXPECT_EQ(body->getDisplayName(0), "green.png");
  EXPECT_EQ(body->getDisplayName(2), "");
  app.log().clear();
  EXPECT_FALSE(body->addDisplay("nothere.png", 0));
  body->changeDisplayWithIndex(5, false);
  EXPECT_EQ(app.log().count("sprite frame not found: nothere.png"), 1);
  EXPECT_EQ(app.log().count("bone body: no display 5"), 1);
  // Neither the missing frame nor the index out of range may disturb the display that is currently
  // chosen.
  EXPECT_EQ(body->getDisplayIndex(), 2);

  // A bone that ignores the movement keeps what it is given.
  body->setIgnoreMovementBoneData(true);
  // Set after the bone starts ignoring movements, so these values must survive walk, whose
  // keyframes would otherwise move the body.
  body->setScale(3);
  body->setPosition(10, 10);
  a->getAnimation()->play("walk");
  app.tick(20);
  EXPECT_EQ(body->getScale(), 3);
  EXPECT_EQ(body->getPosition(), Vec2(10, 10));
  // Integer arithmetic makes this 255 - 66 = 189. The arm hangs under the ignoring body but still
  // takes its own keyframes.
  EXPECT_NEAR(a->getBone("arm")->getOpacity(), 255 - 200 * 20 / 60, 1) << "the other bones move on";

  // Bones added later join the armature under their parent.
  Bone* hat = Bone::create("hat");
  hat->setPosition(0, 8);
  // Joining by parent name puts the hat under the body, so its position (0, 8) is read in the
  // body's space, including the body's scale of 3.
  a->addBone(hat, "body");
  EXPECT_EQ(a->getBone("hat"), hat);
  EXPECT_EQ(hat->getParentBone(), body);
  EXPECT_TRUE(near(hat->convertToWorldSpace(Vec2::ZERO), body->convertToWorldSpace(Vec2(0, 8))));
}

namespace {
// An export of one armature "chain" whose bones are given as {name, parent}.
std::string chainExport(const std::vector<std::pair<std::string, std::string>>& bones) {
  // Names are pasted into the JSON without escaping, so they must not contain quotes or
  // backslashes. An empty parent marks a root bone, and the empty displays list keeps the bones
  // invisible.
  std::string out = R"({"frameRate": 60, "armatures": [{"name": "chain", "bones": [)";
  for (size_t i = 0; i < bones.size(); ++i) {
    if (i) out += ",";
    out += R"({"name": ")";
    out += bones[i].first;
    out += R"(", "parent": ")";
    out += bones[i].second;
    out += R"(", "displays": []})";
  }
  return out + R"(]}], "animations": [{"armature": "chain", "movements": []}]})";
}
}  // namespace

// A bone hangs from its parent only when the parent's chain ends at the root:
// loops, chains into loops and missing parents put the bone at the root.
TEST_F(ArmatureTest, BonesWithLoopsOrMissingParentsGoToTheRoot) {
  // Here c and d hold each other, g holds itself, and e and i lead into the c and d loop, while f
  // names a bone that does not exist. That makes six bones without a usable parent; b and h reach
  // the root through a.
  writeText(dir + "chain.ExportJson", chainExport({{"a", ""},
                                                   {"b", "a"},
                                                   {"c", "d"},
                                                   {"d", "c"},
                                                   {"e", "c"},
                                                   {"f", "missing"},
                                                   {"g", "g"},
                                                   {"h", "b"},
                                                   {"i", "e"}}));
  ASSERT_TRUE(manager->addArmatureFileInfo("chain.ExportJson"));
  // Cleared after loading, so the lines counted below come from creating the armature.
  app.log().clear();
  Armature* a = Armature::create("chain");
  ASSERT_NE(a, nullptr);
  struct Case {
    const char* bone;
    const char* parent;  // null: the armature itself
  } cases[] = {{"a", nullptr}, {"b", "a"},     {"c", nullptr}, {"d", nullptr}, {"e", nullptr},
               {"f", nullptr}, {"g", nullptr}, {"h", "b"},     {"i", nullptr}};
  for (const Case& c : cases) {
    Bone* bone = a->getBone(c.bone);
    ASSERT_NE(bone, nullptr) << c.bone;
    // The cast gives both branches a common type, since a bone and an armature are different
    // classes that share Node as a base.
    Node* want = c.parent ? a->getBone(c.parent) : static_cast<Node*>(a);
    EXPECT_EQ(bone->getParent(), want) << c.bone;
  }
  EXPECT_EQ(app.log().count("has no usable parent"), 6);
  // The message names the parent from the export. Bone c exists, but its own chain never reaches
  // the root, so e may not hang from it.
  EXPECT_EQ(app.log().count("armature chain: bone e has no usable parent c, put at the root"), 1);
}

// A long chain that ends in a loop: every bone is checked once, not once per
// bone above it (that took minutes for tens of thousands of bones).
TEST_F(ArmatureTest, ALongChainIntoALoopLoadsInOnePass) {
  const int kBones = 40000;
  std::vector<std::pair<std::string, std::string>> bones;
  // Each bone names the next one as its parent, so b0 has the longest way up. The last one would
  // name b40000, which does not exist, until the next line points it back.
  for (int i = 0; i < kBones; ++i) bones.emplace_back("b" + std::to_string(i), "b" + std::to_string(i + 1));
  bones.back().second = "b" + std::to_string(kBones - 2);  // the last two hold each other
  writeText(dir + "chain.ExportJson", chainExport(bones));
  ASSERT_TRUE(manager->addArmatureFileInfo("chain.ExportJson"));
  // Creating this armature logs 40000 lines. They are kept off the terminal but still reach the
  // app's log, which is counted below. Output is switched on again before the assertion, which may
  // leave the test early.
  engine::setLogToStderr(false);
  app.log().clear();
  Armature* a = Armature::create("chain");
  engine::setLogToStderr(true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getBones().size(), static_cast<size_t>(kBones));
  EXPECT_EQ(app.log().count("has no usable parent"), kBones);
  EXPECT_EQ(a->getBone("b0")->getParent(), a);
}

TEST_F(ArmatureTest, MissingOrBrokenExportsGiveNoDataAndNoArmature) {
  // Cut off in the middle of the list, so it is not valid JSON. The second file parses well but
  // holds a number where a list is needed, which exercises the check that follows parsing.
  writeText(dir + "broken.ExportJson", "{ \"armatures\": [ ");
  writeText(dir + "notlist.ExportJson", "{ \"armatures\": 5 }");
  struct Case {
    const char* name;
    std::function<bool()> load;
    // Matched as part of a log line. The broken text case ends at the bracket because the parser's
    // own wording follows it.
    const char* line;
  } cases[] = {
      {"missing export", [&] { return manager->addArmatureFileInfo("nothere.ExportJson"); },
       "missing file: nothere.ExportJson"},
      {"missing export beside an atlas",
       [&] { return manager->addArmatureFileInfo("robot0.png", "robot0.plist", "nothere.ExportJson"); },
       "missing file: nothere.ExportJson"},
      {"broken text", [&] { return manager->addArmatureFileInfo("broken.ExportJson"); },
       "malformed armature export: broken.ExportJson ("},
      {"armatures not a list", [&] { return manager->addArmatureFileInfo("notlist.ExportJson"); },
       "malformed armature export: notlist.ExportJson (\"armatures\" is not a list)"},
  };
  for (const Case& c : cases) {
    app.log().clear();
    EXPECT_FALSE(c.load()) << c.name;
    EXPECT_EQ(app.log().count(c.line), 1) << c.name;
    // Exactly one line in total: a failed load says why once and adds no follow-up complaints.
    EXPECT_EQ(app.log().lines().size(), 1u) << c.name;
  }
  EXPECT_EQ(manager->getArmatureData("robot"), nullptr);
  app.log().clear();
  EXPECT_EQ(Armature::create("robot"), nullptr);
  EXPECT_EQ(app.log().count("armature not found: robot"), 1);
  app.tick();
}

TEST_F(ArmatureTest, ExportsFindTheirAtlasesLoadOnceAndGoAwayWithTheirFrames) {
  // A second atlas beside the export, and an export that lists its atlas.
  writeSheet(dir + "robot1.png", 4, 4, {{Rect(0, 0, 4, 4), kGreen}});
  writeText(dir + "robot1.plist", atlasPlist(frameEntry("extra.png", "{{0,0},{4,4}}", "{0,0}", "{4,4}"), "robot1.png"));
  // Creates both levels, listed and sheets, because the writers below only open files.
  std::filesystem::create_directories(dir + "listed/sheets");
  writeSheet(dir + "listed/sheets/parts.png", 4, 4, {{Rect(0, 0, 4, 4), kBlue}});
  // The sheet is named relative to the plist's own folder, while the export below names the plist
  // relative to the export's folder.
  writeText(dir + "listed/sheets/parts.plist",
            atlasPlist(frameEntry("part.png", "{{0,0},{4,4}}", "{0,0}", "{4,4}"), "parts.png"));
  writeText(dir + "listed/thing.ExportJson",
            R"({"atlases": ["sheets/parts.plist"], "armatures": [{"name": "thing", "bones": [{"name": "b", "displays": ["part.png"]}]}]})");
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();

  struct Case {
    const char* name;
    // Three ways to reach the atlases: named in the call, found beside the export, or listed
    // inside it. Each pass removes what it loaded, so the next one starts from nothing.
    std::function<void()> load;
    const char* config;
    const char* armature;
    std::vector<const char*> frameNames;
  } cases[] = {
      {"atlases given one by one",
       [&] {
         EXPECT_TRUE(manager->addArmatureFileInfo("robot0.png", "robot0.plist", "robot.ExportJson"));
         const ArmatureData* first = manager->getArmatureData("robot");
         EXPECT_TRUE(manager->addArmatureFileInfo("robot1.png", "robot1.plist", "robot.ExportJson"));
         // The same pointer after the second call shows that the data was kept, and only the
         // second atlas was added to it.
         EXPECT_EQ(manager->getArmatureData("robot"), first) << "the export is read once";
       },
       "robot.ExportJson", "robot", {"red.png", "blue.png", "extra.png"}},
      {"atlases found beside the export", [&] { EXPECT_TRUE(manager->addArmatureFileInfo("robot.ExportJson")); },
       "robot.ExportJson", "robot", {"red.png", "blue.png", "extra.png"}},
      {"atlases listed in the export", [&] { EXPECT_TRUE(manager->addArmatureFileInfo("listed/thing.ExportJson")); },
       "listed/thing.ExportJson", "thing", {"part.png"}},
  };
  for (const Case& c : cases) {
    app.log().clear();
    c.load();
    EXPECT_TRUE(app.log().lines().empty()) << c.name;
    EXPECT_TRUE(manager->isArmatureFileLoaded(c.config)) << c.name;
    ASSERT_NE(manager->getArmatureData(c.armature), nullptr) << c.name;
    for (const char* f : c.frameNames) EXPECT_NE(frames->findSpriteFrameByName(f), nullptr) << c.name << " " << f;
    // This armature has no parent yet, so the reference is what keeps it alive while its source
    // data is removed.
    RefPtr<Armature> kept(Armature::create(c.armature));
    ASSERT_NE(kept, nullptr) << c.name;
    Node* shown = kept->getBones().front()->getDisplayRenderNode();
    ASSERT_NE(shown, nullptr) << c.name;

    manager->removeArmatureFileInfo(c.config);
    EXPECT_FALSE(manager->isArmatureFileLoaded(c.config)) << c.name;
    EXPECT_EQ(manager->getArmatureData(c.armature), nullptr) << c.name;
    EXPECT_EQ(manager->getAnimationData(c.armature), nullptr) << c.name;
    // Removing the export also takes the frames of every atlas that came with it, including the
    // second robot atlas.
    for (const char* f : c.frameNames) EXPECT_EQ(frames->findSpriteFrameByName(f), nullptr) << c.name << " " << f;
    app.log().clear();
    EXPECT_EQ(Armature::create(c.armature), nullptr) << c.name;
    EXPECT_EQ(app.log().count("armature not found"), 1) << c.name;
    // An armature made before keeps its own copy of the data.
    scene->addChild(kept);
    // The "thing" export has no animations, so there is no index 0 to play; the robot plays walk.
    if (kept->getAnimation()->getMovementCount() > 0) kept->getAnimation()->playWithIndex(0);
    app.tick(3);
    EXPECT_EQ(kept->getArmatureData()->name, c.armature) << c.name;
    kept->removeFromParent();
  }
}

namespace {

// The generated asset tree sits beside the test program's folder.
std::string generatedResourceRoot() {
  std::error_code ec;
  // On Linux this link names the running program, which makes the result independent of the
  // working directory. Passing an error code turns a failure into an empty result instead of an
  // exception.
  std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) return "";
  // Goes up two levels, from the program to its folder and on to that folder's parent:
  // build/tests/program leads to build/res-root. The truck export stands for the whole tree, and
  // the trailing slash lets file names be appended directly.
  std::filesystem::path root = exe.parent_path().parent_path() / "res-root";
  return std::filesystem::exists(root / "truck" / "truck.ExportJson") ? root.string() + "/" : "";
}

}  // namespace

TEST_F(ArmatureTest, GeneratedTruckAndLoadingArmaturesPlay) {
  std::string root = generatedResourceRoot();
  if (root.empty()) GTEST_SKIP() << "no generated asset tree (build/res-root) beside the tests";
  FileUtils* files = FileUtils::getInstance();
  // The resource root is process-wide, so the old value is put back at the end of the test.
  std::string savedRoot = files->getResourceRoot();
  files->setResourceRoot(root);
  app.log().clear();

  ASSERT_TRUE(manager->addArmatureFileInfo("truck/truck0.png", "truck/truck0.plist", "truck/truck.ExportJson"));
  Armature* truck = Armature::create("truck");
  ASSERT_NE(truck, nullptr);
  truck->setPosition(320, 480);
  scene->addChild(truck);
  EXPECT_EQ(truck->getBoneDic().size(), 4u);
  EXPECT_EQ(truck->getAnimation()->getMovementCount(), 2u);
  EXPECT_NEAR(truck->getContentSize().width, 360, 1) << "the body is the widest display";
  std::vector<std::string> events;
  truck->getAnimation()->setMovementEventCallFunc(
      [&](Armature*, MovementEventType type, const std::string& id) { events.push_back(std::to_string(type) + " " + id); });
  // Forced to loop whatever the export says. One round takes 30 frames, so 15 ticks turn the wheel
  // half a round, to -180, and 30 bring the first loop completion.
  truck->getAnimation()->play("run", -1, 1);
  app.tick(15);
  EXPECT_NEAR(truck->getBone("wheel_front")->getRotation(), -180, 1e-3) << "wheels turn backwards, going left";
  EXPECT_NE(screen(320, 480), kNone) << "the truck's body is drawn";
  app.tick(15);
  EXPECT_EQ(events, (std::vector<std::string>{"0 run", "2 run"}));
  app.saveScreenshot("armature_truck.png");

  // One export spread over two atlases: both calls name the same export, and the bones find their
  // frames only when both sheets are loaded.
  ASSERT_TRUE(manager->addArmatureFileInfo("loading/loading0.png", "loading/loading0.plist", "loading/loading.ExportJson"));
  ASSERT_TRUE(manager->addArmatureFileInfo("loading/loading1.png", "loading/loading1.plist", "loading/loading.ExportJson"));
  Armature* loading = Armature::create("loading");
  ASSERT_NE(loading, nullptr);
  for (const auto& [name, bone] : loading->getBoneDic())
    EXPECT_NE(bone->getDisplayRenderNode(), nullptr) << name << " has its frame from one of the two atlases";
  scene->addChild(loading);
  int completes = 0;
  loading->getAnimation()->setMovementEventCallFunc([&](Armature*, MovementEventType type, const std::string& id) {
    // Counts completions of the movement called "loading" and ignores starts, loop completions and
    // other movements.
    if (type == COMPLETE && id == "loading") ++completes;
  });
  loading->setPosition(320, 280);
  truck->setVisible(false);
  // Index 0 with the loop override 0, so it ends once even if the export marks it as looping.
  loading->getAnimation()->playWithIndex(0, -1, 0);
  app.tick(100);
  app.saveScreenshot("armature_loading.png");
  // Brings the total to 149 ticks. The next one is the 150th and must complete the movement;
  // thirty more must not report it again.
  app.tick(49);
  EXPECT_EQ(completes, 0);
  app.tick(1);
  EXPECT_EQ(completes, 1) << "the end of the first movement, once";
  app.tick(30);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(app.log().count("missing file:"), 0);

  // Both armatures leave the scene while the locals their callbacks refer to still exist, and
  // before the manager drops its data.
  scene->removeAllChildren();
  manager->removeAllArmatureFileInfo();
  files->setResourceRoot(savedRoot);
}
