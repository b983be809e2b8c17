#pragma once
// The regular line's bun cutting: one bun at a time goes from the plate at
// the left onto the board; twenty knife strokes over it start the cut (the
// knife saws across in 2 s, crumbs pile up); the cut bun goes onto the plate
// at the right. The third cut bun there leads to the bun grilling.

#include <map>
#include <vector>

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"
#include "engine/scene/Sprite.h"

class CutBreadScene : public ExtensionScene {
 public:
  static constexpr int kBreadCount = 3;
  // Counted knife moves over an uncut bun that start its cut.
  static constexpr int kMovesPerCut = 20;

  SCENE_FACTORIES(CutBreadScene)
  ~CutBreadScene() override;
  bool init() override;
  virtual void _initData();

  void dragNodeTouchBegin(DragNode* item, engine::Vec2 point) override;
  // The knife's strokes: the cut rule.
  void dragNodeTouchMoved(DragNode* item, engine::Vec2 point) override;
  void dragNodeTouchEnded(DragNode* item, engine::Vec2 point) override;
  // A tap is a drop where the item lies.
  void dragNodeClicked(DragNode* item, engine::Vec2 point) override { dragNodeTouchEnded(item, point); }

  // Lifted and resting looks: the knife's shadow off and on; a bun's picture
  // by its cut state.
  void _hideShadow(DragNode* item);
  void _showShadow(DragNode* item);

  engine::Sprite* board = nullptr;
  engine::Sprite* napkin = nullptr;
  engine::Sprite* leftPlate = nullptr;
  engine::Sprite* rightPlate = nullptr;
  engine::Sprite* crumbs = nullptr;
  DragNode* knife = nullptr;
  DragNode* currentBread = nullptr;
  std::vector<DragNode*> breads;
  std::vector<DragNode*> servedBreads;
  std::map<int, DragNode*> boardBreads;
  int cutMoveCount = 0;

 private:
  void _showPlate();
  void _showPlateRight();
  void _showKnife();
  void _dropUncut(DragNode* bread);
  void _dropCut(DragNode* bread);
  void _sendHome(DragNode* bread);
  void _startCut(DragNode* bread);
  void _finishCut(DragNode* bread);
  void _finishStep();
};
