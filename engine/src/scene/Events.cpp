/*
 * Delivers touch, key and named custom events to registered listeners, and posts named
 * notifications to observers. For each dispatch, orderedListeners builds a sorted snapshot of the
 * listener list, DispatchGuard keeps it alive, and listenerActive is asked again before a callback
 * runs, so callbacks may add or remove listeners midway. Raw touches enter through dispatchTouch,
 * which owns one Touch per id from began to ended or cancelled, and go on to dispatchTouchEvent.
 * In NotificationCenter, a removal during a post only marks the entry, and the outermost post
 * sweeps it out.
 */
#include "engine/scene/Events.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& p) {
  _id = id;
  // Must come before _point is overwritten. A touch at (10, 10) moved to (14, 12) then has (10,
  // 10) as its previous point, while _startPoint stays as it was.
  _prevPoint = _point;
  _point = p;
}

void Touch::setStart(int id, const Vec2& p) {
  _id = id;
  // All three points start equal, so a new touch shows no movement until the first setTouchInfo.
  _startPoint = _prevPoint = _point = p;
}

// --- Listeners -------------------------------------------------------------

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() { return createObject<EventListenerTouchOneByOne>(); }

// Copies the callbacks and the swallow flag, but not the registration, node or claimed touch ids.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
  auto* l = create();
  l->onTouchBegan = onTouchBegan;
  l->onTouchMoved = onTouchMoved;
  l->onTouchEnded = onTouchEnded;
  l->onTouchCancelled = onTouchCancelled;
  l->_swallow = _swallow;
  return l;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
  return createObject<EventListenerTouchAllAtOnce>();
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() const {
  auto* l = create();
  l->onTouchesBegan = onTouchesBegan;
  l->onTouchesMoved = onTouchesMoved;
  l->onTouchesEnded = onTouchesEnded;
  l->onTouchesCancelled = onTouchesCancelled;
  return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() { return createObject<EventListenerKeyboard>(); }

EventListenerKeyboard* EventListenerKeyboard::clone() const {
  auto* l = create();
  l->onKeyPressed = onKeyPressed;
  l->onKeyReleased = onKeyReleased;
  return l;
}

EventListenerCustom* EventListenerCustom::create(const std::string& name, const std::function<void(EventCustom*)>& cb) {
  return createObject<EventListenerCustom>(name, cb);
}

bool EventListenerCustom::init(const std::string& name, const std::function<void(EventCustom*)>& cb) {
  _customName = name;
  _callback = cb;
  return true;
}

EventListenerCustom* EventListenerCustom::clone() const { return create(_customName, _callback); }

// --- Dispatcher ------------------------------------------------------------

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
  for (auto* l : _listeners) l->release();
  for (auto& [id, t] : _activeTouches) t->release();
}

// A listener has room for just one node, priority and order, so it may be in the list only once.
// Both add methods ask this before they change any of its fields.
bool EventDispatcher::canRegister(EventListener* l) const {
  if (l->_registered) {
    logWarning("engine: the listener is already registered; clone it to use it twice");
    return false;
  }
  if (!l->checkAvailable()) {
    logWarning("engine: the listener has no callback and is ignored");
    return false;
  }
  return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* l, Node* node) {
  if (!l || !node) {
    logWarning("engine: addEventListenerWithSceneGraphPriority needs a listener and a node");
    return;
  }
  if (!canRegister(l)) return;
  // The list owns this reference until removeEventListener or the destructor releases it. The node
  // is not retained here, so its listeners have to be removed before it is destroyed.
  l->retain();
  l->_node = node;
  l->_fixedPriority = 0;
  l->_registered = true;
  // A listener on a node that is not running starts paused and stays silent until
  // resumeEventListenersForTarget clears the flag.
  l->_paused = !node->isRunning();
  l->_order = _order++;
  _listeners.push_back(l);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* l, int priority) {
  if (!l) return;
  if (priority == 0) {
    logWarning("engine: fixed priority 0 is for scene-graph listeners; using 1");
    priority = 1;
  }
  if (!canRegister(l)) return;
  l->retain();
  l->_node = nullptr;
  l->_fixedPriority = priority;
  l->_registered = true;
  l->_paused = false;
  l->_order = _order++;
  _listeners.push_back(l);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             const std::function<void(EventCustom*)>& cb) {
  auto* l = EventListenerCustom::create(name, cb);
  addEventListenerWithFixedPriority(l, 1);
  return l;
}

