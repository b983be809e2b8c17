#pragma once
// The regular line's decoration. The plain snack (plate, bun, sausage, bun
// top) sits in the food holder; a strip of categories slides in and picks
// the first one, whose items are listed below it. Picking an item puts it on
// the food: toppings in movable holders inside the bun's opening, sauce
// drawn with a bottle that rides on the finger, a side dish on its own
// plate, a box in place of the plate. Next pushes the share scene over this
// one, the food staying in the holder; reset rebuilds the plain snack.

#include <cstdint>
#include <string>

#include "app/DecorateConfigData.h"
#include "app/DecorateTypeConfigData.h"
#include "app/ExtensionScene.h"
#include "app/SceneManager.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Events.h"
#include "engine/scene/Sprite.h"
#include "v2.0/ScribbleSauce.h"

class DecTypeScrollView;
class ItemScrollView;
class TouchLayer;

class DecorateScene : public ExtensionScene {
 public:
  SCENE_FACTORIES(DecorateScene)

  bool init() override;
  void onEnter() override;
  void onButtonCallback(engine::ui::Button* button) override;
  virtual void _initData();

  // The plain snack in the food holder, and the categories on the strip.
  void _initDefaultDecorate();
  // Throws the decoration away and starts again from the plain snack.
  void _reset();
  // lock: frames can no longer be moved; toppingMask: the ordinary toppings'
  // mask (true) or the "others" mask (false).
  void _disableMovableFood(bool lock, bool toppingMask);
  // Writes a picture of the food into the writable folder, named by the
  // time in milliseconds, and remembers the name as the box picture when the
  // file was written. Returns the name, empty when nothing was saved.
  std::string _saveFood();
  // Shows off the finished food with the eat and serve buttons.
  void _displayFood();
  // Sends the item list away and brings the category strip back.
  void onDecorateOK();

  // A category picked on the strip.
  void onTypeCallback(int index, DecorateTypeConfigData record, bool load);
  // An item picked in the list.
  void onDecorationCallback(int number, int kind, DecorateConfigData record);
  // The touch relay: only the end of a touch does something (the scatter).
  void TouchBegan(engine::Touch* touch, engine::Event* event);
  void TouchMoved(engine::Touch* touch, engine::Event* event);
  void TouchEnded(engine::Touch* touch, engine::Event* event);

  // What a test or the scripted player reads.
  engine::Layer* getFoodLayer() const { return foodLayer; }
  DecTypeScrollView* getTypeScrollView() const { return typeScrollView; }
  ItemScrollView* getItemScrollView() const { return itemScrollView; }
  engine::ClippingNode* getToppingClip() const { return toppingClip; }
  engine::ClippingNode* getOthersClip() const { return othersClip; }
  engine::ClippingNode* getSauceClip() const { return sauceClip; }
  engine::Sprite* getPlate() const { return plate; }
  engine::Sprite* getBreadTop() const { return breadTop; }
  ScribbleSauce* getScribbleSauce() const { return scribbleSauce; }
  engine::Sprite* getSauceBottle() const { return sauceBottle; }
  const std::string& getDecTypeName() const { return decTypeName; }
  const std::string& getTypeName() const { return typeName; }
  int getSelectedIndex() const { return selectedIndex; }
  void setScatterEnabled(bool enabled) { scatterEnabled = enabled; }

  // The bottle's node name in the UI layer.
  static constexpr const char* kSauceBottleName = "drawSauce";

 private:
  void _startStripEntry();
  void _backToCategories();
  void _startButtonsEntry();
  engine::ClippingNode* _addMask(const std::string& stencil, int z);
  void _switchFramesFor(const std::string& category);
  void _playFirstTimeVoice();
  void _showItemList();
  void _sendSauceBottleAway();
  void _placeSauce();
  void _onSauceBottleArrived(engine::Sprite* bottle);
  void _followWithBottle(engine::Touch* touch, ScribbleSauce::touchType phase);
  engine::Vec2 _placeSideDish(const std::string& picture);
  void _placeOthers(const std::string& picture);
  void _placeBox(int number);
  void _placeTopping(const std::string& picture, const DecorateConfigData& record);
  std::string _boxBackPath(int number) const;
  engine::Vec2 _toppingStart(const engine::Rect& limit) const;

  engine::Sprite* background = nullptr;
  engine::Layer* foodLayer = nullptr;
  DecTypeScrollView* typeScrollView = nullptr;
  ItemScrollView* itemScrollView = nullptr;
  TouchLayer* touchLayer = nullptr;
  engine::ClippingNode* toppingClip = nullptr;
  engine::ClippingNode* othersClip = nullptr;
  engine::ClippingNode* sauceClip = nullptr;
  engine::Sprite* plate = nullptr;
  engine::Sprite* breadTop = nullptr;
  ScribbleSauce* scribbleSauce = nullptr;
  engine::Sprite* sauceBottle = nullptr;
  std::string decTypeName;
  std::string typeName;
  bool scatterEnabled = false;
  int selectedIndex = -1;
  engine::Size saveSize;
  bool buttonEnabled = true;
  bool cheeseVoicePlayed = false;
  bool sideDishVoicePlayed = false;
  bool vegetableVoicePlayed = false;
  bool sauceVoicePlayed = false;
};
