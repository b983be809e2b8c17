/*
 * Places a picture's rectangle in world space and tests points against it, computing it afresh on
 * each call so that a moved owner needs no update.
 */
#include "ui/HitArea.h"

#include "engine/scene/Node.h"

using namespace engine;

Rect HitArea::worldRect(const Node* owner, const Size& size, const Vec2& anchorInPoints) {
  Rect local(-anchorInPoints.x, -anchorInPoints.y, size.width, size.height);
  Rect inParent = owner->getNodeToParentAffineTransform().apply(local);
  // Without a parent, the owner's parent space already counts as world space.
  if (Node* parent = owner->getParent()) inParent.origin = parent->convertToWorldSpace(inParent.origin);
  return inParent;
}

bool HitArea::contains(const Node* owner, const Size& size, const Vec2& anchorInPoints, const Vec2& worldPoint) {
  return worldRect(owner, size, anchorInPoints).containsPoint(worldPoint);
}