void EventDispatcher::removeEventListener(EventListener* l) {
  if (!l) return;
  auto it = std::find(_listeners.begin(), _listeners.end(), l);
  if (it == _listeners.end()) return;
  // Cleared before the release, which may destroy the listener. A dispatch in progress still holds
  // it in its snapshot and skips it because _registered is now false.
  l->_registered = false;
  l->_node = nullptr;
  _listeners.erase(it);
  l->release();
}

static bool isDescendantOrSelf(Node* n, Node* target) {
  for (; n; n = n->getParent())
    if (n == target) return true;
  return false;
}

// A scene-graph listener of the target (or, recursively, of a node below it).
static bool belongsTo(const EventListener* l, Node* target, bool recursive) {
  Node* node = l->getAssociatedNode();
  return node && (node == target || (recursive && isDescendantOrSelf(node, target)));
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
  // Matches are gathered first because removeEventListener erases from _listeners, which would
  // invalidate the iterator of a loop over it.
  std::vector<EventListener*> matches;
  for (auto* l : _listeners)
    if (belongsTo(l, target, recursive)) matches.push_back(l);
  for (auto* l : matches) removeEventListener(l);
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
  std::vector<EventListener*> matches;
  for (auto* l : _listeners)
    if (l->_type == EventListener::Type::CUSTOM && l->_customName == name) matches.push_back(l);
  for (auto* l : matches) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
  std::vector<EventListener*> all = _listeners;
  for (auto* l : all) removeEventListener(l);
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
  for (auto* l : _listeners)
    if (belongsTo(l, target, recursive)) l->_paused = true;
}

// Clears the flag even if the node is not running; listenerActive checks that separately.
void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
  for (auto* l : _listeners)
    if (belongsTo(l, target, recursive)) l->_paused = false;
}

void EventDispatcher::setPriority(EventListener* l, int priority) {
  // Scene-graph listeners take their rank from the draw order. For the others, a new priority
  // counts from the next orderedListeners call.
  if (!l || l->_node) return;
  l->_fixedPriority = priority == 0 ? 1 : priority;
}

bool EventDispatcher::hasListener(const EventListener* l) const {
  return std::find(_listeners.begin(), _listeners.end(), l) != _listeners.end();
}

// The dispatch loops ask this just before a callback, not when the list is built, because an
// earlier callback may have removed, disabled or paused the listener.
bool EventDispatcher::listenerActive(EventListener* l) const {
  if (!l->_registered || !l->_enabled || l->_paused) return false;
  if (l->_node) return l->_node->isRunning();
  return true;
}

// Draw order of every node of the running scene: later means drawn in front.
static void collectDrawOrder(Node* node, std::unordered_map<const Node*, size_t>& order, size_t& counter) {
  // Sorting first puts children with a negative local z-order at the start, which both loops below
  // rely on.
  node->sortAllChildren();
  const auto& children = node->getChildren();
  size_t i = 0;
  // Children below zero are numbered before the node, the rest after it. If node A has children B
  // at -1 and C at 2, B gets 0, A 1 and C 2, so C hears an event first, then A, then B.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectDrawOrder(children[i], order, counter);
  order[node] = counter++;
  for (; i < children.size(); ++i) collectDrawOrder(children[i], order, counter);
}

