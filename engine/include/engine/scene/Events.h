/*
 * Carries input and named messages from their source to callbacks. An event object holds the data
 * of one occurrence, a listener holds the std::function callbacks for one kind of event, and the
 * dispatcher keeps the listeners and decides who is called and in what order. The dispatcher is a
 * friend of the listener classes and works directly on their registration, pause and priority
 * fields, for which there are no public setters. Callbacks must be set before a listener counts as
 * available. NotificationCenter is a separate route with its own observer list and shares no state
 * with the dispatcher.
 */
#pragma once
// Touches, keys and custom events; listeners and the dispatcher that orders them.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/platform/KeyCodes.h"

namespace engine {

// Used only through pointers here, so a forward declaration is enough.
class Node;


class Touch : public Ref {
 public:
  Touch() = default;
  int getId() const { return _id; }
  // Positions in world (design) coordinates.
  Vec2 getLocation() const { return _point; }
  Vec2 getPreviousLocation() const { return _prevPoint; }
  Vec2 getStartLocation() const { return _startPoint; }
  // Movement between the two latest positions, not since the start: from (10, 20) to (13, 18) it
  // gives (3, -2).
  Vec2 getDelta() const { return _point - _prevPoint; }
  void setTouchInfo(int id, const Vec2& point);
  void setStart(int id, const Vec2& point);

 private:
  int _id = 0;
  Vec2 _point, _prevPoint, _startPoint;
};

// The kind is fixed by the protected constructor, so code that receives a plain Event can check
// getType() before casting to the matching subclass.
class Event : public Ref {
 public:
  enum class Type { TOUCH, KEYBOARD, CUSTOM };
  Type getType() const { return _type; }
  // Only raises a flag; whoever delivers the event has to test isStopped(). Nothing in these
  // classes lowers it again, so an event object that was stopped stays stopped if it is sent a
  // second time.
  void stopPropagation() { _stopped = true; }
  bool isStopped() const { return _stopped; }
  // The node whose listener is being called.
  Node* getCurrentTarget() const { return _currentTarget; }
  // Stores the bare pointer without retaining the node.
  void setCurrentTarget(Node* n) { _currentTarget = n; }

 protected:
  explicit Event(Type t) : _type(t) {}
  Type _type;
  bool _stopped = false;
  Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
 public:
  enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
  EventTouch() : Event(Type::TOUCH) {}
  EventCode getEventCode() const { return _code; }
  void setEventCode(EventCode c) { _code = c; }
  const std::vector<Touch*>& getTouches() const { return _touches; }
  // Copies the list of pointers but does not retain the touches, so they must stay alive for as
  // long as the event is read.
  void setTouches(const std::vector<Touch*>& t) { _touches = t; }

 private:
  EventCode _code = EventCode::BEGAN;
  std::vector<Touch*> _touches;
};

class EventKeyboard : public Event {
 public:
  EventKeyboard(int keyCode, bool pressed) : Event(Type::KEYBOARD), _keyCode(keyCode), _pressed(pressed) {}
  int getKeyCode() const { return _keyCode; }
  bool isPressed() const { return _pressed; }

 private:
  int _keyCode;
  bool _pressed;
};

class EventCustom : public Event {
 public:
  explicit EventCustom(const std::string& name) : Event(Type::CUSTOM), _name(name) {}
  const std::string& getEventName() const { return _name; }
  // The pointer is neither copied nor freed by the event. Sender and receiver must agree on the
  // type behind it, and the data must outlive the delivery.
  void setUserData(void* d) { _userData = d; }
  void* getUserData() const { return _userData; }

 private:
  std::string _name;
  void* _userData = nullptr;
};

class EventListener : public Ref {
 public:
  enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, CUSTOM };
  Type getType() const { return _type; }
  void setEnabled(bool e) { _enabled = e; }
  bool isEnabled() const { return _enabled; }
  bool isRegistered() const { return _registered; }
  Node* getAssociatedNode() const { return _node; }
  int getFixedPriority() const { return _fixedPriority; }
  // Tells whether enough callbacks are set for the listener to be useful; each subclass decides
  // what is enough.
  virtual bool checkAvailable() const = 0;
  virtual EventListener* clone() const = 0;

 protected:
  explicit EventListener(Type t) : _type(t) {}
  friend class EventDispatcher;
  Type _type;
  bool _enabled = true;
  bool _registered = false;
  // Kept apart from _enabled, so a pause and the owner's own setEnabled(false) do not overwrite
  // each other.
  bool _paused = false;
  Node* _node = nullptr;
  int _fixedPriority = 0;
  std::string _customName;
  unsigned long _order = 0;
};

class EventListenerTouchOneByOne : public EventListener {
 public:
  static EventListenerTouchOneByOne* create();
  EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
  bool init() { return true; }
  void setSwallowTouches(bool s) { _swallow = s; }
  bool isSwallowTouches() const { return _swallow; }
  // The began callback is required: a listener with only onTouchMoved set is not available. The
  // cast is needed because std::function converts to bool only explicitly, and a return statement
  // does not count as such a conversion.
  bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
  EventListenerTouchOneByOne* clone() const override;

  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

