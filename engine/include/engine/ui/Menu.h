#pragma once
// A layer of menu items that handles their touches.
//
// The menu claims a touch that begins on one of its enabled, visible items
// (the one drawn in front when they overlap) and swallows it. That item is
// selected while the finger stays on it; moving onto another item selects
// that one instead, moving off every item selects none. Lifting the finger
// activates the item under it; a cancel activates nothing. A disabled or
// hidden menu (or one inside a hidden node) claims nothing.
//
// Like every layer it ignores its anchor for its position; it starts at the
// centre of the window, and items at (0, 0) sit on the menu's position.

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;
class Event;

class Menu : public Layer {
 public:
  enum class State { WAITING, TRACKING_TOUCH };
  static constexpr float kDefaultPadding = 5.0f;

  static Menu* create();
  // Null entries are skipped, so a trailing nullptr is allowed.
  template <class... Rest>
  static Menu* create(MenuItem* first, Rest... rest) {
    return createWithArray(std::vector<MenuItem*>{first, static_cast<MenuItem*>(rest)...});
  }
  static Menu* createWithArray(const std::vector<MenuItem*>& items);
  static Menu* createWithItem(MenuItem* item) { return createWithArray({item}); }

  bool init() override;
  virtual bool initWithArray(const std::vector<MenuItem*>& items);

  // Rows and columns centred on the menu's origin, in child order (top to
  // bottom, left to right), with `padding` points between neighbours. Scaled
  // items count with their scaled size.
  void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
  void alignItemsVerticallyWithPadding(float padding);
  void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
  void alignItemsHorizontallyWithPadding(float padding);

  virtual void setEnabled(bool enabled) { _enabled = enabled; }
  bool isEnabled() const { return _enabled; }
  State getState() const { return _state; }
  // The item selected by the touch being tracked, if any.
  MenuItem* getSelectedItem() const { return _selectedItem.get(); }

  void onExit() override;

 protected:
  bool onTouchBegan(Touch* touch, Event* event);
  void onTouchMoved(Touch* touch, Event* event);
  void onTouchEnded(Touch* touch, Event* event);
  void onTouchCancelled(Touch* touch, Event* event);
  MenuItem* itemForTouch(Touch* touch) const;
  void select(MenuItem* item);

  bool _enabled = true;
  State _state = State::WAITING;
  // Held, since a callback may take items out of the menu mid-touch.
  RefPtr<MenuItem> _selectedItem;
  int _trackedTouch = -1;
};

}  // namespace engine