// Calls go to negative fixed priorities in ascending order, then to scene-graph listeners, then to
// positive priorities. Fixed priorities 3, -1, 1 and -5 plus one node listener run as -5, -1,
// node, 1, 3. The name counts only for CUSTOM. The returned pointers are not retained, so callers
// hand them straight to a DispatchGuard.
std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type, const std::string& name) {
  std::vector<EventListener*> fixedNeg, graph, fixedPos;
  for (auto* l : _listeners) {
    if (l->_type != type) continue;
    if (type == EventListener::Type::CUSTOM && l->_customName != name) continue;
    if (l->_node)
      graph.push_back(l);
    else if (l->_fixedPriority < 0)
      fixedNeg.push_back(l);
    else
      fixedPos.push_back(l);
  }
  auto byPriority = [](EventListener* a, EventListener* b) {
    // Equal priorities run in order of registration, the reverse of the tie rule for listeners of
    // one node.
    if (a->_fixedPriority != b->_fixedPriority) return a->_fixedPriority < b->_fixedPriority;
    return a->_order < b->_order;
  };
  std::stable_sort(fixedNeg.begin(), fixedNeg.end(), byPriority);
  std::stable_sort(fixedPos.begin(), fixedPos.end(), byPriority);
  if (!graph.empty()) {
    std::unordered_map<const Node*, size_t> order;
    size_t counter = 0;
    // Walk every root that owns a listener (usually just the running scene).
    std::vector<Node*> roots;
    for (auto* l : graph) {
      Node* root = l->_node;
      while (root->getParent()) root = root->getParent();
      if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    for (Node* r : roots) collectDrawOrder(r, order, counter);
    std::stable_sort(graph.begin(), graph.end(), [&](EventListener* a, EventListener* b) {
      size_t oa = order[a->_node], ob = order[b->_node];
      if (oa != ob) return oa > ob;   // front first
      return a->_order > b->_order;   // the later listener of one node first
    });
  }
  std::vector<EventListener*> out;
  out.reserve(fixedNeg.size() + graph.size() + fixedPos.size());
  out.insert(out.end(), fixedNeg.begin(), fixedNeg.end());
  out.insert(out.end(), graph.begin(), graph.end());
  out.insert(out.end(), fixedPos.begin(), fixedPos.end());
  return out;
}

namespace {
// Holds the listeners and their nodes for the length of a dispatch.
struct DispatchGuard {
  std::vector<EventListener*> listeners;
  // Kept apart from the listeners because removeEventListener clears _node during a dispatch, and
  // the destructor must release exactly the nodes that were retained.
  std::vector<Node*> nodes;
  int& depth;
  DispatchGuard(std::vector<EventListener*> ls, int& d) : listeners(std::move(ls)), depth(d) {
    ++depth;
    for (auto* l : listeners) {
      l->retain();
      if (Node* n = l->getAssociatedNode()) {
        n->retain();
        nodes.push_back(n);
      }
    }
  }
  ~DispatchGuard() {
    for (auto* n : nodes) n->release();
    for (auto* l : listeners) l->release();
    --depth;
  }
};
}  // namespace

void EventDispatcher::dispatchEvent(Event* event) {
  if (!event || !_enabled) return;
  RefPtr<Event> keepEvent(event);
  switch (event->getType()) {
    case Event::Type::TOUCH:
      // Applies to events passed in here. dispatchTouch calls dispatchTouchEvent directly, so late
      // ends and cancels do not meet this check.
      if (!_touchEnabled) break;
      dispatchTouchEvent(static_cast<EventTouch*>(event));
      break;
    case Event::Type::KEYBOARD: {
      auto* key = static_cast<EventKeyboard*>(event);
      DispatchGuard guard(orderedListeners(EventListener::Type::KEYBOARD, ""), _dispatching);
      for (auto* base : guard.listeners) {
        if (!listenerActive(base)) continue;
        auto* l = static_cast<EventListenerKeyboard*>(base);
        event->setCurrentTarget(l->_node);
        if (key->isPressed()) {
          if (l->onKeyPressed) l->onKeyPressed(key->getKeyCode(), event);
        } else if (l->onKeyReleased) {
          l->onKeyReleased(key->getKeyCode(), event);
        }
        if (event->isStopped()) break;
      }
      break;
    }
    case Event::Type::CUSTOM: {
      auto* custom = static_cast<EventCustom*>(event);
      DispatchGuard guard(orderedListeners(EventListener::Type::CUSTOM, custom->getEventName()), _dispatching);
      for (auto* base : guard.listeners) {
        if (!listenerActive(base)) continue;
        auto* l = static_cast<EventListenerCustom*>(base);
        event->setCurrentTarget(l->_node);
        if (l->_callback) l->_callback(custom);
        if (event->isStopped()) break;
      }
      break;
    }
  }
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
  // The creation reference is dropped once the callbacks have returned. userData is only passed
  // along, so the caller keeps it valid during the call.
  auto* e = new EventCustom(name);
  e->setUserData(userData);
  dispatchEvent(e);
  e->release();
}

void EventDispatcher::dispatchTouch(EventTouch::EventCode code, int id, const Vec2& p) {
  if (!_enabled) return;
  // While touches are off, new touches are dropped; ends and cancels of
  // touches already claimed still arrive so nothing stays pressed.
  if (!_touchEnabled && code == EventTouch::EventCode::BEGAN) return;
  Touch* touch = nullptr;
  auto it = _activeTouches.find(id);
  if (code == EventTouch::EventCode::BEGAN) {
    // The nested cancel erases and releases the old entry, so the assignment below does not
    // overwrite an owned pointer. It also invalidates the iterator, which this branch does not use
    // again.
    if (it != _activeTouches.end()) {
      // A new press with a stale id: end the old touch first.
      dispatchTouch(EventTouch::EventCode::CANCELLED, id, it->second->getLocation());
    }
    touch = new Touch();
    touch->setStart(id, p);
    _activeTouches[id] = touch;
  } else {
    // Moves and ends of an unknown id are dropped, for example when its began came while touches
    // were off.
    if (it == _activeTouches.end()) return;
    touch = it->second;
    // A cancel keeps the last known location.
    if (code != EventTouch::EventCode::CANCELLED) touch->setTouchInfo(id, p);
  }
  // A callback may call cancelAllTouches and so drop the map's reference; this one keeps the touch
  // alive to the end of the method.
  touch->retain();
  auto* event = new EventTouch();
  event->setEventCode(code);
  event->setTouches({touch});
  dispatchTouchEvent(event);
  event->release();
  if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
    // Looked up afresh, since callbacks may have changed the map. The pointer comparison spares a
    // new touch that has begun under the same id.
    auto again = _activeTouches.find(id);
    if (again != _activeTouches.end() && again->second == touch) {
      _activeTouches.erase(again);
      touch->release();
    }
  }
  touch->release();
}

