/*
 * Builds a scrolling row or column of picture buttons from a list of records and tracks one
 * selected button. Loading tags each button with its record's index, and selection, repainting and
 * showing all go back from tag to record through it. A tap and a selection made by code both end
 * in the owner's callback, but they differ in checks, highlight and movement. The layout fields
 * are read while loading, so they must be set between creation and loadType. Paging and visibility
 * tests are left to the scroll_list helpers.
 */
#include "scenes/DecTypeScrollView.h"

#include "app/GameDefines.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ActionsEase.h"
#include "scenes/ScrollListHelp.h"

using namespace engine;

namespace {
const char* const kBoxNormal = "box_1_1.png";
const char* const kBoxTapHighlight = "box_1_2.png";
const char* const kBoxSelectHighlight = "dec_icon_h.png";
const char* const kIconChild = "content";
const char* const kDecorationChild = "decoration";
// Space under the lowest button of a vertical list; it enters both the button positions and the
// inner height, which must agree.
constexpr float kVerticalLead = 20.0f;
constexpr float kLiftSeconds = 0.5f;
constexpr float kDropSeconds = 3.0f;
}  // namespace

DecTypeScrollView* DecTypeScrollView::createWithSize(const Size& size) {
  return createObject<DecTypeScrollView>(size);
}

// Resets direction, callback and selectedAnimate, so values given to them before this call are
// lost.
bool DecTypeScrollView::init(const Size& size) {
  if (!Layer::init()) return false;
  direction = Horizontal;
  typeCallback = nullptr;
  selectedAnimate = false;
  percent = 0;
  scrollView = ExpandScrollView::create();
  if (!scrollView) return false;
  scrollView->setPosition(Vec2::ZERO);
  scrollView->setContentSize(size);
  scrollView->setDirection(ui::ScrollView::Direction::HORIZONTAL);
  scrollView->setScrollBarEnabled(false);
  addChild(scrollView);
  setContentSize(size);
  return true;
}

// --- Pictures ---------------------------------------------------------

std::string DecTypeScrollView::_normalPicture(const DecorateTypeConfigData& record) const {
  // With singleAsset the record has its own complete picture: prefix "a/" and icon name "x" give
  // "a/x.png". Otherwise all records share one box and the icon is laid over it.
  return iconPrefix + (singleAsset ? record.decIconName + ".png" : kBoxNormal);
}

std::string DecTypeScrollView::_tapHighlight(const DecorateTypeConfigData& record) const {
  return iconPrefix + (singleAsset ? record.decIconName + "_h.png" : kBoxTapHighlight);
}

// Differs from the tap highlight only in box mode; with singleAsset both give the same "_h"
// picture.
std::string DecTypeScrollView::_selectHighlight(const DecorateTypeConfigData& record) const {
  return iconPrefix + (singleAsset ? record.decIconName + "_h.png" : kBoxSelectHighlight);
}

ui::Button* DecTypeScrollView::_makeButton(const DecorateTypeConfigData& record) {
  const std::string normal = _normalPicture(record);
  // The same picture serves as normal and pressed state, so the look changes only once a selection
  // swaps the normal texture.
  ui::Button* button = ui::Button::create(normal, normal);
  if (!singleAsset) {
    // The icon is a child of the button, so later texture swaps change the box and leave the icon
    // in place. A picture that fails to load just leaves the box bare.
    if (Sprite* icon = Sprite::create(iconPrefix + record.decIconName + ".png")) {
      const Size box = button->getContentSize();
      icon->setPosition(box.width / 2, box.height / 2);
      icon->setName(kIconChild);
      button->addChild(icon);
    }
  }
  return button;
}

ui::Button* DecTypeScrollView::getButton(int index) const {
  return dynamic_cast<ui::Button*>(scrollView->getChildByTag(index));
}

// --- Filling ----------------------------------------------------------

