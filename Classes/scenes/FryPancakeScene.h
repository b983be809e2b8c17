#pragma once
// The second step of the Japanese line: frying three pancakes. The player
// pours oil into the pan, then three times scoops batter from the bowl with a
// spoon and pours it into the pan; the pancake fries by itself (it cannot
// burn), and a spatula lifts it onto the plate. The third pancake on the
// plate ends the step, and the sausages are fried next.

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"

namespace engine {
class Sprite;
}  // namespace engine

class FryPancakeScene : public ExtensionScene {
 public:
  // A spoon's or spatula's stage, kept in its itemState.
  enum ToolState : int { kEmpty = 0, kLoaded = 1, kUnloading = 2 };
  static constexpr int kPancakes = 3;

  SCENE_FACTORIES(FryPancakeScene)
  ~FryPancakeScene() override = default;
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
  void _addOil();
  void _showBowl();
  void _showSpoon();
  void _doFry();
  void _showPlate();
  void _showSpatula();
  void _finishAll();
  void _back(DragNode* item);
  void _removeSpoon();
  void _removeSpatula();

  engine::Sprite* bowl = nullptr;
  engine::Sprite* batter = nullptr;
  engine::Sprite* stove = nullptr;
  engine::Sprite* stove1 = nullptr;
  engine::Sprite* stove2 = nullptr;
  engine::Sprite* pan = nullptr;
  engine::Sprite* panOil = nullptr;
  // Each of these is cleared when its node leaves the scene.
  DragNode* oilBottle = nullptr;
  DragNode* spoon = nullptr;
  DragNode* spatula = nullptr;
  // The pancake in the pan, from the pour until the spatula lifts it.
  engine::Sprite* fryingPancake = nullptr;
  engine::Sprite* plate = nullptr;
  int pancakeCount = 0;

 private:
  void _spoonMoved(DragNode* spoonItem, const engine::Vec2& point);
  void _spatulaMoved(DragNode* spatulaItem, const engine::Vec2& point);
  void _pourBatter();
  void _putPancakeOnPlate(DragNode* spatulaItem);
  // A tool (spoon or spatula) that slides in from the right and waits.
  DragNode* _makeTool(const std::string& picture, const std::string& name, const engine::Vec2& restAt,
                      const engine::Vec2& actionPoint);
  // A picture on the tool at its action point.
  void _addOnTool(DragNode* tool, const std::string& picture, const std::string& name, float scale);
  // Sends the tool off to the right after `delay` and forgets it.
  void _sendAway(DragNode* tool, DragNode*& member, float delay);
};
