// A long session in one process, as the headless game plays it: one scripted
// player takes the launched game home once, then through meal after meal (a
// regular snack, then a Japanese one, back to the style choice each time).
// Whatever a meal makes, the meal frees: after every meal the live nodes, the
// GL framebuffers, renderbuffers, programs and textures, and the programs in
// the cache are what they were after the first.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <ostream>
#include <string>
#include <vector>

#include "ScriptedPlayer.h"
#include "TestApp.h"
#include "app/GameApplication.h"
#include "engine/render/GLProgramCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "roads/Roads.h"

using namespace engine;
using testing_support::TestApp;

namespace {

constexpr int kMeals = 3;
// A quarter of the design area each way: every frame of the road is drawn.
const Size kScreen(160, 240);
// At most this many frames (1/60 s) for the home road and for each meal.
constexpr unsigned long kFramesPerStretch = 60 * 60 * 8;
// GL names are probed from 1 up to this; fresh names must come out below it.
constexpr GLuint kHighestProbedName = 1u << 16;

struct Census {
  size_t nodes = 0;
  int framebuffers = 0;
  int renderbuffers = 0;
  int programs = 0;
  int textures = 0;
  size_t cachedPrograms = 0;

  bool operator==(const Census& o) const {
    return nodes == o.nodes && framebuffers == o.framebuffers && renderbuffers == o.renderbuffers &&
           programs == o.programs && textures == o.textures && cachedPrograms == o.cachedPrograms;
  }
};

std::ostream& operator<<(std::ostream& out, const Census& c) {
  return out << c.nodes << " nodes, " << c.framebuffers << " framebuffers, " << c.renderbuffers << " renderbuffers, "
             << c.programs << " programs (" << c.cachedPrograms << " cached), " << c.textures << " textures";
}

int liveNames(GLboolean (*isName)(GLuint)) {
  int n = 0;
  for (GLuint name = 1; name < kHighestProbedName; ++name) n += isName(name) == GL_TRUE;
  return n;
}

GLboolean isFramebuffer(GLuint name) { return glIsFramebuffer(name); }
GLboolean isRenderbuffer(GLuint name) { return glIsRenderbuffer(name); }
GLboolean isProgram(GLuint name) { return glIsProgram(name); }
GLboolean isTexture(GLuint name) { return glIsTexture(name); }

// A name made now, so that the probe is known to reach past the names in use.
GLuint freshTextureName() {
  GLuint name = 0;
  glGenTextures(1, &name);
  glDeleteTextures(1, &name);
  return name;
}

Census takeCensus() {
  EXPECT_LT(freshTextureName(), kHighestProbedName) << "GL names outgrew the probe";
  Census c;
  c.nodes = Node::getLiveCount();
  c.framebuffers = liveNames(isFramebuffer);
  c.renderbuffers = liveNames(isRenderbuffer);
  c.programs = liveNames(isProgram);
  c.textures = liveNames(isTexture);
  c.cachedPrograms = GLProgramCache::getInstance()->size();
  glGetError();
  return c;
}

// Style choice to style choice: both lines, each ending in its share scene.
road::Steps meal() {
  return road::join({road::chooseRegular(), road::regularCooking(), road::regularDecoration(), road::share(30),
                     road::chooseJapanese(), road::japaneseCooking(), road::japaneseDecoration(), road::share(70)});
}

// A step that counts what is alive once the meal's last scene has settled.
road::Step census(std::vector<Census>& into) {
  road::Step s;
  s.kind = road::Step::Then;
  s.name = "census";
  s.action = [&into](ScriptedPlayer&) { into.push_back(takeCensus()); };
  return s;
}

}  // namespace

TEST(LongSessionMemory, EveryMealOfBothLinesFreesWhatItMade) {
  TestApp app(kScreen);
  GameApplication game;
  ASSERT_TRUE(game.launch());

  std::vector<Census> afterMeal;
  road::Steps steps = road::homeToStyleChoice();
  for (int m = 0; m < kMeals; ++m) {
    road::Steps next = meal();
    steps.insert(steps.end(), next.begin(), next.end());
    steps.push_back(census(afterMeal));
  }
  // One player for the whole session, keeping every step it was given, as
  // the desktop game's player does.
  ScriptedPlayer player(TestApp::outputDir() + "/long-session");
  player.setSteps(std::move(steps));

  const unsigned long budget = kFramesPerStretch * (kMeals + 1);
  for (unsigned long frame = 0; frame < budget && !player.finished(); ++frame) {
    app.tick();
    player.afterFrame(Director::getInstance()->getTotalFrames());
  }
  ASSERT_TRUE(player.finished()) << "the road did not end within " << budget << " frames, in "
                                 << ScriptedPlayer::runningSceneClass();
  ASSERT_FALSE(player.failed()) << "the road gave up waiting, in " << ScriptedPlayer::runningSceneClass();
  ASSERT_EQ(afterMeal.size(), static_cast<size_t>(kMeals));
  for (int m = 1; m < kMeals; ++m) EXPECT_EQ(afterMeal[m], afterMeal[0]) << "after meal " << m + 1 << " against meal 1";
}
