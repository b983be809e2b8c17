/*
 * Lays out menu items around the window centre and lets one finger choose among them. onTouchBegan
 * moves _state from WAITING to TRACKING_TOUCH and stores the touch id; while that lasts, moves
 * shift the selection through select, and the end activates the item under the finger. Each way
 * out of tracking, including onExit, must reset _selectedItem, _state and _trackedTouch together,
 * or later touches are refused.
 */
#include "engine/ui/Menu.h"

#include "engine/scene/Director.h"
#include "engine/scene/Events.h"

namespace engine {
namespace {

bool visibleInTree(const Node* node) {
  for (; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

}  // namespace

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
  auto* menu = new (std::nothrow) Menu();
  if (menu && menu->initWithArray(items)) {
    menu->autorelease();
    return menu;
  }
  delete menu;
  return nullptr;
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
  if (!Layer::init()) return false;
  _enabled = true;
  _state = State::WAITING;
  Size win = Director::getInstance()->getWinSize();
  setPosition(win.width / 2, win.height / 2);
  // Null entries are skipped without using up a z value, and later items lie in front of earlier
  // ones.
  int z = 0;
  for (MenuItem* item : items)
    if (item) addChild(item, z++);

  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
  listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
  listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
  listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void Menu::onExit() {
  if (_state == State::TRACKING_TOUCH) {
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = nullptr;
    _state = State::WAITING;
    _trackedTouch = -1;
  }
  Layer::onExit();
}

// --- Layout ----------------------------------------------------------------

void Menu::alignItemsVerticallyWithPadding(float padding) {
  // Starting at minus one padding makes n items count n - 1 gaps. Two items of height 40 with
  // padding 10 give 90, and their centres land at 25 and -25.
  float height = -padding;
  for (Node* child : _children) height += child->getContentSize().height * child->getScaleY() + padding;
  float y = height / 2;
  for (Node* child : _children) {
    float h = child->getContentSize().height * child->getScaleY();
    child->setPosition(0, y - h / 2);
    y -= h + padding;
  }
}

// Widths 100 and 60 with padding 20 give 180: the row starts at -90 and the centres land at -40
// and 60. Positions are centres, so the items need a middle anchor.
void Menu::alignItemsHorizontallyWithPadding(float padding) {
  float width = -padding;
  for (Node* child : _children) width += child->getContentSize().width * child->getScaleX() + padding;
  float x = -width / 2;
  for (Node* child : _children) {
    float w = child->getContentSize().width * child->getScaleX();
    child->setPosition(x + w / 2, 0);
    x += w + padding;
  }
}

// --- Touches ---------------------------------------------------------------

MenuItem* Menu::itemForTouch(Touch* touch) const {
  // Sorting puts the children in draw order, so the reverse walk meets the front item first;
  // without it an overlapped item could win.
  const_cast<Menu*>(this)->sortAllChildren();
  Vec2 p = touch->getLocation();
  for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    Vec2 local = item->convertToNodeSpace(p);
    if (Rect(Vec2::ZERO, item->getContentSize()).containsPoint(local)) return item;
  }
  return nullptr;
}

void Menu::select(MenuItem* item) {
  // Staying on the same item must not call selected again, which could restart its effect.
  if (item == _selectedItem.get()) return;
  if (_selectedItem) _selectedItem->unselected();
  _selectedItem = item;
  if (item) item->selected();
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
  if (_state != State::WAITING || !_enabled || !visibleInTree(this)) return false;
  MenuItem* item = itemForTouch(touch);
  if (!item) return false;
  _state = State::TRACKING_TOUCH;
  _trackedTouch = touch->getId();
  select(item);
  return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
  if (_state != State::TRACKING_TOUCH || touch->getId() != _trackedTouch) return;
  select(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch, Event*) {
  if (_state != State::TRACKING_TOUCH || touch->getId() != _trackedTouch) return;
  RefPtr<Menu> keep(this);
  // The end point counts even when no move reported it.
  select(itemForTouch(touch));
  RefPtr<MenuItem> item = _selectedItem;
  // Tracking ends before activate, because the callback may remove the menu, and onExit must then
  // find nothing left to undo.
  _selectedItem = nullptr;
  _state = State::WAITING;
  _trackedTouch = -1;
  if (!item) return;
  item->unselected();
  // An item that left the menu during the touch is not activated.
  if (item->getParent() == this) item->activate();
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
  if (_state != State::TRACKING_TOUCH || touch->getId() != _trackedTouch) return;
  if (_selectedItem) _selectedItem->unselected();
  _selectedItem = nullptr;
  _state = State::WAITING;
  _trackedTouch = -1;
}

}  // namespace engine
