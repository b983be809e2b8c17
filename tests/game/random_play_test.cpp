// Random play, as a phone's UI exerciser does it: seeded random touches,
// drags, taps, back keys and trips to the background, with frames between,
// on the game launched as the desktop launches it and on every scene the
// switcher builds, opened directly. After every event a scene is running,
// frames go on, nothing asks for a file the tree lacks, and the screen is not
// blank. The game ending itself (quit from home) starts it again.
//
// CI plays a short fixed budget. By hand, for a long run:
//   SNACK_RANDOM_EVENTS=100000 SNACK_RANDOM_SEED=7 build/tests/game/game_tests --gtest_filter='RandomPlay*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptedPlayer.h"
#include "every_scene.h"
#include "TestApp.h"
#include "app/GameApplication.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/platform/GLView.h"
#include "engine/platform/KeyCodes.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Widget.h"
#include "scenes/LoadingScene.h"
#include "scenes/Scenes.h"
#include "ui/DragNode.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Events per run in CI; SNACK_RANDOM_EVENTS runs longer.
constexpr int kDefaultEvents = 2000;
constexpr unsigned kDefaultSeed = 20261227;
// Frames after an event (a finger is faster than the game at times), and the
// frames of a drag.
constexpr int kMaxFramesBetween = 2;
constexpr int kMaxDragFrames = 6;
// The shapes of the phones and tablets the game meets (2:3, 9:16, 3:4, 10:16),
// small so that thousands of events draw fast.
const Size kScreens[] = {{160, 240}, {135, 240}, {180, 240}, {150, 240}};

int eventBudget() {
  const char* n = std::getenv("SNACK_RANDOM_EVENTS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : kDefaultEvents;
}

unsigned baseSeed() {
  const char* s = std::getenv("SNACK_RANDOM_SEED");
  return s && *s ? static_cast<unsigned>(std::strtoul(s, nullptr, 10)) : kDefaultSeed;
}

using game_testing::kScenes;
using game_testing::SceneEntry;

// Where a finger would touch the node: the middle of its box, in world points.
Vec2 middleOf(const Node* n) {
  const Size& s = n->getContentSize();
  return n->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

// What a child would reach for: drag items, and buttons that answer.
void collectTargets(Node* n, std::vector<Vec2>& dragItems, std::vector<Vec2>& buttons) {
  if (!n || !n->isVisible()) return;
  if (auto* item = dynamic_cast<DragNode*>(n); item && item->getTouchEnabled() && item->getParent())
    dragItems.push_back(item->getParent()->convertToWorldSpace(item->getPosition()));
  if (auto* w = dynamic_cast<ui::Widget*>(n); w && w->isTouchEnabled() && w->isEnabled())
    buttons.push_back(middleOf(w));
  if (auto* m = dynamic_cast<MenuItem*>(n); m && m->isEnabled()) buttons.push_back(middleOf(m));
  for (Node* c : n->getChildren()) collectTargets(c, dragItems, buttons);
}

class RandomPlayer {
 public:
  RandomPlayer(unsigned seed, Size screen, const SceneEntry* scene)
      : _seed(seed), _rng(seed), _screen(screen), _scene(scene) {
    start();
  }

  // Plays `events` random events; the first broken rule fails the test with
  // the seed and the event that broke it.
  void play(int events) {
    for (_event = 0; _event < events; ++_event) {
      std::string what = randomEvent();
      if (!checkAfter(what)) return;
    }
  }

  int restarts() const { return _restarts; }
  const std::set<std::string>& scenesSeen() const { return _seen; }

 private:
  // The game launched as the desktop launches it; a scene of the list then
  // replaces its first scene once the loading work is done.
  void start() {
    _game.reset();
    _app.reset();
    _app = std::make_unique<TestApp>(_screen);
    _game = std::make_unique<GameApplication>();
    ASSERT_TRUE(_game->launch());
    _app->tick(2);
    if (_scene) Director::getInstance()->replaceScene(_scene->make());
    _app->tick(2);
    _framesBefore = Director::getInstance()->getTotalFrames();
  }

  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }
  Vec2 randomPoint() {
    Size v = Director::getInstance()->getVisibleSize();
    Vec2 o = Director::getInstance()->getVisibleOrigin();
    return Vec2(o.x + static_cast<float>(uniform(0, static_cast<int>(v.width))),
                o.y + static_cast<float>(uniform(0, static_cast<int>(v.height))));
  }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[static_cast<size_t>(uniform(0, static_cast<int>(v.size()) - 1))];
  }

  // Down and up within one frame, as a quick finger does.
  void tapAt(Vec2 p) {
    _app->touchDown(p);
    _app->touchUp(p);
  }

  void dragAlong(Vec2 from, Vec2 to) {
    int frames = uniform(1, kMaxDragFrames);
    _app->touchDown(from);
    _app->tick();
    for (int i = 1; i <= frames; ++i) {
      _app->touchMove(from.lerp(to, static_cast<float>(i) / frames));
      _app->tick();
    }
    _app->touchUp(to);
  }

  // One event, then a few frames. Returns what it did, for the failure message.
  std::string randomEvent() {
    std::vector<Vec2> dragItems, buttons;
    collectTargets(Director::getInstance()->getRunningScene(), dragItems, buttons);
    std::ostringstream what;
    int roll = uniform(0, 99);
    if (roll < 3) {
      // To the background and back: the host pauses and resumes the game.
      _game->enterBackground();
      _app->tick(uniform(0, 2));
      _game->enterForeground();
      what << "background and foreground";
    } else if (roll < 30) {
      Vec2 p = randomPoint();
      tapAt(p);
      what << "tap at " << p.x << "," << p.y;
    } else if (roll < 50 && !buttons.empty()) {
      Vec2 p = pick(buttons);
      tapAt(p);
      what << "tap on a button at " << p.x << "," << p.y;
    } else if (roll < 75 && !dragItems.empty()) {
      Vec2 from = pick(dragItems), to = randomPoint();
      dragAlong(from, to);
      what << "drag of an item from " << from.x << "," << from.y << " to " << to.x << "," << to.y;
    } else if (roll < 88) {
      Vec2 from = randomPoint(), to = randomPoint();
      dragAlong(from, to);
      what << "drag from " << from.x << "," << from.y << " to " << to.x << "," << to.y;
    } else if (roll < 94) {
      _app->back();
      what << "back key";
    } else {
      // A touch the system takes away half-way (a call coming in).
      Vec2 p = randomPoint();
      _app->touchDown(p);
      _app->tick();
      _app->touchCancel(p);
      what << "cancelled touch at " << p.x << "," << p.y;
    }
    _app->tick(uniform(1, kMaxFramesBetween));
    return what.str();
  }

  bool checkAfter(const std::string& what) {
    Director* d = Director::getInstance();
    const std::string where = "seed " + std::to_string(_seed) + ", screen " + std::to_string(int(_screen.width)) +
                              "x" + std::to_string(int(_screen.height)) + ", event " + std::to_string(_event) +
                              " (" + what + "), scene " + ScriptedPlayer::runningSceneClass();
    if (d->isEnded()) {
      // The game ended itself (quit from home): start it again.
      ++_restarts;
      _app->tick();
      start();
      return !::testing::Test::HasFatalFailure();
    }
    if (!d->getRunningScene()) {
      ADD_FAILURE() << "no running scene after " << where;
      return false;
    }
    if (d->getTotalFrames() <= _framesBefore) {
      ADD_FAILURE() << "frames stopped after " << where;
      return false;
    }
    _framesBefore = d->getTotalFrames();
    if (_app->log().contains("missing file: ")) {
      ADD_FAILURE() << "a missing file after " << where;
      return false;
    }
    std::string name = ScriptedPlayer::runningSceneClass();
    if (!name.empty()) {
      _seen.insert(name);
      if (blankScreen()) {
        ADD_FAILURE() << "a blank screen after " << where << "; see "
                      << _app->saveScreenshot("random-play-blank-" + std::to_string(_seed) + ".png");
        return false;
      }
    }
    return true;
  }

  // Every pixel the same colour. A fade through white is blank for a moment,
  // which is why this is asked only when no transition runs.
  bool blankScreen() {
    Image* screen = _app->screenPixels();
    if (!screen || !screen->getData()) return true;
    const unsigned char* p = screen->getData();
    const size_t pixels = static_cast<size_t>(screen->getWidth()) * static_cast<size_t>(screen->getHeight());
    for (size_t i = 1; i < pixels; ++i)
      for (int c = 0; c < 3; ++c)
        if (p[i * 4 + c] != p[c]) return false;
    return true;
  }

  unsigned _seed;
  std::mt19937 _rng;
  Size _screen;
  const SceneEntry* _scene;
  std::unique_ptr<TestApp> _app;
  std::unique_ptr<GameApplication> _game;
  unsigned long _framesBefore = 0;
  int _event = 0;
  int _restarts = 0;
  std::set<std::string> _seen;
};

}  // namespace

