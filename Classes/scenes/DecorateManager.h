#pragma once
// The food holder: one node, alive for the whole run, that keeps the regular
// snack on numbered layers while the player decorates it, and rebuilds it in
// the share scene as still pictures and edible pictures that bites erase.
//
//     auto* holder = DecorateManager::getInstance();
//     holder->reset();
//     holder->initWithParent(foodLayer, 0);              // the food layers
//     holder->addDecoration(bun, DecorationLayerType::FoodEatable, "bun", at, 1);
//     ... later, in the share scene:
//     holder->showFinishedFood(eatStage);
//     holder->doEat(worldPoint);  if (holder->finishedEat()) ...
//
// The Japanese snacks bypass the layers: the share scene hands the holder the
// edible picture it made (setEatableLayer), so bites and the finished test
// work the same for both styles.

#include <array>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Node.h"

namespace engine {
class Layer;
class RenderTexture;
class Sprite;
}  // namespace engine
class MakeEatLayer;

// The holder's layers, bottom to top in the order initWithParent makes them.
enum class DecorationLayerType : int {
  FoodUneatable = 0,   // plate, box back, side-dish plate
  FoodEatable = 1,     // buns, sausage, sauce, toppings, side dish
  FoodFront = 2,       // box lid; its child "bag" is pictured on its own
  DrinkUneatable = 3,
  Drink = 4,           // the drink render texture
  DrinkEatable = 5,
  DrinkFront = 6,
  UneatableFront = 7,
  EatableFront = 8,
  ExtraTop1 = 9,       // not carried to the share scene
  ExtraTop2 = 10,
};

class DecorateManager : public engine::Node {
 public:
  static constexpr int kLayerCount = 11;
  // initWithParent modes (any other value makes both sets of layers).
  static constexpr int kModeFood = 0;
  static constexpr int kModeDrink = 1;
  // The share of an edible picture that must be gone before the food is eaten.
  static constexpr int kEatenPercent = 98;
  // The drink: full, drop per sip update, update interval, and the level
  // under which it counts as drunk (110 - level > 80).
  static constexpr int kDrinkFull = 100;
  static constexpr int kDrinkSipStep = 2;
  static constexpr float kDrinkInterval = 0.3f;
  static constexpr int kDrunkValue = 80;
  // The name under which the edible part of an extra edible node hangs.
  static constexpr const char* kExtraEatChild = "eatLayer";

  // Made on first use and never freed.
  static DecorateManager* getInstance();

  // --- Decorating ---
  // Adds the holder to the parent (leaving any parent it had) and makes the
  // layers of the mode.
  void initWithParent(engine::Node* parent, int mode);
  // Places the node on the type's layer; a non-empty name replaces the layer's
  // child of that name. The drink (type Drink) is drawn into the drink texture
  // through the mask instead. A type outside the table keeps nothing.
  void addDecoration(engine::Node* node, DecorationLayerType type, const std::string& name,
                     const engine::Vec2& position, int zOrder);
  // The mask the drink is cut with; needed before the first drink.
  void setDrinkMaskSprite(engine::Sprite* sprite);
  // The layer of a type; null until initWithParent made it.
  engine::Layer* getLayer(DecorationLayerType type) const;
  engine::Node* getParentNode() const { return parentNode; }

  // --- Eating ---
  // Rebuilds the food as pictures inside the node (bottom to top: uneatable,
  // drink, eatable, bag, food front, drink front, eatable front, uneatable
  // front); the food is not eaten and the drink full again.
  void showFinishedFood(engine::Node* node);
  // The Japanese way in: the share scene's own edible picture.
  void setEatableLayer(MakeEatLayer* layer);
  // One bite at a world point on every edible picture, then the finished test.
  void doEat(const engine::Vec2& worldPoint);
  bool finishedEat() const { return finished; }
  void doDrink();
  void stopDrink();
  int getDrinkLevel() const { return drinkLevel; }
  MakeEatLayer* eatableLayer() const { return eatable; }
  MakeEatLayer* eatableFrontLayer() const { return eatableFront; }
  // The share scene leaving: forgets the edible pictures that live in the
  // node, which is about to go away with the scene.
  void forgetEdibleLayersIn(engine::Node* stage);
  // Nodes with an edible child named kExtraEatChild that bites also reach.
  std::vector<engine::Node*>& extraEdibleNodes() { return extraEdible; }

  // --- Starting over ---
  // Empties everything and leaves the parent.
  void reset();
  // Takes every decoration off the food and drink layers; the layers stay.
  void reDecorate();
  void saveEatLayer();

  // --- The pictures, each a new node ---
  engine::RenderTexture* getDrinkRenderTexture() const { return screenDrinkTexture; }
  engine::Node* getUneatableLayer();
  engine::Node* getFoodFrontLayer();
  engine::Node* getDrinkFrontLayer();
  MakeEatLayer* getEatableLayer();
  MakeEatLayer* getEatableFrontLayer();
  engine::Node* getUneatableFrontLayer();

  const std::vector<engine::Node*>& getExtraTopNodes(DecorationLayerType type) const;

 private:
  DecorateManager() = default;
  void _initFoodLayer();
  void _initDrinkLayer();
  engine::Layer* _initLayer(engine::Layer* layer);
  void _initSlot(DecorationLayerType type);
  void _addDrink(engine::Node* node, const std::string& name, const engine::Vec2& position);
  void _showDrink(int level);
  void _updateDrink(float dt);
  void _updateFinishedPercent();
  void _releaseDrink();
  engine::Layer*& slot(DecorationLayerType type) { return layers[static_cast<size_t>(type)]; }
  // The sources drawn into one picture, in order; null slots are skipped.
  void _drawInto(engine::RenderTexture* texture, std::initializer_list<DecorationLayerType> sources);
  MakeEatLayer* _edibleOf(std::initializer_list<DecorationLayerType> sources);
  engine::Node* _bagPicture(engine::Node* bag);

  std::array<engine::Layer*, kLayerCount> layers{};
  engine::Node* parentNode = nullptr;
  MakeEatLayer* eatable = nullptr;       // not owned: lives in the share scene
  MakeEatLayer* eatableFront = nullptr;  // not owned
  engine::RenderTexture* drinkTexture = nullptr;        // retained
  engine::RenderTexture* screenDrinkTexture = nullptr;  // retained
  engine::Sprite* drinkMask = nullptr;                  // retained
  engine::Sprite* drinkSprite = nullptr;                // retained
  engine::Size drinkSize;
  int drinkLevel = kDrinkFull;
  bool finished = false;
  std::vector<engine::Node*> extraTop1, extraTop2;
  std::vector<engine::Node*> extraEdible;  // not owned
};
