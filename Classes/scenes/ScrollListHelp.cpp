/*
 * Answers questions about a scroll view from its current geometry and scrolls it by a step worked
 * out from the same sizes. Probe points are compared with the view's rectangle in world space,
 * while percentages come from the position of the inner container. Nothing is kept between calls,
 * so each result reflects the view as it stands. The paging button check works on the button alone
 * and leaves the scrolling to its caller.
 */
#include "scenes/ScrollListHelp.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

using namespace engine;

namespace scroll_list {

namespace {
constexpr float kPageSeconds = 1.0f;
constexpr float kPagingButtonPause = 0.5f;

bool horizontal(const ui::ScrollView* view) { return view->getDirection() == ui::ScrollView::Direction::HORIZONTAL; }
}  // namespace

Rect viewRectInWorld(const ui::ScrollView* view) {
  Rect box = view->getBoundingBox();
  if (const Node* parent = view->getParent()) box.origin = parent->convertToWorldSpace(box.origin);
  return box;
}

bool anyProbeInView(const ui::ScrollView* view, const Node* entry, std::initializer_list<Vec2> probes) {
  const Rect inView = viewRectInWorld(view);
  for (const Vec2& probe : probes) {
    if (inView.containsPoint(entry->convertToWorldSpace(probe))) return true;
  }
  log("touch no in scrollview");
  return false;
}

int percentOf(const ui::ScrollView* view) {
  const Size viewSize = view->getContentSize();
  const Size inner = view->getInnerContainerSize();
  const Vec2 at = view->getInnerContainerPosition();
  if (horizontal(view)) {
    if (inner.width <= viewSize.width) return 0;
    return static_cast<int>((viewSize.width - at.x) * 100 / inner.width);
  }
  if (inner.height <= viewSize.height) return 0;
  // Container y runs from viewSize.height - inner.height, which gives 0, up to 0, which gives 100.
  // With a view of 400 and content of 1000, y = -600 gives 0 and y = -150 gives 75.
  return static_cast<int>(100 - (-at.y * 100) / (inner.height - viewSize.height));
}

int page(ui::ScrollView* view, bool forward) {
  const Size viewSize = view->getContentSize();
  const Size inner = view->getInnerContainerSize();
  const float sign = forward ? 1.0f : -1.0f;
  int target = 0;
  if (horizontal(view)) {
    // The view's own horizontal percentage, one view width at a time.
    const float range = inner.width - viewSize.width;
    if (range <= 0) return 0;
    // Here 100 percent stands for the scrollable range, not the content width: a view of 400 over
    // 1000 has a range of 600 and a step of 66.7, so paging on from 0 targets 66, then 100 after
    // clamping.
    const float step = viewSize.width * 100 / range;
    target = static_cast<int>(view->getScrolledPercentHorizontal() + sign * step);
    target = std::min(100, std::max(0, target));
    view->scrollToPercentHorizontal(static_cast<float>(target), kPageSeconds, true);
    return target;
  }
  if (inner.height <= 0) return 0;
  target = static_cast<int>(static_cast<float>(percentOf(view)) + sign * viewSize.height * 100 / inner.height);
  target = std::min(100, std::max(0, target));
  view->scrollToPercentVertical(static_cast<float>(target), kPageSeconds, true);
  return target;
}

ui::Widget* releasedPagingButton(Ref* sender, ui::Widget::TouchEventType type) {
  if (type != ui::Widget::TouchEventType::ENDED) return nullptr;
  auto* widget = dynamic_cast<ui::Widget*>(sender);
  if (!widget) return nullptr;
  widget->setEnabled(false);
  // The delay runs on the very widget that the callback captures.
  widget->runAction(Sequence::create(DelayTime::create(kPagingButtonPause),
                                     CallFunc::create([widget] { widget->setEnabled(true); })));
  return widget;
}

}  // namespace scroll_list