// The game as the desktop starts it: loading, home, and wherever random
// input takes it from there.
TEST(RandomPlay, TheLaunchedGame) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    RandomPlayer player(baseSeed() + static_cast<unsigned>(round), kScreens[round % std::size(kScreens)], nullptr);
    player.play(eventBudget());
    if (::testing::Test::HasFailure()) return;
    EXPECT_TRUE(player.scenesSeen().count("HomeScene")) << "random play reaches the home scene";
  }
}

class RandomPlayOnScene : public ::testing::TestWithParam<size_t> {};

TEST_P(RandomPlayOnScene, EventsKeepTheGameAlive) {
  const SceneEntry& scene = kScenes[GetParam()];
  RandomPlayer player(baseSeed() + static_cast<unsigned>(GetParam()) * 101, kScreens[GetParam() % std::size(kScreens)],
                      &scene);
  player.play(eventBudget());
  if (::testing::Test::HasFailure()) return;
  EXPECT_TRUE(player.scenesSeen().count(scene.name)) << "the scene opened directly ran";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, RandomPlayOnScene, ::testing::Range<size_t>(0, std::size(kScenes)),
                         [](const ::testing::TestParamInfo<size_t>& info) { return std::string(kScenes[info.param].name); });

// A scene added to the switcher's list joins the random play.
TEST(RandomPlay, CoversEverySceneOfTheSwitchersList) {
  std::string header = std::string(SNACK_SOURCE_DIR) + "/Classes/scenes/Scenes.h";
  std::ifstream in(header);
  ASSERT_TRUE(in) << header;
  std::stringstream text;
  text << in.rdbuf();
  std::set<std::string> listed, played;
  const std::string s = text.str();
  const std::string include = "#include \"scenes/";
  for (size_t at = s.find(include); at != std::string::npos; at = s.find(include, at + 1)) {
    size_t start = at + include.size(), end = s.find(".h\"", start);
    if (end != std::string::npos) listed.insert(s.substr(start, end - start));
  }
  ASSERT_FALSE(listed.empty()) << header;
  for (const SceneEntry& e : kScenes) played.insert(e.name);
  for (const std::string& name : listed) EXPECT_TRUE(played.count(name)) << name << " is not played at random";
}
