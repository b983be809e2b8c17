/*
 * Turns touches into control events and draws a button that follows its state. A claimed touch
 * sets _pushed and the highlight; moves and the release then go through
 * sendActionsForControlEvents, which calls the handlers stored per event bit in _targets. State
 * changes end in needsLayout, where the button picks title, colour and size from getState, so the
 * state flags must be written before it runs. The button also plays a short zoom when its
 * highlight changes.
 */
#include "engine/ui/ControlButton.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/scene/Events.h"
#include "engine/scene/Label.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine {
namespace {

constexpr int kZoomActionTag = 0x3e1b;
constexpr float kZoomDuration = 0.05f;

bool visibleInTree(const Node* node) {
  for (; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

}  // namespace

// --- Control ---------------------------------------------------------------

Control* Control::create() { return createObject<Control>(); }

bool Control::init() {
  if (!Node::init()) return false;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
  listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
  listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
  listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void Control::addTargetWithActionForControlEvents(const Handler& handler, EventType events) {
  addTargetWithActionForControlEvents(nullptr, handler, events);
}

// events is a bit mask, and the handler is filed once under each set bit: a mask of binary 101
// puts it in the lists for 1 and 4. Duplicates are kept, so a handler added twice is called twice
// per event.
void Control::addTargetWithActionForControlEvents(void* target, const Handler& handler, EventType events) {
  if (!handler) return;
  for (unsigned bit = 1; bit != 0 && bit <= static_cast<unsigned>(EventType::VALUE_CHANGED); bit <<= 1)
    if (static_cast<unsigned>(events) & bit) _targets[bit].push_back({target, handler});
}

// Matches by owner alone, so one call drops all handlers of that target for the given events, and
// a null target drops those added without one.
void Control::removeTargetWithActionForControlEvents(void* target, EventType events) {
  for (auto& [bit, list] : _targets) {
    if (!(static_cast<unsigned>(events) & bit)) continue;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Target& t) { return t.owner == target; }),
               list.end());
  }
}

void Control::sendActionsForControlEvents(EventType events) {
  // A handler may remove the control or change its handlers.
  RefPtr<Control> keep(this);
  for (unsigned bit = 1; bit <= static_cast<unsigned>(EventType::VALUE_CHANGED); bit <<= 1) {
    if (!(static_cast<unsigned>(events) & bit)) continue;
    auto it = _targets.find(bit);
    if (it == _targets.end()) continue;
    // The handlers run from a copy because one of them may add or remove entries in _targets. A
    // handler removed during this loop is still called this time, and an added one waits for the
    // next send.
    std::vector<Target> handlers = it->second;
    for (const Target& t : handlers) t.handler(this, static_cast<EventType>(bit));
  }
}

void Control::setEnabled(bool enabled) {
  _enabled = enabled;
  needsLayout();
}

void Control::setSelected(bool selected) {
  _selected = selected;
  needsLayout();
}

void Control::setHighlighted(bool highlighted) {
  _highlighted = highlighted;
  needsLayout();
}

// The order is the priority: a disabled control reports DISABLED even while highlighted, and a
// highlight hides the selection.
Control::State Control::getState() const {
  if (!_enabled) return State::DISABLED;
  if (_highlighted) return State::HIGH_LIGHTED;
  if (_selected) return State::SELECTED;
  return State::NORMAL;
}

bool Control::isTouchInside(Touch* touch) const {
  Vec2 local = convertToNodeSpace(touch->getLocation());
  return Rect(Vec2::ZERO, _contentSize).containsPoint(local);
}

bool Control::canTakeTouch() const { return _enabled && visibleInTree(this); }

bool Control::onTouchBegan(Touch* touch, Event*) {
  // _pushed makes the control follow one touch at a time: a second finger is refused until it is
  // cleared again.
  if (_pushed || !canTakeTouch() || !isTouchInside(touch)) return false;
  _pushed = true;
  setHighlighted(true);
  sendActionsForControlEvents(EventType::TOUCH_DOWN);
  return true;
}

void Control::onTouchMoved(Touch* touch, Event*) {
  if (!_pushed) return;
  if (!_enabled) {
    // Disabled under the finger: the touch is over for this control.
    _pushed = false;
    if (_highlighted) setHighlighted(false);
    return;
  }
  bool inside = isTouchInside(touch);
  // _highlighted doubles as the memory of whether the finger was last inside, so enter and exit
  // are sent when the edge is crossed, ahead of the inside or outside event.
  if (inside && !_highlighted) {
    setHighlighted(true);
    sendActionsForControlEvents(EventType::DRAG_ENTER);
  } else if (!inside && _highlighted) {
    setHighlighted(false);
    sendActionsForControlEvents(EventType::DRAG_EXIT);
  }
  sendActionsForControlEvents(inside ? EventType::DRAG_INSIDE : EventType::DRAG_OUTSIDE);
}

void Control::onTouchEnded(Touch* touch, Event*) {
  if (!_pushed) return;
  // The press is closed before the handlers run, so they see the control without its highlight.
  _pushed = false;
  if (_highlighted) setHighlighted(false);
  if (!_enabled) return;
  sendActionsForControlEvents(isTouchInside(touch) ? EventType::TOUCH_UP_INSIDE : EventType::TOUCH_UP_OUTSIDE);
}

