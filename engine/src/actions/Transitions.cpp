/*
 * Runs the change between two scenes as a scene of its own, which draws both until the effect is
 * over. `onEnter` holds touches back, enters the incoming scene and calls `startEffect`; the
 * effect's action sequence ends in `finish`, which leaves the old scene and hands the new one to
 * the director. If another scene cuts in, `onExit` does the part of this that is still open,
 * guided by `_entered`, `_finished` and `_handedOver`. The kinds of transition differ in
 * `startEffect` and `drawScenes`. Blocked touches are counted across all transitions, so
 * overlapping ones share a single restore.
 */
#include "engine/actions/Transitions.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/actions/Actions.h"
#include "engine/actions/GridActions.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Events.h"
#include "engine/scene/Grid.h"

namespace engine {
namespace {

// Builds in two steps, since a constructor cannot report failure. An object whose init fails is
// deleted here and the caller gets null; a good one is autoreleased.
template <class T, class... Args>
T* makeTransition(Args&&... args) {
  T* t = new (std::nothrow) T();
  if (t && t->initWithDuration(std::forward<Args>(args)...)) {
    t->autorelease();
    return t;
  }
  delete t;
  return nullptr;
}

// Transitions that hold touches back; the dispatcher comes back on when the
// last of them ends, in the state it had before the first one.
int s_blockingTransitions = 0;
bool s_dispatcherWasEnabled = true;

// Cells of the page mesh along the shorter side: a quarter of the roll's radius each.
constexpr float kPageCellsAcross = 32;

}  // namespace

// --- TransitionScene --------------------------------------------------------

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
  return makeTransition<TransitionScene>(duration, scene);
}

TransitionScene::~TransitionScene() {
  // Covers a transition destroyed while it still holds touches back; otherwise the shared count
  // would not return to zero.
  unblockTouches();
  if (_inScene) _inScene->release();
  if (_outScene) _outScene->release();
}

// Refuses a null scene and the running one, which would have to leave and enter at once. With no
// running scene, an empty one stands in as the outgoing scene, so later code can use `_outScene`
// unchecked.
bool TransitionScene::initWithDuration(float duration, Scene* scene) {
  if (!scene) {
    logWarning("transition: no scene to go to");
    return false;
  }
  Scene* running = Director::getInstance()->getRunningScene();
  if (running == scene) {
    logWarning("transition: the scene to go to is the running one");
    return false;
  }
  if (!Scene::init()) return false;
  // The negated test catches NaN as well as negative values; both become 0 below.
  if (!(duration >= 0)) logWarning("transition: duration %g; switching at once", duration);
  _duration = duration > 0 ? duration : 0;
  setRetained(_inScene, scene);
  setRetained(_outScene, running ? running : Scene::create());
  return _outScene != nullptr;
}

// `_blocking` makes each transition count only once. If A and then B block, the dispatcher's state
// is saved at A and restored when the second of them lets go, in whichever order they end.
void TransitionScene::blockTouches() {
  if (_blocking) return;
  _blocking = true;
  EventDispatcher* events = Director::getInstance()->getEventDispatcher();
  // Fingers already down get their cancel while the dispatcher still listens.
  events->cancelAllTouches();
  if (s_blockingTransitions++ == 0) {
    s_dispatcherWasEnabled = events->isTouchEnabled();
    events->setTouchEnabled(false);
  }
}

void TransitionScene::unblockTouches() {
  if (!_blocking) return;
  _blocking = false;
  if (--s_blockingTransitions == 0) Director::getInstance()->getEventDispatcher()->setTouchEnabled(s_dispatcherWasEnabled);
}

// The two steps are separate: a scene that is not running can still need its cleanup.
void TransitionScene::leaveScene(Scene* scene, bool cleanup) {
  if (scene->isRunning()) scene->onExit();
  if (cleanup) scene->cleanup();
}

void TransitionScene::onEnter() {
  // The callbacks below run scene code that might drop the last reference to this transition, so
  // one is held until the method returns.
  RefPtr<TransitionScene> keep(this);
  Scene::onEnter();
  _entered = true;
  _finished = false;
  _handedOver = false;
  // Read once here, so `finish` and `onExit` work from the same answer.
  _sendCleanupToScene = Director::getInstance()->isSendCleanupToScene();
  blockTouches();
  if (_outScene->isRunning()) _outScene->onExitTransitionDidStart();
  // The incoming scene enters before the effect starts, so it is already live while it is being
  // revealed.
  _inScene->onEnter();
  startEffect();
}

