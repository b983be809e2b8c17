// The scripted player's "scene: <ClassName>" lines: one for every new running
// scene, a scene of the same class as the one before included, and none for
// the transition between them.

#include <gtest/gtest.h>

#include "ScriptedPlayer.h"
#include "TestApp.h"
#include "engine/actions/Transitions.h"
#include "engine/scene/Scene.h"

using namespace engine;
using testing_support::TestApp;

// Outside the unnamed namespace: the line names the class as it stands.
class PantryLayer : public Layer {
 public:
  static Scene* scene() {
    Scene* s = Scene::create();
    s->addChild(createObject<PantryLayer>());
    return s;
  }
};

namespace {

constexpr float kFade = 0.5f;

void playFrames(TestApp& app, ScriptedPlayer& player, int frames) {
  for (int i = 0; i < frames; ++i) {
    app.tick();
    player.afterFrame(app.director()->getTotalFrames());
  }
}

}  // namespace

TEST(ScriptedPlayerSceneLines, EveryNewRunningSceneGetsItsLineAlsoOfTheSameClass) {
  struct Case {
    const char* what;
    bool throughATransition;
  };
  const Case cases[] = {{"replaced at once", false}, {"replaced through a fade", true}};
  for (const Case& c : cases) {
    TestApp app;
    ScriptedPlayer player(TestApp::outputDir());
    app.director()->runWithScene(PantryLayer::scene());
    playFrames(app, player, 3);
    for (int i = 0; i < 2; ++i) {
      Scene* next = PantryLayer::scene();
      app.director()->replaceScene(c.throughATransition ? TransitionFade::create(kFade, next) : next);
      playFrames(app, player, static_cast<int>(kFade * 60) + 3);
    }
    EXPECT_EQ(app.log().count("scene: PantryLayer"), 3) << c.what;
    EXPECT_EQ(app.log().count("scene: "), 3) << c.what << ": no line for a transition";
  }
}
