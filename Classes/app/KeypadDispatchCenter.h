#pragma once
// The back key for the whole app: one keyboard listener, and the scene that
// registered last gets the key, on release.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Events.h"
#include "engine/scene/Scene.h"

// Receivers of the back key derive from this as a second base.
class KeypadDelegate {
 public:
  virtual void onKeyBackClicked() {}

 protected:
  KeypadDelegate() = default;
  ~KeypadDelegate() = default;
};

class KeypadDispatchCenter : public engine::Ref {
 public:
  static KeypadDispatchCenter* getInstance();

  void addDelegate(engine::Ref* delegate);
  void removeDelegate(engine::Ref* delegate);
  virtual void keyBackClicked();
  virtual void keyMenuClicked() {}

  const std::vector<engine::Ref*>& getDelegates() const { return delegates; }

 private:
  KeypadDispatchCenter();
  ~KeypadDispatchCenter() override;

  std::vector<engine::Ref*> delegates;  // retained
  engine::EventListenerKeyboard* keyboardListener = nullptr;
};

// A layer that takes the back key like a scene does; nothing creates one.
class KeypadBaseLayer : public engine::Layer, public KeypadDelegate {
 public:
  static KeypadBaseLayer* create() { return engine::createObject<KeypadBaseLayer>(); }
  void onEnter() override;
  void onExit() override;
};
