#pragma once
// The timed cooking step: three raw items wait on a plate at the left; the
// player drags them onto a heat source (a grill, a pan), where each cooks
// against its own hidden doneness timer (ProgressBarNew) and changes picture
// mark by mark. Golden, it wobbles strongly, a serving plate slides in at the
// right (once) and a finger points there; only a golden item can be lifted,
// and lifting it pauses its timer (a drop off the serving plate puts it back
// on its spot and the timer goes on). Left too long it burns, goes up in
// smoke and falls back raw onto its place on the left plate. The third item
// on the serving plate ends the step: done sound, praise, confetti, and 2 s
// later the scene's next step.
//
// A scene of this kind derives from TimedCookingScene, fills `figures` in its
// _initData, builds its background, its heat source (`heatSource`, the node a
// raw item must overlap) and its opening, and calls _showPlate; it names its
// next step in _startNextStep. Everything else (the drag hooks, the timers,
// the marks, serving, burning) is here.
//
// The timer's marks: with setFlag(a, b, p, q, r) mark 1..p-1 brown the item
// (picture mark + 1), mark p makes it golden (picture p + 1), marks
// p+1..p+q-1 keep it golden, mark p+q (the end of the second stage) starts
// the burning, marks p+q..p+q+r-1 show the burning pictures (mark +
// burningPictureOffset), and the last mark p+q+r burns it. The figures of
// the three users:
//
//                          bun on the grill   sausage on the grill   sausage in the pan
//   flags (a, b, p, q, r)  70, 104, 5, 3, 3   70, 104, 4, 3, 3       70, 104, 4, 2, 3
//   duration               50, at once        40, after n x 1.5 + 0.1 s (n: the items lying on
//                                             the heat, this one too; not those on their way)
//   capacity               1                  3 slots                3 slots
//   burning pictures       mark - 1           mark - 1               mark
//   golden wobble          5                  10                     10
//
// Sizes (rawScale, servedScale) are those of the item's picture, its drag
// sprite, not of the item: the item keeps scale 1. A slot is taken when the
// item is dropped, so a second item dropped while the first still flies to
// a full heat source goes home.
//
// The item's state lives in two of the DragNode's free ints, chosen by the
// scene (`stateField`: 1 golden and takeable, 0 otherwise; `slotField`: its
// slot while it cooks). Its user data points to its current timer and is
// cleared when that timer finishes (the timer removes itself at its last
// mark), so nothing reaches a freed timer.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ExtensionScene.h"
#include "engine/base/Math.h"
#include "engine/scene/Sprite.h"
#include "ui/DragNode.h"

class ProgressBarNew;

struct TimedCookingFigures {
  // --- The left plate and the raw items (design points, y up) ---
  std::string leftPlatePicture = "make2/plate.png";
  engine::Vec2 leftPlatePlace{170, 680};
  std::string rawPicture;           // under the scene's folder
  float rawScale = 0.5f;            // of the item's picture while it rests
  engine::Vec2 firstRestingPlace{170, 730};
  float restingStepY = -40;         // item i rests at firstRestingPlace + (0, i x restingStepY)
  // --- The heat source ---
  int capacity = 1;                 // items cooking at once; each takes the lowest free slot
  // Where slot s lies: firstSlot + s x slotStep, in the heat source's own
  // coordinates, or, when slotsFromHeatPosition, added to its position.
  engine::Vec2 firstSlot;
  engine::Vec2 slotStep;
  bool slotsFromHeatPosition = false;
  // A raw item dropped off the heat flies home without touch (enabled again
  // on arrival) when true; stays touchable when false.
  bool touchOffWhileReturning = false;
  // --- Cooking ---
  std::string loopEffect = "grill.mp3";
  std::string secondLoopEffect;     // also asked for (dropped while the first loops)
  std::string cookingPicture;       // shown once the item lies on the heat; empty keeps the raw one
  std::string picturePrefix;        // + number + ".png": the stage pictures
  float firstStageEnd = 70, secondStageEnd = 104;
  int firstStageMarks = 4, secondStageMarks = 3, thirdStageMarks = 3;
  float timerDuration = 40;
  // The timer starts after n x startDelayPerItem + startDelayExtra s (n the
  // items cooking, this one included); at once when startDelayPerItem is 0.
  float startDelayPerItem = 0;
  float startDelayExtra = 0;
  float cookingWobble = 1;
  float goldenWobble = 5;
  int burningPictureOffset = -1;
  // Light smoke over the item from 2 s after it lands until it is served or
  // burnt; empty for none.
  std::string cookingSmoke;
  // --- Serving ---
  std::string rightPlatePicture = "make2/plate.png";
  engine::Vec2 rightPlatePlace{480, 680};
  std::string servedPicture;        // empty keeps the golden picture
  float servedScale = 0.5f;
  engine::Vec2 firstServedPlace{480, 670};
  float servedStepY = 30;           // the n-th served item (n from 0) at + (0, (n mod 4) x servedStepY)
  // --- The item's state in the DragNode ---
  int DragNode::*stateField = &DragNode::itemState;
  int DragNode::*slotField = &DragNode::itemSlot;
};