// The plain transition has no effect of its own: it waits for the duration and then finishes.
void TransitionScene::startEffect() {
  runAction(Sequence::create(DelayTime::create(_duration), CallFunc::create([this] { finish(); })));
}

// Works once per entry. `_finished` is set before any scene callback runs, so a nested call
// returns at the first test. The local references keep the transition and both scenes alive
// through those callbacks.
void TransitionScene::finish() {
  if (!_entered || _finished) return;
  RefPtr<TransitionScene> keep(this);
  RefPtr<Scene> in(_inScene), out(_outScene);
  _finished = true;
  // Removes what the effects left behind, since a completed grid action keeps its grid on the
  // node.
  for (NodeGrid* g : {_inGrid, _outGrid}) {
    if (!g) continue;
    g->stopAllActions();
    g->setGrid(nullptr);
  }
  // Undoes the offset of the move-in transitions, even when the last step did not land exactly on
  // zero.
  _inScene->setPosition(Vec2::ZERO);
  // The old scene is left before the new one hears that the transition is over, and touches return
  // after both.
  leaveScene(_outScene, _sendCleanupToScene);
  _inScene->onEnterTransitionDidFinish();
  unblockTouches();
  // A newer scene asked for meanwhile wins: hand over only while this
  // transition is still what the director shows next.
  Director* director = Director::getInstance();
  if (director->getRunningScene() == this && !director->getNextScene()) {
    _handedOver = true;
    director->replaceScene(_inScene);
  }
}

// After a normal hand-over only the base exit remains to be done. When cut short, the outgoing
// scene is left and touches are given back here. `_entered` makes a second call return early.
void TransitionScene::onExit() {
  RefPtr<TransitionScene> keep(this);
  RefPtr<Scene> in(_inScene), out(_outScene);
  Scene::onExit();
  if (!_entered) return;
  _entered = false;
  if (!_finished) {
    // Cut short by another scene.
    _finished = true;
    for (NodeGrid* g : {_inGrid, _outGrid})
      if (g) g->setGrid(nullptr);
    leaveScene(_outScene, _sendCleanupToScene);
    unblockTouches();
  }
  // After a hand-over the incoming scene goes on running under the director, so it must not be
  // exited here.
  if (!_handedOver && _inScene->isRunning()) {
    // The scene this was leading to never became the running one.
    _inScene->onExitTransitionDidStart();
    _inScene->onExit();
    _inScene->cleanup();
  }
}

// Gives a scene its grid node, made on first request and then reused; any scene other than the two
// gets null. The node is a child of the transition and draws the scene as its target, so the scene
// itself is not moved in the tree.
NodeGrid* TransitionScene::gridFor(Scene* scene) {
  NodeGrid** slot = scene == _inScene ? &_inGrid : scene == _outScene ? &_outGrid : nullptr;
  if (!slot) return nullptr;
  if (!*slot) {
    NodeGrid* g = NodeGrid::create();
    if (!g) return nullptr;
    g->setTarget(scene);
    addChild(g);
    *slot = g;
  }
  return *slot;
}

void TransitionScene::drawScene(Scene* scene, Renderer* renderer, const Mat4& transform, uint32_t flags) {
  // Only effects that asked for a grid node draw through it; other scenes are visited directly.
  NodeGrid* g = scene == _inScene ? _inGrid : scene == _outScene ? _outGrid : nullptr;
  if (g)
    g->visit(renderer, transform, flags);
  else
    scene->visit(renderer, transform, flags);
}

// The second scene drawn covers the first, so the order decides which one is on top.
void TransitionScene::drawScenes(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  Scene* under = _inSceneOnTop ? _outScene : _inScene;
  Scene* over = _inSceneOnTop ? _inScene : _outScene;
  drawScene(under, renderer, transform, flags);
  drawScene(over, renderer, transform, flags);
}

