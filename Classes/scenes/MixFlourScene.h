#pragma once
// The first step of the Japanese line: mixing the batter. A bowl slides in,
// the flour and the cabbage arrive, then the egg and the water; each one the
// player drags over the bowl pours in with its own little show. Then the
// whisk comes, and stirring in the bowl turns the contents into batter
// through seven pictures (one every 60 counted moves). The step then moves on
// to frying the pancakes by itself.

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"

namespace engine {
class Sprite;
}  // namespace engine

class MixFlourScene : public ExtensionScene {
 public:
  // Items are told apart by their tags.
  enum ItemTag : int { kFlourTag = 100, kWaterTag = 101, kEggTag = 102, kCabbageTag = 103, kWhiskTag = 104 };
  // Counted stirring moves per batter picture, and the pictures in all.
  static constexpr int kMovesPerPicture = 60;
  static constexpr int kBatterPictures = 7;

  SCENE_FACTORIES(MixFlourScene)
  ~MixFlourScene() override = default;
  bool init() override;
  // Reports the line's screen to the host's analytics each time it enters.
  void onEnter() override;
  void onExit() override;
  void onButtonCallback(engine::ui::Button* button) override;
  void dragNodeTouchBegin(DragNode* item, engine::Vec2 point) override;
  void dragNodeTouchMoved(DragNode* item, engine::Vec2 point) override;
  void dragNodeTouchEnded(DragNode* item, engine::Vec2 point) override;
  void dragNodeClicked(DragNode* item, engine::Vec2 point) override;
  virtual void _initData();

  void _createMixUI();
  void _showMixIngredient(int stage);
  void _addIngredient(DragNode* item);
  void _finishAdd(int stage);
  void _back(DragNode* item);
  void _showWhisk();
  void _removeWhisk();
  void _mixBatter();
  void _finishMix();
  // Praise for a run of successes: on the sixth call of the process only.
  void _playEffectNice(float);

  engine::Sprite* bowl = nullptr;
  engine::Node* bowlContents = nullptr;
  DragNode* egg = nullptr;
  DragNode* waterJug = nullptr;
  DragNode* cabbagePlate = nullptr;
  DragNode* flourBag = nullptr;
  DragNode* whisk = nullptr;
  int addedCount = 0;
  int stirMoves = 0;
  bool whiskInBowl = false;
  bool bowlReady = true;

 private:
  DragNode* _makeIngredient(int tag, const std::string& picture, float x, float y, bool touchWhileArriving);
  void _pourFlour(DragNode* bag);
  void _pourCabbage(DragNode* plate);
  void _pourEgg();
  void _pourWater(DragNode* jug);
  void _showInBowl(const std::string& picture, const engine::Vec2& at, int zOrder);
  void _ingredientDone();
  // The stirring area of the whisk, from the bowl's box.
  engine::Rect _stirLimit(float dx, float dy, float shrinkWidth, float heightLess) const;
  void _bringWhiskIntoBowl();
  void _showBatterPicture(int n);
};