 private:
  friend class EventDispatcher;
  bool _swallow = false;
  // Being a set, it holds an id at most once, so adding the same one again changes nothing.
  std::set<int> _claimed;
};

class EventListenerTouchAllAtOnce : public EventListener {
 public:
  static EventListenerTouchAllAtOnce* create();
  EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}
  bool init() { return true; }
  bool checkAvailable() const override {
    // Any one of the four is enough here, unlike the one-by-one listener. The || operator does the
    // explicit bool conversion itself, so no cast is needed.
    return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
  }
  EventListenerTouchAllAtOnce* clone() const override;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan, onTouchesMoved, onTouchesEnded,
      onTouchesCancelled;
};

class EventListenerKeyboard : public EventListener {
 public:
  static EventListenerKeyboard* create();
  EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
  bool init() { return true; }
  bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
  EventListenerKeyboard* clone() const override;
  std::function<void(int keyCode, Event*)> onKeyPressed;
  std::function<void(int keyCode, Event*)> onKeyReleased;
};

class EventListenerCustom : public EventListener {
 public:
  static EventListenerCustom* create(const std::string& eventName, const std::function<void(EventCustom*)>& cb);
  EventListenerCustom() : EventListener(Type::CUSTOM) {}
  bool init(const std::string& eventName, const std::function<void(EventCustom*)>& cb);
  bool checkAvailable() const override { return static_cast<bool>(_callback); }
  EventListenerCustom* clone() const override;
  // The name lives in the base class, where the dispatcher can read it without casting to this
  // type.
  const std::string& getEventName() const { return _customName; }

 private:
  friend class EventDispatcher;
  std::function<void(EventCustom*)> _callback;
};

// Orders listeners: fixed priorities below 0 first, then scene-graph listeners
// (the node drawn in front first), then fixed priorities above 0. Listeners
// whose node is not running, or that are paused or disabled, get nothing.
class EventDispatcher : public Ref {
 public:
  EventDispatcher();
  ~EventDispatcher() override;

  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  // priority must not be 0.
  void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
  EventListenerCustom* addCustomEventListener(const std::string& name, const std::function<void(EventCustom*)>& cb);
  void removeEventListener(EventListener* listener);
  void removeEventListenersForTarget(Node* target, bool recursive = false);
  void removeCustomEventListeners(const std::string& name);
  void removeAllEventListeners();
  void pauseEventListenersForTarget(Node* target, bool recursive = false);
  void resumeEventListenersForTarget(Node* target, bool recursive = false);
  void setPriority(EventListener* listener, int fixedPriority);

  void setEnabled(bool enabled) { _enabled = enabled; }
  bool isEnabled() const { return _enabled; }
  // Touches only (keys still arrive): transitions turn touches off while they run.
  void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
  bool isTouchEnabled() const { return _touchEnabled; }

  void dispatchEvent(Event* event);
  // Without userData the callbacks see null from getUserData(), so they must check before using
  // it.
  void dispatchCustomEvent(const std::string& name, void* userData = nullptr);
  // Touch entry points used by the view (points in world coordinates).
  void dispatchTouch(EventTouch::EventCode code, int id, const Vec2& worldPoint);
  // Ends every claimed touch with a cancel (used when the scene changes under a finger).
  void cancelAllTouches();
  // Counts disabled listeners too, since disabling one only changes its flag.
  size_t listenerCount() const { return _listeners.size(); }
  bool hasListener(const EventListener* l) const;

 private:
  // Returns a list of its own, so callbacks that add or remove listeners cannot invalidate a loop
  // over it. The pointers in it are not retained by the vector.
  std::vector<EventListener*> orderedListeners(EventListener::Type type, const std::string& customName);
  bool listenerActive(EventListener* l) const;
  bool canRegister(EventListener* l) const;
  void dispatchTouchEvent(EventTouch* event);

  std::vector<EventListener*> _listeners;  // retained
  unsigned long _order = 0;
  bool _enabled = true;
  bool _touchEnabled = true;
  // A count rather than a flag, so that a callback dispatching another event can be told from the
  // outermost dispatch.
  int _dispatching = 0;
  std::map<int, Touch*> _activeTouches;  // retained
};

// Observers by target and name; a post reaches every observer of that name.
class NotificationCenter {
 public:
  static NotificationCenter* getInstance();
  void addObserver(void* target, const std::function<void(Ref*)>& callback, const std::string& name,
                   Ref* sender = nullptr);
  void removeObserver(void* target, const std::string& name);
  int removeAllObservers(void* target);
  void postNotification(const std::string& name, Ref* object = nullptr);
  // The raw size of the list: entries marked as removed still count until they are erased.
  size_t observerCount() const { return _observers.size(); }

 private:
  struct Observer {
    // Serves as an identity to match on; as a void pointer it cannot be retained or called
    // through.
    void* target;
    std::function<void(Ref*)> callback;
    std::string name;
    Ref* sender;
    // Marking an entry leaves the others in place, while erasing it during a loop over the vector
    // would shift the later ones.
    bool removed;
  };
  void sweepRemoved();
  std::vector<Observer> _observers;
  int _posting = 0;
};

}  // namespace engine