void EventDispatcher::cancelAllTouches() {
  // Ids and points are copied because dispatchTouch erases from _activeTouches as it goes.
  std::vector<std::pair<int, Vec2>> touches;
  for (auto& [id, t] : _activeTouches) touches.emplace_back(id, t->getLocation());
  for (auto& [id, p] : touches) dispatchTouch(EventTouch::EventCode::CANCELLED, id, p);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
  auto code = event->getEventCode();
  std::vector<Touch*> touches = event->getTouches();
  {
    // This guard ends with its block, before the all-at-once list is built, so that list reflects
    // what these callbacks added or removed.
    DispatchGuard guard(orderedListeners(EventListener::Type::TOUCH_ONE_BY_ONE, ""), _dispatching);
    for (Touch* touch : touches) {
      int id = touch->getId();
      for (auto* base : guard.listeners) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        event->setCurrentTarget(l->_node);
        if (code == EventTouch::EventCode::BEGAN) {
          if (!listenerActive(l)) continue;
          // Only a listener whose onTouchBegan returns true gets the rest of the touch. If A
          // claims touch 7 and swallows it, B behind it is not asked, and later moves of 7 skip B
          // because its _claimed lacks the id.
          bool claimed = l->onTouchBegan && l->onTouchBegan(touch, event);
          // The callback may have removed its own listener, and a claim stored then would be left
          // behind.
          if (claimed && l->_registered) l->_claimed.insert(id);
          if (claimed && l->_swallow) break;
        } else {
          if (!l->_claimed.count(id)) continue;
          if (!l->_registered) {
            l->_claimed.erase(id);
            continue;
          }
          bool active = listenerActive(l);
          if (code == EventTouch::EventCode::MOVED) {
            if (active && l->onTouchMoved) l->onTouchMoved(touch, event);
          } else {
            // Erased before the callback, and for an inactive listener too, so a paused one does
            // not keep an ended touch claimed.
            l->_claimed.erase(id);
            if (active) {
              if (code == EventTouch::EventCode::ENDED && l->onTouchEnded) l->onTouchEnded(touch, event);
              if (code == EventTouch::EventCode::CANCELLED && l->onTouchCancelled) l->onTouchCancelled(touch, event);
            }
          }
          if (l->_swallow) break;
        }
        if (event->isStopped()) break;
      }
    }
  }
  // A stop also shuts out the all-at-once listeners, which need no claim and get the whole touch
  // list in one call.
  if (event->isStopped()) return;
  DispatchGuard guard(orderedListeners(EventListener::Type::TOUCH_ALL_AT_ONCE, ""), _dispatching);
  for (auto* base : guard.listeners) {
    if (!listenerActive(base)) continue;
    auto* l = static_cast<EventListenerTouchAllAtOnce*>(base);
    event->setCurrentTarget(l->_node);
    switch (code) {
      case EventTouch::EventCode::BEGAN: if (l->onTouchesBegan) l->onTouchesBegan(touches, event); break;
      case EventTouch::EventCode::MOVED: if (l->onTouchesMoved) l->onTouchesMoved(touches, event); break;
      case EventTouch::EventCode::ENDED: if (l->onTouchesEnded) l->onTouchesEnded(touches, event); break;
      case EventTouch::EventCode::CANCELLED: if (l->onTouchesCancelled) l->onTouchesCancelled(touches, event); break;
    }
    if (event->isStopped()) break;
  }
}