// Draws through `drawScenes` and does not visit children by itself; the grid nodes are children
// and would otherwise appear a second time.
void TransitionScene::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!_visible) return;
  uint32_t flags = 0;
  _modelViewTransform = transformForVisit(parentTransform, parentFlags, flags);
  if (_finished) {
    // Ended, but another scene took over before this one left the screen.
    if (_inScene->isRunning()) _inScene->visit(renderer, _modelViewTransform, flags);
    return;
  }
  drawScenes(renderer, _modelViewTransform, flags);
}

// --- Fade -------------------------------------------------------------------

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
  return makeTransition<TransitionFade>(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
  return makeTransition<TransitionFade>(duration, scene, color);
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
  _color = color;
  return TransitionScene::initWithDuration(duration, scene);
}

// The cover rises from 0 to 1 in the first half and falls back in the second. The scenes are
// swapped at full cover, where the change cannot be seen: with a duration of 2, after 1 second.
void TransitionFade::startEffect() {
  _cover = 0;
  _showingIn = false;
  float half = _duration / 2;
  auto cover = [this](float v) { _cover = v; };
  runAction(Sequence::create(ActionFloat::create(half, 0, 1, cover), CallFunc::create([this] { _showingIn = true; }),
                             ActionFloat::create(half, 1, 0, cover), CallFunc::create([this] { finish(); })));
}

