#pragma once
// The world rectangle a picture covers on its owner node, for the touch tests
// of pieces that have no engine button: the owner's content rectangle placed
// about the picture's anchor, carried through the owner's transform into its
// parent, and from there moved into world space (its size as in the parent).

#include "engine/base/Math.h"

namespace engine {
class Node;
}

class HitArea {
 public:
  // size: the area's size; anchorInPoints: the picture's anchor in points
  // (the area starts at minus it, so a centred picture is covered).
  static engine::Rect worldRect(const engine::Node* owner, const engine::Size& size,
                                const engine::Vec2& anchorInPoints);
  static bool contains(const engine::Node* owner, const engine::Size& size, const engine::Vec2& anchorInPoints,
                       const engine::Vec2& worldPoint);
};
