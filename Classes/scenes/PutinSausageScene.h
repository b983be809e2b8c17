#pragma once
// The regular line's last cooking step: three grilled sausages on a plate at
// the left, three grilled buns on a plate at the right, an empty plate below.
// Three times: a bun onto the empty plate, then a sausage onto the bun; the
// finished snack leaves to the right with its plate and a new plate slides
// in. After the third, the three snacks jump in over a dimmed screen, the
// step is praised and the decoration follows.

#include <vector>

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"
#include "engine/scene/Sprite.h"

class PutinSausageScene : public ExtensionScene {
 public:
  static constexpr int kSnackCount = 3;

  SCENE_FACTORIES(PutinSausageScene)
  ~PutinSausageScene() override;
  bool init() override;
  virtual void _initData();

  void dragNodeTouchBegin(DragNode* item, engine::Vec2 point) override;
  void dragNodeTouchMoved(DragNode*, engine::Vec2) override {}
  void dragNodeTouchEnded(DragNode* item, engine::Vec2 point) override;
  // A tap is a drop where the item lies.
  void dragNodeClicked(DragNode* item, engine::Vec2 point) override { dragNodeTouchEnded(item, point); }

  engine::Sprite* leftPlate = nullptr;
  engine::Sprite* rightPlate = nullptr;
  // The plate the snack of this turn is built on; null while none is in place.
  engine::Sprite* targetPlate = nullptr;
  // On the target plate this turn: nothing, the bun, or the bun and its sausage.
  std::vector<DragNode*> onPlate;
  int finishedCount = 0;

 private:
  void _showPlate();
  void _showPlateRight();
  void _showPlateDown();
  // Three items of the picture and name above the plate's resting place.
  void _showItems(const char* picture, const char* name, engine::Vec2 firstPlace, float offsetX);
  void _land(DragNode* item, engine::Vec2 offset, float scale);
  void _sendBack(DragNode* item);
  void _finishPut();
  void _showFinishDisplay();
};
