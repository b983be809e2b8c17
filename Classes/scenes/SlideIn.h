#pragma once
// Items and plates of the cooking steps come in from one visible width off
// screen with a 0.5 s move and come to rest at a design point.
//
// A drag item's home (its origin, the target of DragNode::back) is its resting
// place from the moment it is placed, so a finger that catches it during the
// move and lets go sends it to where it was going, never to (0, 0). When the
// move ends the item stores its position once more and takes touches.

#include "engine/base/Math.h"

namespace engine {
class Node;
}

constexpr float kSlideInSeconds = 0.5f;

// Places `node` at the adapted design point `rest` + (offsetX, 0) and moves it
// by (-offsetX, 0) in 0.5 s. A DragNode gets `rest` as its origin at once and
// its touch at the end of the move (touch stays as it is until then).
void slideInTo(engine::Node* node, engine::Vec2 rest, float offsetX);
