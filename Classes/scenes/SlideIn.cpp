/*
 * Places a node at its resting point, shifts it aside and moves it back, recording a drag item's
 * home both before and after the trip.
 */
#include "scenes/SlideIn.h"

#include "app/RWVisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "ui/DragNode.h"

using namespace engine;

void slideInTo(Node* node, Vec2 rest, float offsetX) {
  if (!node) return;
  RWVisibleRect::setPositionAdapted(node, rest.x, rest.y, kBorderNone, kBorderNone);
  // This must come before the shift below: the origin is taken from the current position, which is
  // still the resting place.
  if (auto* item = dynamic_cast<DragNode*>(node)) item->setOrgPositionDefault();
  node->setPosition(node->getPosition() + Vec2(offsetX, 0));
  node->runAction(Sequence::create(MoveBy::create(kSlideInSeconds, Vec2(-offsetX, 0)), CallFuncN::create([](Node* n) {
                                     if (auto* item = dynamic_cast<DragNode*>(n)) {
                                       item->setOrgPositionDefault();
                                       item->setTouchEnabled(true);
                                     }
                                   })));
}
