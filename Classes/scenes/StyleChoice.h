#pragma once
// The framed choice between the two snack styles, shared by the home scene and
// the choice shown after each finished snack: a dimming mask, a frame that
// spins and grows in, two style buttons, a check mark on the chosen one, the
// frame shrinking away and the truck driving off before the first step of the
// chosen line replaces the scene.
//
//     StyleChoice choice = StyleChoice::make(scene, cart);  // hidden, buttons listening
//     ...
//     choice.open(true);  // at the moment the chooser should appear

#include <memory>

namespace engine {
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

class ExtensionScene;
class HomeCart;

class StyleChoice {
 public:
  // Mask and frame on the scene's interface layer, the buttons in the frame
  // (tags 0 regular, 1 Japanese), all hidden; the buttons' tap handler is set.
  static StyleChoice make(ExtensionScene* scene, HomeCart* cart);

  // Shows mask and frame; the frame spins and grows, the buttons appear 1 s
  // later and grow. touchAfterGrowth: the buttons are (re-)enabled when their
  // growth ends, unless a style has been chosen by then.
  void open(bool touchAfterGrowth) const;

  // The style picked by the first tap; -1 before.
  int chosenStyle() const { return *chosen; }

  engine::Sprite* mask = nullptr;
  engine::Sprite* frame = nullptr;
  engine::ui::Button* regularButton = nullptr;
  engine::ui::Button* japaneseButton = nullptr;

 private:
  void _choose(engine::ui::Button* tapped) const;

  ExtensionScene* scene = nullptr;
  HomeCart* cart = nullptr;
  // Shared with the buttons' handler and the actions; once set, the buttons
  // stay locked whatever runs later.
  std::shared_ptr<int> chosen = std::make_shared<int>(-1);
};
