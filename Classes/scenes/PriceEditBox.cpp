/*
 * Builds an edit box in the engine's two-step way and, each time it enters a scene, schedules the
 * keyboard to open after a short delay.
 */
#include "scenes/PriceEditBox.h"

#include <new>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/ui/Scale9Sprite.h"

using namespace engine;

PriceEditBox* PriceEditBox::create(const Size& size, Scale9Sprite* normalBackground,
                                   Scale9Sprite* pressedBackground, Scale9Sprite* disabledBackground) {
  // A failed allocation gives null instead of throwing, and deleting null does nothing, so both
  // failures share one exit.
  auto* box = new (std::nothrow) PriceEditBox();
  if (box && box->initWithSizeAndBackgroundSprite(size, normalBackground, pressedBackground, disabledBackground)) {
    // Only an initialised box joins the autorelease pool.
    box->autorelease();
    return box;
  }
  delete box;
  return nullptr;
}

bool PriceEditBox::init() { return EditBox::init(); }

void PriceEditBox::onEnter() {
  EditBox::onEnter();
  // Text arrives through the view; without one there is no keyboard to open.
  if (!Director::getInstance()->getOpenGLView()) return;
  runAction(Sequence::create(DelayTime::create(kKeyboardDelay), CallFunc::create([this] { openKeyboard(); })));
}
