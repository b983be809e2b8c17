#pragma once
// What the category strip and the item list share about their scroll view:
// whether an entry is really in view (so a tap on an entry scrolled out of
// sight selects nothing), the scrolled percentage, and paging.

#include <initializer_list>

#include "engine/base/Math.h"
#include "engine/scene/Node.h"
#include "engine/ui/ScrollView.h"

namespace scroll_list {

// The view's bounding box with its origin in world space.
engine::Rect viewRectInWorld(const engine::ui::ScrollView* view);

// True when at least one of the entry's probe points (in the entry's own
// space) lies in the view; otherwise logs "touch no in scrollview".
bool anyProbeInView(const engine::ui::ScrollView* view, const engine::Node* entry,
                    std::initializer_list<engine::Vec2> probes);

// Horizontally, the right edge of the visible part as a share of the content
// width; vertically, how far from the bottom the view stands. 0 when there is
// nothing to scroll along the view's direction.
int percentOf(const engine::ui::ScrollView* view);

// Scrolls one view length on (forward) or back over 1 s with easing, within
// 0..100, and returns the percentage it scrolls to.
int page(engine::ui::ScrollView* view, bool forward);

// A paging button of the owner's, when this event is its release: it is then
// locked for half a second against double taps. Null for other events.
engine::ui::Widget* releasedPagingButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

}  // namespace scroll_list