void Control::onTouchCancelled(Touch*, Event*) {
  if (!_pushed) return;
  _pushed = false;
  if (_highlighted) setHighlighted(false);
  sendActionsForControlEvents(EventType::TOUCH_CANCEL);
}

// --- ControlButton ---------------------------------------------------------

ControlButton* ControlButton::create() { return createObject<ControlButton>(); }

ControlButton* ControlButton::create(Label* title, Scale9Sprite* background) {
  auto* button = new (std::nothrow) ControlButton();
  if (button && button->initWithLabelAndBackgroundSprite(title, background)) {
    button->autorelease();
    return button;
  }
  delete button;
  return nullptr;
}

ControlButton* ControlButton::create(Scale9Sprite* background) { return create(nullptr, background); }

bool ControlButton::init() { return initWithLabelAndBackgroundSprite(nullptr, nullptr); }

bool ControlButton::initWithLabelAndBackgroundSprite(Label* title, Scale9Sprite* background) {
  // Naming the base class skips ControlButton::init, which calls this method and would recurse.
  if (!Control::init()) return false;
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  _titleLabel = title;
  _background = background;
  if (_background) {
    addChild(_background, -1);
    _background->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  }
  if (_titleLabel) {
    addChild(_titleLabel, 1);
    _titleLabel->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // needsLayout rewrites the label from _titles and _titleColors, so the label's own text and
    // colour are saved here as the NORMAL entries; otherwise the first layout would blank the
    // title.
    _titles[State::NORMAL] = _titleLabel->getString();
    _titleColors[State::NORMAL] = Color3B(_titleLabel->getTextColor());
  }
  needsLayout();
  return true;
}

void ControlButton::setPreferredSize(const Size& size) {
  _preferredSize = size;
  needsLayout();
}

void ControlButton::setMargins(float horizontal, float vertical) {
  _marginH = horizontal;
  _marginV = vertical;
  needsLayout();
}

void ControlButton::setTitleForState(const std::string& title, State state) {
  _titles[state] = title;
  needsLayout();
}

// Falls back from the asked state to NORMAL and then to an empty string, so a button can do with
// just its NORMAL title.
std::string ControlButton::getTitleForState(State state) const {
  auto it = _titles.find(state);
  if (it != _titles.end()) return it->second;
  it = _titles.find(State::NORMAL);
  return it != _titles.end() ? it->second : std::string();
}

void ControlButton::setTitleColorForState(const Color3B& color, State state) {
  _titleColors[state] = color;
  needsLayout();
}

Color3B ControlButton::getTitleColorForState(State state) const {
  auto it = _titleColors.find(state);
  if (it != _titleColors.end()) return it->second;
  it = _titleColors.find(State::NORMAL);
  return it != _titleColors.end() ? it->second : Color3B::WHITE;
}

void ControlButton::setHighlighted(bool highlighted) {
  // Compared before the base call, which overwrites _highlighted.
  bool changed = highlighted != _highlighted;
  Control::setHighlighted(highlighted);
  if (!changed || !_zoomOnTouchDown) return;
  // A zoom still running means the present scale is an in-between value, so _scaleBeforeZoom is
  // kept. With a resting scale of 1, a press that comes while the button shrinks through 1.05
  // still returns to 1 later.
  if (Action* running = getActionByTag(kZoomActionTag))
    stopAction(running);
  else if (highlighted)
    _scaleBeforeZoom = getScale();
  Action* zoom = ScaleTo::create(kZoomDuration, highlighted ? _scaleBeforeZoom * kZoomOnTouchDown : _scaleBeforeZoom);
  zoom->setTag(kZoomActionTag);
  runAction(zoom);
}

void ControlButton::needsLayout() {
  State state = getState();
  Size titleSize;
  if (_titleLabel) {
    _titleLabel->setString(getTitleForState(state));
    Color3B c = getTitleColorForState(state);
    // Title colours have no alpha, so the label's own alpha is carried over.
    _titleLabel->setTextColor(Color4B(c, _titleLabel->getTextColor().a));
    // An empty title counts as no size, which lets the button take its picture's size without
    // margins.
    if (!_titleLabel->getString().empty()) titleSize = _titleLabel->getContentSize();
  }
  Size size;
  // The original size is used because the background is stretched below; measuring the stretched
  // sprite would keep the button from shrinking again.
  Size picture = _background ? _background->getOriginalSize() : Size::ZERO;
  if (_preferredSize.width > 0 && _preferredSize.height > 0) {
    size = _preferredSize;
  } else if (titleSize.width > 0 || titleSize.height > 0) {
    // A title of 80 x 20 with margins 10 and 5 over a 60 x 40 picture gives max(100, 60) by
    // max(30, 40), so 100 x 40.
    size = Size(std::max(titleSize.width + 2 * _marginH, picture.width),
                std::max(titleSize.height + 2 * _marginV, picture.height));
  } else {
    size = picture;
  }
  setContentSize(size);
  Vec2 centre(size.width / 2, size.height / 2);
  if (_background) {
    _background->setPreferredSize(size);
    _background->setPosition(centre);
  }
  if (_titleLabel) _titleLabel->setPosition(centre);
}

}  // namespace engine
