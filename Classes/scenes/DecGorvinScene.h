#pragma once
// The Japanese line's decoration: one rolled snack on a plate, dressed in a
// fixed order (step 0 sauce from a bottle, 1 a mayonnaise zigzag laid by a
// spoon, 2 seaweed flakes, 3 pickled ginger), then saved as a picture
// ("gorvin" + N + ".png" in the writable folder). A batch is three snacks,
// one scene each: after snacks 1 and 2 the scene replaces itself with a fresh
// one, after snack 3 the share scene follows and reads the pictures back.
//
// All that carries over between the scenes of a batch is ms_nSausageCount
// and the saved pictures. The first snack must take every topping; on the
// later ones next skips a topping. While the spoon lays its zigzag, while a
// dish pours and once the snack is finished, buttonsActive keeps the bar's
// taps out.

#include <string>
#include <vector>

#include "app/ExtensionScene.h"
#include "app/SceneManager.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"

class DragNode;
class ScribbleNode;
class ScribbleSauce;
class TouchLayer;

class DecGorvinScene : public ExtensionScene {
 public:
  SCENE_FACTORIES(DecGorvinScene)
  ~DecGorvinScene() override = default;

  void onEnter() override;
  void onExit() override;
  bool init() override;
  void onButtonCallback(engine::ui::Button* button) override;
  void dragNodeTouchBegin(DragNode* node, engine::Vec2 point) override;
  void dragNodeTouchMoved(DragNode* node, engine::Vec2 point) override;
  void dragNodeTouchEnded(DragNode* node, engine::Vec2 point) override;
  void dragNodeClicked(DragNode* node, engine::Vec2 point) override;
  virtual void _initData();

  // The relay stays off; its callbacks have nothing to do.
  void TouchBegan(engine::Touch*, engine::Event*) {}
  void TouchMove(engine::Touch*, engine::Event*) {}
  void TouchEnded(engine::Touch*, engine::Event*) {}

  // A new Japanese batch starts: its first snack is number 1 again, whatever
  // an abandoned batch left behind.
  static void startNewBatch() { ms_nSausageCount = 0; }
  // Where snack n (1 to 3) of the batch is saved.
  static std::string savedSnackPath(int n);
  // A sprite of the saved snack n as last written: a copy of an earlier
  // batch's picture kept by the texture cache is dropped first. Null (no
  // log line) when the file is not there.
  static engine::Sprite* loadSavedSnack(int n);

  // Stamp points of a segment; see ScribbleUtil::interpolate.
  std::vector<engine::Vec2> interpolate(const engine::Vec2& from, const engine::Vec2& to, float step) const;

  void _showGorvin();
  // Step 0 and 1.
  void _showSauseBottle();
  void _showMayonnaise();
  // Step 2 and 3.
  void _showSeaweed();
  void _showGinger();
  void _pourSeaweed();
  void _pourGinger();
  void _saveGorvin();
  void _reset();
  void _back(DragNode* node);
  void _finishAll() {}

  // Snacks finished in the current batch, 0 to 3.
  static int ms_nSausageCount;

  TouchLayer* touchLayer = nullptr;
  engine::Sprite* plate = nullptr;
  engine::Sprite* snack = nullptr;
  engine::ClippingNode* snackClip = nullptr;
  ScribbleSauce* saucePainter = nullptr;
  DragNode* sauceBottle = nullptr;
  engine::Sprite* mayonnaisePlate = nullptr;
  engine::Sprite* plateMayonnaise = nullptr;
  DragNode* spoon = nullptr;
  engine::Sprite* spoonMayonnaise = nullptr;
  engine::Sprite* spoonSqueeze = nullptr;
  ScribbleNode* mayonnaisePainter = nullptr;
  DragNode* seaweedDish = nullptr;
  engine::Sprite* seaweedTopping = nullptr;
  DragNode* gingerDish = nullptr;
  engine::Sprite* gingerTopping = nullptr;
  int step = 0;
  bool buttonsActive = true;

 private:
  // What tells the seaweed and the ginger step apart.
  struct DishStep;
  static const DishStep kSeaweed;
  static const DishStep kGinger;

  void _next();
  void _finishItem();
  void _showEarlierSnacks(int finished);
  // The guard is lifted and next is pressed as the player would.
  void _automaticNext();
  void _stopStepVoices();
  void _showNextOnLaterSnacks();
  // A tool leaves: touch off, actions stopped, off by `by` in 1 s.
  static void _sendAway(engine::Node* node, const engine::Vec2& by);
  void _scoop();
  void _deliverMayonnaise();
  void _layZigzag();
  void _finishMayonnaise();
  DragNode* _showDish(const DishStep& kind, DragNode* old);
  void _pourDish(DragNode* dish, const DishStep& kind);
};
