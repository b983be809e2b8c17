#pragma once
// The fourth step of the Japanese line: rolling the sausages in the pancakes.
// Three turns: a pancake goes onto the pan, a sausage onto the pancake, and
// strokes over the roll wrap it up in three stages of ten counted moves (one
// stage per stroke at most). The finished roll leaves; after the third a
// display shows the three rolls on the pan, and the sake simmering follows.

#include <vector>

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"
#include "engine/scene/Events.h"

namespace engine {
class Sprite;
}  // namespace engine

class TouchLayer;

class RollSausageScene : public ExtensionScene {
 public:
  static constexpr int kMovesPerStage = 10;
  static constexpr int kStages = 3;
  static constexpr int kRolls = 3;

  SCENE_FACTORIES(RollSausageScene)
  ~RollSausageScene() override = default;
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void dragNodeTouchBegin(DragNode* item, engine::Vec2 point) override;
  void dragNodeTouchMoved(DragNode* item, engine::Vec2 point) override;
  void dragNodeTouchEnded(DragNode* item, engine::Vec2 point) override;
  // A tap is a drop where the item lies, on its plate: it never lands, the
  // item goes home as from a refused drop (at scale 1 since the touch began,
  // a pancake's picture would reach over the pan's top edge).
  void dragNodeClicked(DragNode* item, engine::Vec2 point) override;
  virtual void _initData();

  void _showPlate();
  void _showPlateRight();
  void _showPlateDown();
  void _finishRoll();
  void _showFinishDisplay();
  void TouchBegan(engine::Touch* touch, engine::Event* event);
  void TouchMove(engine::Touch* touch, engine::Event* event);
  void TouchEnded(engine::Touch* touch, engine::Event* event);

  TouchLayer* touchLayer = nullptr;
  engine::Sprite* leftPlate = nullptr;
  engine::Sprite* rightPlate = nullptr;
  // Null until the pan has slid in.
  engine::Sprite* pan = nullptr;
  engine::Sprite* roll = nullptr;
  std::vector<DragNode*> sausages;
  std::vector<DragNode*> pancakes;
  std::vector<DragNode*> onPan;
  int rollCount = 0;
  int moveCount = 0;
  bool strokeArmed = false;

 private:
  // One plate and its three items sliding in by `dx`.
  engine::Sprite* _showPlateWith(float plateX, const std::string& itemPicture, const std::string& name,
                                 std::vector<DragNode*>& items, float dx, float itemY0, float itemStep, float scale);
  void _landPancake(DragNode* pancake);
  void _landSausage(DragNode* sausage);
  // A refused drop: home to the place it slid in to, at its size there (all
  // shrink to 0.5 while the pan is not in place).
  void _sendBack(DragNode* item);
  void _setPlateItemsTouch(bool enabled);
};
