#pragma once
// What the regular cooking steps share beyond the timed cooking: their
// set-up (background and hint layer), the slide-in of items and plates, and
// the way a step ends by itself.

#include <functional>
#include <string>

#include "engine/base/Math.h"

#include "engine/scene/Sprite.h"

class DragNode;
class ExtensionScene;

namespace engine {
class FiniteTimeAction;
}

constexpr float kSlideInSeconds = 0.5f;
constexpr float kStepFinishSeconds = 2.0f;

// The background picture (a full path) in the middle of the visible area on
// the background layer, and a new hint layer in `guideLayer` on the
// interface layer at z-order 10.
void setUpCookingStep(ExtensionScene* scene, const std::string& background);

// Items and plates come in from one visible width off screen with a 0.5 s
// move and come to rest at a design point. Places `node` at the adapted
// design point `rest` + (offsetX, 0) and moves it by (-offsetX, 0), as
// slideHome does.
void slideInTo(engine::Node* node, engine::Vec2 rest, float offsetX);

// Runs `move`, which takes the node by `by`. A drag item's home (its origin,
// the target of DragNode::back) is where the move ends, from this call on
// and whatever a touch does meanwhile: a finger that catches it during the
// move, let go before or after the move's end, sends it to where it was
// going, never to (0, 0) nor to where the finger was. When the move ends the
// item takes touches.
void slideHome(engine::Node* node, engine::Vec2 by, engine::FiniteTimeAction* move);

// A sprite of the picture; an empty one (drawn as nothing) when it is missing.
engine::Sprite* spriteOf(const std::string& file);

// The drop tests: a node's bounding box with its origin taken to the world
// through its parent, and a drag item's picture box with its origin taken to
// the world through the item.
engine::Rect worldBoundingBox(const engine::Node* node);
engine::Rect worldPictureBox(const DragNode* item);

// "done.mp3", a praise voice, confetti ("particle/finish.plist") in the
// middle of the interface layer; `next` runs on the scene 2 s later (it
// replaces the scene).
void finishCookingStep(ExtensionScene* scene, std::function<void()> next);
