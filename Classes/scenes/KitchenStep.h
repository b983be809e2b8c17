#pragma once
// What the Japanese cooking steps share beyond the cooking steps' set-up,
// slide-ins, drop boxes and finish (CookingStep.h): the stove and pan of the
// frying and simmering, placing in the centred design frame, a slide-in
// that waits and eases, the wobble of cooking food, the pour of a bottle into
// the pan and the shadow of an item sent home.

#include <functional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class AudioHelp;
class ContainerNode;
class DragNode;
class ExtensionScene;

namespace kitchen {

// The stove and the pan of the frying and simmering steps, and the middle of
// what lies in the pan (oil, sake), in the design frame.
const engine::Vec2 kStoveAt(320, 330);
const engine::Vec2 kPanAt(250, 350);
const engine::Vec2 kPanLiquidAt(320, 370);

AudioHelp* audio();

// At the design point (x, y) of the 640 x 960 frame, centred on the screen.
void placeAt(engine::Node* node, float x, float y);

// The item moves by `by` (after `delay`, eased back-out when asked) and then
// takes touches; its home is its resting place from this call on (slideHome).
void slideIn(DragNode* item, const engine::Vec2& by, float seconds, float delay = 0, bool backOut = false);

// Endless jiggle of size d: by (d, d) in 0.1 s and back in 0.1 s.
engine::RepeatForever* wobble(float d);

// Shows the whole of another picture on the sprite; a missing one leaves it.
void showPicture(engine::Sprite* sprite, const std::string& file);

// 12 k degrees for a k in 0..29: food put down never lies the same way twice.
float randomTurn();

// Home in 0.5 s at z-order 0, the shadow back on arrival. With `retouch` the
// item takes no touches on its way and takes them again at home.
void backHome(DragNode* item, bool retouch);

// The pouring attachment an item keeps in its user data; null without one.
ContainerNode* attachmentOf(DragNode* item);

// A bottle poured into the pan: the tipped bottle at `at` with its stream in
// front running frames `first`..`last` of `streamFrames` (0.2 s each, ten
// times), the pour sound, and the liquid at the design point `liquidAt`
// growing in from 0.3 s on. All pictures are of the scene's folder.
struct Pour {
  engine::Sprite* bottle = nullptr;
  engine::Sprite* stream = nullptr;
  engine::Sprite* liquid = nullptr;
};
struct PourPictures {
  std::string bottle, stream, streamFrames;
  int first = 1, last = 2;
  std::string liquid;
};
Pour startPour(ExtensionScene* scene, const engine::Vec2& at, const PourPictures& pictures,
               const engine::Vec2& liquidAt);
// The stream stops and the pour sound with it.
void endPour(const Pour& pour);

}  // namespace kitchen
