#pragma once
// The common base of every scene after the loading scene: background, content
// and interface layers, the button bar, a slot for the hint layer, a resource
// folder prefix, drag items bound to the scene's hooks, and the back key.

#include <string>

#include "app/KeypadDispatchCenter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

class DragNode;
class GameUILayoutLayer;
class GuideLayer;

class ExtensionScene : public engine::Layer, public KeypadDelegate {
 public:
  ExtensionScene() = default;
  ~ExtensionScene() override;

  bool init() override;
  void onEnter() override;
  void onExit() override;
  void onEnterTransitionDidFinish() override;

  // Back key: closes an open dialog (a running-scene child tagged 9999) or
  // asks whether to leave the page.
  void onKeyBackClicked() override;
  virtual void onNotificationCallback(engine::Ref*) {}
  // Every tap on the scene's bar; the base hands the tag to the dispatcher.
  virtual void onButtonCallback(engine::ui::Button* button);
  virtual void dragNodeTouchBegin(DragNode*, engine::Vec2) {}
  virtual void dragNodeTouchMoved(DragNode*, engine::Vec2) {}
  virtual void dragNodeTouchEnded(DragNode*, engine::Vec2) {}
  virtual void dragNodeClicked(DragNode*, engine::Vec2) {}

  // At the node's own z-order; a null node (an item that could not be made)
  // is left out.
  void addChildToBGLayer(engine::Node* node);
  void addChildToContentLayer(engine::Node* node);
  void addChildToUILayer(engine::Node* node);
  void setExPath(const std::string& path) { exPath = path; }
  std::string localPath(const std::string& name) const { return exPath + name; }

  // A drag item of the picture, limited to (0, 90, visible size) in the world,
  // with its callbacks bound to this scene's drag hooks. Not added anywhere.
  DragNode* _createDrageNode(std::string file, bool touchEnabled);

  engine::Layer* bgLayer = nullptr;
  engine::Layer* uiLayer = nullptr;
  engine::Layer* contentLayer = nullptr;
  GameUILayoutLayer* uiLayout = nullptr;
  GuideLayer* guideLayer = nullptr;
  std::string exPath;
  int sceneStep = 0;
};

