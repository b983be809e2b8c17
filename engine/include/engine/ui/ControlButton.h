#pragma once
// Controls: nodes that report what a finger does to them as control events to
// handlers registered for a set of events; and the control button, a
// nine-slice background with an optional title.
//
// Events of one touch, in order: TOUCH_DOWN when it begins on the control;
// while it moves, DRAG_INSIDE or DRAG_OUTSIDE for each move, DRAG_ENTER and
// DRAG_EXIT when it crosses the edge; at the end TOUCH_UP_INSIDE or
// TOUCH_UP_OUTSIDE by where the finger is lifted, or TOUCH_CANCEL. The
// control is highlighted while the finger is on it. Disabled or hidden
// controls (or controls inside a hidden node) take no touches; a claimed
// touch is swallowed.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Label;
class Scale9Sprite;
class Touch;
class Event;

class Control : public Node {
 public:
  enum class EventType : unsigned {
    NONE = 0,
    TOUCH_DOWN = 1u << 0,
    DRAG_INSIDE = 1u << 1,
    DRAG_OUTSIDE = 1u << 2,
    DRAG_ENTER = 1u << 3,
    DRAG_EXIT = 1u << 4,
    TOUCH_UP_INSIDE = 1u << 5,
    TOUCH_UP_OUTSIDE = 1u << 6,
    TOUCH_CANCEL = 1u << 7,
    VALUE_CHANGED = 1u << 8,
  };
  enum class State { NORMAL, HIGH_LIGHTED, DISABLED, SELECTED };
  using Handler = std::function<void(Ref* sender, EventType event)>;

  static Control* create();
  bool init() override;

  // The handler runs for each of the events in the set. With a target, the
  // handler can be removed again by that target.
  void addTargetWithActionForControlEvents(const Handler& handler, EventType events);
  void addTargetWithActionForControlEvents(void* target, const Handler& handler, EventType events);
  void removeTargetWithActionForControlEvents(void* target, EventType events);
  // Calls the handlers of each event of the set, in the order they were added.
  void sendActionsForControlEvents(EventType events);

  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return _enabled; }
  virtual void setSelected(bool selected);
  bool isSelected() const { return _selected; }
  virtual void setHighlighted(bool highlighted);
  bool isHighlighted() const { return _highlighted; }
  State getState() const;
  // The touch lies on the content rectangle.
  bool isTouchInside(Touch* touch) const;

 protected:
  // Called whenever enabled, selected or highlighted changes.
  virtual void needsLayout() {}
  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);
  bool canTakeTouch() const;

  struct Target {
    void* owner;
    Handler handler;
  };
  std::map<unsigned, std::vector<Target>> _targets;
  bool _enabled = true;
  bool _selected = false;
  bool _highlighted = false;
  bool _pushed = false;
};

constexpr Control::EventType operator|(Control::EventType a, Control::EventType b) {
  return static_cast<Control::EventType>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr Control::EventType operator&(Control::EventType a, Control::EventType b) {
  return static_cast<Control::EventType>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}

// A button drawn as a nine-slice background with an optional label on it.
//
// Size: the preferred size when one is set; otherwise the title's size plus
// the margins on each side, but never smaller than the background picture;
// without a title, the background picture's size. Background and title sit at
// the centre. While highlighted the button zooms to 1.1 of its scale (on by
// default, setZoomOnTouchDown) and its title takes the colour set for that
// state; disabled, the disabled colour. The anchor is the centre.
class ControlButton : public Control {
 public:
  static constexpr float kZoomOnTouchDown = 1.1f;
  static ControlButton* create();
  // Either may be null; both are taken as children.
  static ControlButton* create(Label* title, Scale9Sprite* background);
  static ControlButton* create(Scale9Sprite* background);

  bool init() override;
  virtual bool initWithLabelAndBackgroundSprite(Label* title, Scale9Sprite* background);

  void setPreferredSize(const Size& size);
  const Size& getPreferredSize() const { return _preferredSize; }
  void setMargins(float horizontal, float vertical);
  void setZoomOnTouchDown(bool zoom) { _zoomOnTouchDown = zoom; }
  bool getZoomOnTouchDown() const { return _zoomOnTouchDown; }

  Label* getTitleLabel() const { return _titleLabel; }
  Scale9Sprite* getBackgroundSprite() const { return _background; }
  void setTitleForState(const std::string& title, State state);
  std::string getTitleForState(State state) const;
  void setTitleColorForState(const Color3B& color, State state);
  Color3B getTitleColorForState(State state) const;

  void setHighlighted(bool highlighted) override;

 protected:
  void needsLayout() override;

  Label* _titleLabel = nullptr;     // child
  Scale9Sprite* _background = nullptr;  // child
  Size _preferredSize;
  float _marginH = 12, _marginV = 2;
  bool _zoomOnTouchDown = true;
  float _scaleBeforeZoom = 1.0f;
  std::map<State, std::string> _titles;
  std::map<State, Color3B> _titleColors;
};

}  // namespace engine