void DecTypeScrollView::loadType(const std::vector<DecorateTypeConfigData>& records) {
  types = records;
  scrollView->removeAllChildren();
  // The old buttons are gone with removeAllChildren, so the pointer must be dropped before a later
  // tap tries to repaint one.
  selectedButton = nullptr;
  const size_t count = types.size();
  Vec2 corner(count > kLeadAfterCount ? kLead : 0, 0);
  // The background hangs on this layer, not in the scroll view, so it survives a reload and is
  // made only once. The empty sprite stands in for a picture that fails to load, because the
  // positioning below needs a sprite.
  if (!background) {
    background = backgroundPath.empty() ? Sprite::create() : Sprite::create(backgroundPath);
    if (!background) background = Sprite::create();
    addChild(background, -1);
  }
  const Size strip = getContentSize();
  Size last;
  for (size_t i = 0; i < count; ++i) {
    ui::Button* button = _makeButton(types[i]);
    scrollView->addChild(button);
    last = button->getContentSize();
    if (direction == Horizontal) {
      // corner.x is the right edge of the button before. Without a lead, width 100 and margin 10
      // give centres at 60 and 170.
      button->setPosition(Vec2(corner.x + margin + last.width / 2, strip.height / 2));
    } else {
      // Record 0 goes on top, so the offset counts the buttons below it. With three buttons of
      // height 100 and margin 10, the centres are 290, 180 and 70, inside an inner height of 350.
      const float fromBottom = (last.height + margin) * static_cast<float>(count - i - 1);
      button->setPosition(Vec2(strip.width / 2, last.height / 2 + kVerticalLead + fromBottom));
    }
    button->setTag(static_cast<int>(i));
    button->addTouchEventListener(
        [this](Ref* sender, ui::Widget::TouchEventType type) { _itemSelected(sender, type); });
    const Rect box = button->getBoundingBox();
    corner = Vec2(box.getMaxX(), box.getMinY());
  }

  const Size view = scrollView->getContentSize();
  const float n = static_cast<float>(count);
  if (direction == Horizontal) {
    scrollView->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    scrollView->setInnerContainerSize(count < kLeadAfterCount
                                          ? view
                                          : Size(last.width / 2 + (last.width + margin) * n, last.height));
    background->setPosition(view.width / 2, background->getContentSize().height / 2);
  } else {
    scrollView->setDirection(ui::ScrollView::Direction::VERTICAL);
    scrollView->setInnerContainerSize(count < kLeadAfterCount + 1
                                          ? view
                                          : Size(last.width, (last.height + margin) * n + kVerticalLead));
    background->setPosition(background->getContentSize().width / 2, view.height / 2);
  }
  _playScrollHint();
}

// Jumps part of the way along without easing, pauses, then glides back to the start, showing that
// the list scrolls.
void DecTypeScrollView::_playScrollHint() {
  const bool across = direction == Horizontal;
  if (across) {
    scrollView->scrollToPercentHorizontal(kHintPercent, kHintJumpSeconds, false);
  } else {
    scrollView->scrollToPercentVertical(kHintPercent, kHintJumpSeconds, false);
  }
  // The direction is captured, so the way back uses the same axis as the jump.
  runAction(Sequence::create(DelayTime::create(kHintPauseSeconds), CallFunc::create([this, across] {
                               if (across) {
                                 scrollView->scrollToLeft(kHintBackSeconds, true);
                               } else {
                                 scrollView->scrollToTop(kHintBackSeconds, true);
                               }
                             })));
}

// --- Selection --------------------------------------------------------

void DecTypeScrollView::selectBtn(int index) {
  ui::Button* button = getButton(index);
  if (!button || index >= static_cast<int>(types.size())) return;
  const Size size = button->getContentSize();
  const bool inView =
      direction == Horizontal
          ? scroll_list::anyProbeInView(scrollView, button,
                                        {Vec2(-0.3f * size.width, 0.5f * size.height),
                                         Vec2(0.3f * size.width, 0.5f * size.height)})
          : scroll_list::anyProbeInView(scrollView, button,
                                        {Vec2(0.5f * size.width, 0.3f * size.height),
                                         Vec2(0.5f * size.width, -0.3f * size.height)});
  if (!inView) return;
  if (selectedButton) selectedButton->stopAllActions();
  selectedButton = button;
  // Record and callback are both copied, since the callback may load a new list or replace
  // typeCallback while it runs.
  const DecorateTypeConfigData record = types[static_cast<size_t>(index)];
  button->loadTextureNormal(_selectHighlight(record));
  if (auto callback = typeCallback) callback(index, record, true);
}

