#pragma once
// Scene switches that show the way from the running scene to the next one.
//
//     director->replaceScene(TransitionFade::create(1.0f, next, Color3B::WHITE));
//
// A transition is a scene of its own that holds the outgoing scene (the one
// running when it was made) and the incoming one. While it runs:
// - no touch reaches any scene (touches already claimed are cancelled first);
// - the outgoing scene has had onExitTransitionDidStart, the incoming one onEnter;
// - both are drawn as the kind of transition needs.
// At its end (finish()) the outgoing scene gets onExit (and cleanup when the
// transition replaced it rather than being pushed over it), the incoming one
// gets onEnterTransitionDidFinish, touches work again, and the director's
// replaceScene puts the incoming scene in the transition's place.
//
// A transition cut short (another scene replaces it, or a newer transition
// starts from it) ends its scenes cleanly: the scene it was leading to leaves
// too, and the newer scene is the one that runs.

#include "engine/base/Math.h"
#include "engine/scene/Scene.h"

namespace engine {

class NodeGrid;
class Renderer;

class TransitionScene : public Scene {
 public:
  // Switches at the end of the duration without an effect. Null (logged)
  // without a scene, or when the scene is the running one.
  static TransitionScene* create(float duration, Scene* scene);
  ~TransitionScene() override;
  bool initWithDuration(float duration, Scene* scene);

  bool isTransition() const override { return true; }
  float getDuration() const { return _duration; }
  Scene* getInScene() const { return _inScene; }
  Scene* getOutScene() const { return _outScene; }
  // True between the start and the end (or the cut).
  bool isRunningTransition() const { return _entered && !_finished; }

  // Ends the transition: see above. Runs at most once.
  void finish();

  void onEnter() override;
  void onExit() override;
  // Draws the scenes (and nothing else: the children are the transition's own helpers).
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

 protected:
  // Starts the effect; the default waits the duration and finishes.
  virtual void startEffect();
  // Draws both scenes, the incoming one on top when _inSceneOnTop is set
  // (by default the outgoing one stays on top until the end).
  virtual void drawScenes(Renderer* renderer, const Mat4& transform, uint32_t flags);
  // Draws a scene, through its grid node when it has one.
  void drawScene(Scene* scene, Renderer* renderer, const Mat4& transform, uint32_t flags);
  // A grid node (one of the transition's children) that draws the scene
  // through grid actions run on it; made on first use.
  NodeGrid* gridFor(Scene* scene);

  float _duration = 0;
  Scene* _inScene = nullptr;   // retained
  Scene* _outScene = nullptr;  // retained
  bool _inSceneOnTop = false;

 private:
  void blockTouches();
  void unblockTouches();
  void leaveScene(Scene* scene, bool cleanup);

  NodeGrid* _inGrid = nullptr;   // children of the transition
  NodeGrid* _outGrid = nullptr;
  bool _sendCleanupToScene = false;
  bool _entered = false;
  bool _finished = false;
  bool _handedOver = false;
  bool _blocking = false;
};

// The outgoing scene fades to a colour in the first half, the incoming one
// comes out of it in the second half. Black unless a colour is given.
class TransitionFade : public TransitionScene {
 public:
  static TransitionFade* create(float duration, Scene* scene);
  static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
  bool initWithDuration(float duration, Scene* scene, const Color3B& color);
  const Color3B& getColor() const { return _color; }
  // How much of the colour covers the screen now, 0 to 1.
  float getCover() const { return _cover; }

 protected:
  void startEffect() override;
  void drawScenes(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 private:
  Color3B _color = Color3B::BLACK;
  float _cover = 0;
  bool _showingIn = false;
};

// A page turns: forwards the outgoing scene rolls away uncovering the
// incoming one; backwards the incoming scene rolls down over the outgoing one.
class TransitionPageTurn : public TransitionScene {
 public:
  static TransitionPageTurn* create(float duration, Scene* scene, bool backwards = false);
  bool initWithDuration(float duration, Scene* scene, bool backwards);
  bool isBackwards() const { return _backwards; }

 protected:
  void startEffect() override;
  void drawScenes(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 private:
  bool _backwards = false;
};

// The outgoing scene leaves in horizontal strips sliding out alternately to
// the left and right, uncovering the incoming one.
class TransitionSplitRows : public TransitionScene {
 public:
  static TransitionSplitRows* create(float duration, Scene* scene);
  static constexpr int kStrips = 3;

 protected:
  void startEffect() override;
  void drawScenes(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
};

// The same with vertical strips sliding up and down.
class TransitionSplitCols : public TransitionScene {
 public:
  static TransitionSplitCols* create(float duration, Scene* scene);
  static constexpr int kStrips = 3;

 protected:
  void startEffect() override;
  void drawScenes(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
};

// The outgoing scene goes away tile by tile in random order, uncovering the incoming one.
class TransitionTurnOffTiles : public TransitionScene {
 public:
  static TransitionTurnOffTiles* create(float duration, Scene* scene);
  // About this many tiles along the shorter side of the screen.
  static constexpr int kTilesAcross = 12;

 protected:
  void startEffect() override;
  void drawScenes(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
};

// The incoming scene slides in over the outgoing one, slowing down as it
// arrives: from the right, from the top, from the bottom.
class TransitionMoveIn : public TransitionScene {
 public:
  // The slide follows EaseOut with this rate.
  static constexpr float kEaseRate = 2.0f;

 protected:
  // Where the incoming scene starts, in points.
  virtual Vec2 startOffset() const = 0;
  void startEffect() override;
};

class TransitionMoveInR : public TransitionMoveIn {
 public:
  static TransitionMoveInR* create(float duration, Scene* scene);

 protected:
  Vec2 startOffset() const override;
};

class TransitionMoveInT : public TransitionMoveIn {
 public:
  static TransitionMoveInT* create(float duration, Scene* scene);

 protected:
  Vec2 startOffset() const override;
};

class TransitionMoveInB : public TransitionMoveIn {
 public:
  static TransitionMoveInB* create(float duration, Scene* scene);

 protected:
  Vec2 startOffset() const override;
};

}  // namespace engine