void TransitionFade::drawScenes(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  drawScene(_showingIn ? _inScene : _outScene, renderer, transform, flags);
  // Without any cover there is nothing to blend, so the quad is skipped.
  if (_cover <= 0) return;
  // The colour is scaled together with its alpha: a red of 200 at cover 0.5 becomes 100 with alpha
  // 128.
  float a = clampf(_cover, 0, 1);
  // Premultiplied, as the engine blends.
  Color4B c(static_cast<uint8_t>(std::lround(_color.r * a)), static_cast<uint8_t>(std::lround(_color.g * a)),
            static_cast<uint8_t>(std::lround(_color.b * a)), static_cast<uint8_t>(std::lround(255 * a)));
  float w = _contentSize.width, h = _contentSize.height;
  V3F_C4B_T2F_Quad q{};
  q.bl.vertices = {0, 0, 0};
  q.br.vertices = {w, 0, 0};
  q.tl.vertices = {0, h, 0};
  q.tr.vertices = {w, h, 0};
  q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = c;
  renderer->drawQuad(q, transform, nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
}

// --- Page turn --------------------------------------------------------------

TransitionPageTurn* TransitionPageTurn::create(float duration, Scene* scene, bool backwards) {
  return makeTransition<TransitionPageTurn>(duration, scene, backwards);
}

bool TransitionPageTurn::initWithDuration(float duration, Scene* scene, bool backwards) {
  _backwards = backwards;
  return TransitionScene::initWithDuration(duration, scene);
}

void TransitionPageTurn::startEffect() {
  // Square cells sized by the shorter side, and at least one point wide. A 960 x 640 scene gets
  // cells of 20, so 48 x 32 of them; rounding up covers a remainder at the edge.
  float cell = std::max(1.0f, std::min(_contentSize.width, _contentSize.height) / kPageCellsAcross);
  Size cells(std::max(1.0f, std::ceil(_contentSize.width / cell)), std::max(1.0f, std::ceil(_contentSize.height / cell)));
  // Forwards, the old scene is rolled away. Backwards, the new scene is rolled in by the same turn
  // played in reverse.
  NodeGrid* page = gridFor(_backwards ? _inScene : _outScene);
  PageTurn3D* turn = PageTurn3D::create(_duration, cells);
  ActionInterval* effect = _backwards ? turn->reverse() : turn;
  runAction(Sequence::create(TargetedAction::create(page, effect), CallFunc::create([this] { finish(); })));
}

void TransitionPageTurn::drawScenes(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (!_backwards) {
    drawScene(_inScene, renderer, transform, flags);
    drawScene(_outScene, renderer, transform, flags);
    return;
  }
  drawScene(_outScene, renderer, transform, flags);
  // The incoming page shows once its grid rolls it up off the screen.
  NodeGrid* page = gridFor(_inScene);
  // Until its action has started, the page has no grid and would be drawn flat over the old scene,
  // showing the result before the turn begins.
  if (page && page->getGrid()) drawScene(_inScene, renderer, transform, flags);
}

// --- Split rows and columns --------------------------------------------------

TransitionSplitRows* TransitionSplitRows::create(float duration, Scene* scene) {
  return makeTransition<TransitionSplitRows>(duration, scene);
}

// The outgoing scene is cut into strips that slide apart. The rate of 3 keeps the start and the
// end gentle: a quarter of the way through, the strips have moved only 0.0625 of their path.
void TransitionSplitRows::startEffect() {
  NodeGrid* strips = gridFor(_outScene);
  runAction(Sequence::create(TargetedAction::create(strips, EaseInOut::create(SplitRows::create(_duration, kStrips), 3)),
                             CallFunc::create([this] { finish(); })));
}

// The incoming scene comes first, so it shows through the gaps between the strips.
void TransitionSplitRows::drawScenes(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  drawScene(_inScene, renderer, transform, flags);
  drawScene(_outScene, renderer, transform, flags);
}

TransitionSplitCols* TransitionSplitCols::create(float duration, Scene* scene) {
  return makeTransition<TransitionSplitCols>(duration, scene);
}

void TransitionSplitCols::startEffect() {
  NodeGrid* strips = gridFor(_outScene);
  runAction(Sequence::create(TargetedAction::create(strips, EaseInOut::create(SplitCols::create(_duration, kStrips), 3)),
                             CallFunc::create([this] { finish(); })));
}

void TransitionSplitCols::drawScenes(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  drawScene(_inScene, renderer, transform, flags);
  drawScene(_outScene, renderer, transform, flags);
}

// --- Turn off tiles ----------------------------------------------------------

TransitionTurnOffTiles* TransitionTurnOffTiles::create(float duration, Scene* scene) {
  return makeTransition<TransitionTurnOffTiles>(duration, scene);
}

void TransitionTurnOffTiles::startEffect() {
  // The lower limit of 1 keeps the division below away from zero for a scene without size.
  float w = std::max(1.0f, _contentSize.width), h = std::max(1.0f, _contentSize.height);
  float shorter = std::min(w, h);
  // `kTilesAcross` counts tiles along the shorter side and the longer side gets more in
  // proportion, so tiles stay about square: a scene twice as wide as it is high has twice as many
  // columns as rows.
  Size tiles(std::max(1.0f, std::round(kTilesAcross * w / shorter)), std::max(1.0f, std::round(kTilesAcross * h / shorter)));
  NodeGrid* grid = gridFor(_outScene);
  runAction(Sequence::create(TargetedAction::create(grid, TurnOffTiles::create(_duration, tiles)),
                             CallFunc::create([this] { finish(); })));
}

// Hidden tiles of the outgoing scene leave holes through which the scene drawn first appears.
void TransitionTurnOffTiles::drawScenes(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  drawScene(_inScene, renderer, transform, flags);
  drawScene(_outScene, renderer, transform, flags);
}

// --- Move in -----------------------------------------------------------------

void TransitionMoveIn::startEffect() {
  // The incoming scene has to be on top, because it slides over the old one, which stays where it
  // is.
  _inSceneOnTop = true;
  // Set before the first step, so the scene is not seen in its final place. The subclass chooses
  // the side by its offset, and the move back to zero is the same for each.
  _inScene->setPosition(startOffset());
  runAction(Sequence::create(
      TargetedAction::create(_inScene, EaseOut::create(MoveTo::create(_duration, Vec2::ZERO), kEaseRate)),
      CallFunc::create([this] { finish(); })));
}

TransitionMoveInR* TransitionMoveInR::create(float duration, Scene* scene) {
  return makeTransition<TransitionMoveInR>(duration, scene);
}
// One full width to the right: the scene starts just outside the edge and slides left.
Vec2 TransitionMoveInR::startOffset() const { return Vec2(_contentSize.width, 0); }

TransitionMoveInT* TransitionMoveInT::create(float duration, Scene* scene) {
  return makeTransition<TransitionMoveInT>(duration, scene);
}
// The y axis points up, so a positive offset starts above the screen.
Vec2 TransitionMoveInT::startOffset() const { return Vec2(0, _contentSize.height); }

TransitionMoveInB* TransitionMoveInB::create(float duration, Scene* scene) {
  return makeTransition<TransitionMoveInB>(duration, scene);
}
// Starts one full height below the screen and rises.
Vec2 TransitionMoveInB::startOffset() const { return Vec2(0, -_contentSize.height); }

}  // namespace engine