void DecTypeScrollView::_itemSelected(Ref* sender, ui::Widget::TouchEventType type) {
  if (type != ui::Widget::TouchEventType::ENDED) return;
  auto* button = dynamic_cast<ui::Button*>(sender);
  // Tapping the selected button again is ignored, so it is neither lifted twice nor reported
  // twice.
  if (!button || button == selectedButton) return;
  const int index = button->getTag();
  if (index < 0 || index >= static_cast<int>(types.size())) return;
  const DecorateTypeConfigData record = types[static_cast<size_t>(index)];
  ui::Button* previous = selectedButton;
  if (previous) {
    // The old button's tag still indexes types, because loadType clears selectedButton whenever it
    // replaces the list.
    previous->loadTextureNormal(_normalPicture(types[static_cast<size_t>(previous->getTag())]));
    previous->removeChildByName(kDecorationChild);
  }
  button->loadTextureNormal(_tapHighlight(record));
  if (selectedAnimate) {
    // Both moves are relative: the old button sinks by exactly what the new one rises.
    if (previous) previous->runAction(MoveBy::create(kLiftSeconds, Vec2(0, -kSelectedLift)));
    button->runAction(MoveBy::create(kLiftSeconds, Vec2(0, kSelectedLift)));
  }
  selectedButton = button;
  if (auto callback = typeCallback) callback(index, record, true);
}

// Gives a button chosen through selectBtn the lift that a tap includes. The move is relative, so
// each call raises the button further; call it once per selection.
void DecTypeScrollView::showSelectedAnimation() {
  if (!selectedAnimate || !selectedButton) return;
  selectedButton->runAction(MoveBy::create(kLiftSeconds, Vec2(0, kSelectedLift)));
}

// --- Showing, hiding and paging -----------------------------------------

void DecTypeScrollView::showAll() {
  for (size_t i = 0; i < types.size(); ++i) {
    ui::Button* button = getButton(static_cast<int>(i));
    if (!button) continue;
    button->setEnabled(false);
    button->runAction(Sequence::create(EaseBounceOut::create(MoveBy::create(kDropSeconds, Vec2(0, -2 * visibleSize.height))),
                                       CallFunc::create([button] { button->setEnabled(true); })));
  }
}

void DecTypeScrollView::hideAll() {
  for (size_t i = 0; i < types.size(); ++i) {
    if (ui::Button* button = getButton(static_cast<int>(i))) {
      // Moves at once, without an action. At a visible height of 640, a button at y 60 waits at
      // 1340 until showAll brings it back to 60.
      button->setPosition(button->getPosition() + Vec2(0, 2 * visibleSize.height));
    }
  }
}

// Measures afresh, since dragging moves the list without updating percent.
int DecTypeScrollView::getPercent() {
  percent = scroll_list::percentOf(scrollView);
  return percent;
}

void DecTypeScrollView::scrollToNext() { percent = scroll_list::page(scrollView, true); }

void DecTypeScrollView::scrollToPre() { percent = scroll_list::page(scrollView, false); }

void DecTypeScrollView::_onButtonCallback(Ref* sender, ui::Widget::TouchEventType type) {
  ui::Widget* widget = scroll_list::releasedPagingButton(sender, type);
  if (!widget) return;
  // The names decide the way in both layouts: "up" pages back and "down" pages forward, in a
  // horizontal list too.
  if (widget->getName() == "up") scrollToPre();
  if (widget->getName() == "down") scrollToNext();
}
