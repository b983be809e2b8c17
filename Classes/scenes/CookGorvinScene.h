#pragma once
// The last cooking step of the Japanese line: simmering the three rolls in
// sake. The sake bottle slides in; letting go of it after a drag pours the
// sake into the pan (anywhere: a small child cannot miss), a lid comes over,
// and the pan bubbles and steams for 8 s while the sake boils away. Then the
// lid leaves, the step is praised and the decoration follows.

#include <vector>

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"
#include "scenes/KitchenStep.h"

namespace engine {
class ClippingNode;
class Sprite;
}  // namespace engine

class CookGorvinScene : public ExtensionScene {
 public:
  // The timeline from the drop of the bottle, in seconds.
  static constexpr float kPourSeconds = 2.0f;
  static constexpr float kLidToBoil = 0.5f;
  // ... and from the start of the boil.
  static constexpr float kBoilSeconds = 8.0f;
  static constexpr float kLidLeavesAt = 9.0f;
  static constexpr float kFinishAt = 10.0f;
  static constexpr int kBubbles = 10;

  SCENE_FACTORIES(CookGorvinScene)
  ~CookGorvinScene() override = default;
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void onButtonCallback(engine::ui::Button* button) override;
  void dragNodeTouchBegin(DragNode* item, engine::Vec2 point) override;
  void dragNodeTouchMoved(DragNode* item, engine::Vec2 point) override;
  void dragNodeTouchEnded(DragNode* item, engine::Vec2 point) override;
  void dragNodeClicked(DragNode* item, engine::Vec2 point) override;
  virtual void _initData();

  void _createFryUI();
  void _showPanLid();
  void _back(DragNode* item);
  void _addSake();
  void _doCook();

  engine::Sprite* stove = nullptr;
  engine::Sprite* pan = nullptr;
  engine::Sprite* lid = nullptr;
  engine::Sprite* panSake = nullptr;
  DragNode* sakeBottle = nullptr;
  engine::Sprite* sakeUnderlay = nullptr;
  engine::ClippingNode* bubbleClip = nullptr;
  std::vector<engine::Sprite*> rolls;

 private:
  void _endPour(const kitchen::Pour& pour);
  void _addBubbles();
};
