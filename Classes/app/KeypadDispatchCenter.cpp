/*
 * Turns the release of the back key into one call on the most recently registered receiver. The
 * constructor hooks a keyboard listener into the engine's event dispatcher, and its release
 * handler calls keyBackClicked, which walks the retained list from the back. KeypadBaseLayer joins
 * that list in onEnter and leaves it in onExit.
 */
#include "app/KeypadDispatchCenter.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

using namespace engine;

KeypadDispatchCenter* KeypadDispatchCenter::getInstance() {
  static KeypadDispatchCenter* instance = new KeypadDispatchCenter();
  return instance;
}

KeypadDispatchCenter::KeypadDispatchCenter() {
  log("%s", "KeypadDispatchCenter");
  keyboardListener = EventListenerKeyboard::create();
  keyboardListener->retain();
  keyboardListener->onKeyPressed = [](int keyCode, Event*) { log("%s %d onKeyPressed", "operator()", keyCode); };
  keyboardListener->onKeyReleased = [this](int keyCode, Event*) {
    log("%s %d onKeyReleased", "operator()", keyCode);
    if (keyCode == kKeyCodeBack) keyBackClicked();
  };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keyboardListener, 1);
}

KeypadDispatchCenter::~KeypadDispatchCenter() {
  Director::getInstance()->getEventDispatcher()->removeEventListener(keyboardListener);
  keyboardListener->release();
  for (Ref* d : delegates) d->release();
}

void KeypadDispatchCenter::addDelegate(Ref* delegate) {
  log("添加返回键监听事件");
  if (!delegate) return;
  delegate->retain();
  delegates.push_back(delegate);
}

void KeypadDispatchCenter::removeDelegate(Ref* delegate) {
  log("释放监听");
  // The first match alone is taken out, so an object added twice needs two removals, each giving
  // back one retain.
  auto it = std::find(delegates.begin(), delegates.end(), delegate);
  if (it == delegates.end()) return;
  // Erase before release: the release may destroy the object, and the list must not hold a
  // dangling pointer then.
  delegates.erase(it);
  delegate->release();
}

void KeypadDispatchCenter::keyBackClicked() {
  log("%s size:%d", "keyBackClicked", static_cast<int>(delegates.size()));
  // The handler may change the list: keep the receiver alive across the call.
  for (auto it = delegates.rbegin(); it != delegates.rend(); ++it) {
    Ref* entry = *it;
    if (!entry) continue;
    // Ref and KeypadDelegate are unrelated bases, so the cast goes across the object's real type;
    // an entry that is no receiver is passed over in favour of an older one.
    if (auto* receiver = dynamic_cast<KeypadDelegate*>(entry)) {
      RefPtr<Ref> keep(entry);
      receiver->onKeyBackClicked();
      // Leave at once: the handler may have changed the vector and so invalidated the iterator,
      // and older receivers must not get the same key.
      return;
    }
  }
}

void KeypadBaseLayer::onEnter() {
  Layer::onEnter();
  KeypadDispatchCenter::getInstance()->addDelegate(this);
}

void KeypadBaseLayer::onExit() {
  Layer::onExit();
  KeypadDispatchCenter::getInstance()->removeDelegate(this);
}