// --- Notifications ---------------------------------------------------------

void NotificationCenter::sweepRemoved() {
  // While a post walks the list, removed observers are only marked.
  if (_posting) return;
  _observers.erase(std::remove_if(_observers.begin(), _observers.end(), [](const Observer& o) { return o.removed; }),
                   _observers.end());
}

NotificationCenter* NotificationCenter::getInstance() {
  static NotificationCenter center;
  return &center;
}

void NotificationCenter::addObserver(void* target, const std::function<void(Ref*)>& cb, const std::string& name,
                                     Ref* sender) {
  // The sender is not compared, so a second call with another sender is ignored. Entries marked as
  // removed do not count, so an observer can be added back during a post.
  for (auto& o : _observers)
    if (!o.removed && o.target == target && o.name == name) return;  // one per target and name
  _observers.push_back({target, cb, name, sender, false});
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
  // Marking instead of erasing keeps the index in postNotification valid when a callback removes
  // observers.
  for (auto& o : _observers)
    if (o.target == target && o.name == name) o.removed = true;
  sweepRemoved();
}

int NotificationCenter::removeAllObservers(void* target) {
  int n = 0;
  for (auto& o : _observers)
    if (o.target == target && !o.removed) {
      o.removed = true;
      ++n;
    }
  sweepRemoved();
  return n;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
  // A counter, not a flag, because callbacks may post again; the sweep waits for the outermost
  // post.
  ++_posting;
  // Fixed up front, so observers added by callbacks wait for the next post.
  size_t count = _observers.size();
  for (size_t i = 0; i < count && i < _observers.size(); ++i) {
    // A copy, because a callback that adds an observer can make the vector reallocate while its
    // own std::function is running.
    Observer o = _observers[i];
    if (o.removed || o.name != name) continue;
    // A null sender accepts posts about any object; otherwise the pointers must be equal.
    if (o.sender && o.sender != object) continue;
    if (o.callback) o.callback(object);
  }
  --_posting;
  sweepRemoved();
}

}  // namespace engine
