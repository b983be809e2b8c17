#pragma once
// The seller's price field: an edit box that opens the keyboard (on a
// desktop, typed text) by itself shortly after it enters the scene.

#include <string>

#include "engine/ui/EditBox.h"

namespace engine {
class Scale9Sprite;
}

class PriceEditBox : public engine::ui::EditBox {
 public:
  static constexpr float kKeyboardDelay = 0.3f;

  // Null when the box cannot be made.
  static PriceEditBox* create(const engine::Size& size, engine::Scale9Sprite* normalBackground,
                              engine::Scale9Sprite* pressedBackground = nullptr,
                              engine::Scale9Sprite* disabledBackground = nullptr);
  bool init() override;
  void onEnter() override;
};