class TimedCookingScene : public ExtensionScene {
 public:
  static constexpr int kItemCount = 3;
  static constexpr float kMoveSeconds = 0.5f;
  static constexpr int kHeldZOrder = 20;
  static constexpr int kCookingZOrder = 1;
  static constexpr int kTimerZOrder = 15;
  static constexpr int kSmokeZOrder = 9;

  // A burned voice this step started is let go (it would stay held for the
  // rest of the session: its 4 s release is an action of this scene).
  void onExit() override;

  void dragNodeTouchBegin(DragNode* item, engine::Vec2 point) override;
  void dragNodeTouchMoved(DragNode*, engine::Vec2) override {}
  void dragNodeTouchEnded(DragNode* item, engine::Vec2 point) override;
  // A tap counts as a drop where the item lies.
  void dragNodeClicked(DragNode* item, engine::Vec2 point) override { dragNodeTouchEnded(item, point); }

  // Called by each timer at each mark (1 to the figures' mark count); a timer
  // whose target is not a DragNode is ignored.
  void _onProgressCallback(ProgressBarNew* bar, int step);

  // The item's current timer (its user data); null while it has none.
  static ProgressBarNew* timerOf(DragNode* item);
  int stateOf(DragNode* item) const { return item->*figures.stateField; }
  int slotOf(DragNode* item) const { return item->*figures.slotField; }
  // Where item `index` rests on the left plate, in the content layer.
  engine::Vec2 restingPlace(int index) const;
  int goldenMark() const { return figures.firstStageMarks; }
  int burningMark() const { return figures.firstStageMarks + figures.secondStageMarks; }
  int lastMark() const { return figures.firstStageMarks + figures.secondStageMarks + figures.thirdStageMarks; }

  TimedCookingFigures figures;
  engine::Node* heatSource = nullptr;     // the grill or the pan, in the content layer
  engine::Sprite* leftPlate = nullptr;
  engine::Sprite* rightPlate = nullptr;   // null until the first item turns golden
  std::vector<DragNode*> items;           // creation order: tag = index
  std::vector<DragNode*> servedItems;     // serving order
  std::map<int, DragNode*> cookingItems;  // on the heat, by tag
  std::vector<bool> slotUsed;

 protected:
  // The left plate and the raw items, sliding in from the left.
  void _showPlate();
  // The serving plate, sliding in from the right; once.
  void _showPlateRight();
  // A sprite of the picture (under the folder) in the content layer, at the
  // adapted design point; an empty sprite when the picture is missing.
  engine::Sprite* _addContentSprite(const std::string& file, engine::Vec2 place);
  // After `delay`: the voice and the finger from the left plate to
  // `hintTarget`; 3 s later the warning not to let it burn.
  void _playOpening(float delay, const std::string& voice, engine::Node* hintTarget);
  void _doFry(DragNode* item);
  void _finishFry(DragNode* item);
  // The step's next scene.
  virtual void _startNextStep() = 0;

 private:
  void _dropRaw(DragNode* item);
  void _dropGolden(DragNode* item);
  engine::Vec2 _slotPlace(int slot) const;
  void _setPicture(DragNode* item, const std::string& file, float scale);
  std::string _stagePicture(int number) const;
  void _turnGolden(DragNode* item);
  void _startBurning(DragNode* item);
  void _releaseBurnedVoice();
  void _burn(DragNode* item);
  void _returnBurnt(DragNode* item);
  void _removeSmoke(DragNode* item);
  void _leaveHeat(DragNode* item);
  void _finishStep();

  std::map<int, engine::Node*> smokes;  // light smoke per cooking item, by tag
  // This step started the burned voice and has not let it go yet.
  bool holdsBurnedVoice = false;
  // Tags of the cooking items that have landed (not those still flying there).
  std::set<int> landed;
};
