#pragma once
// The common button bar of every game scene. Scenes call a show operation;
// it makes the buttons it needs on first use (each stays a child of the bar
// for the scene's life), tags them, pins them to a screen edge or a design
// point and gives some an entrance and an idle animation. A tap that ends on
// a button reaches buttonCallback with that button; its tag tells which.
//
//     bar->showNormalLayout(true);     // home button and the more-games button
//     bar->showNextLayout(true, true); // pulsing next button, top right
//     bar->buttonCallback = [](engine::ui::Button* b) { ... b->getTag() ... };

#include <functional>

#include "engine/scene/Node.h"

namespace engine {
class Label;
class Ref;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

class KVRMoreGameButton;

// The shared button tags.
enum GameUIButtonTag {
  kTagStart = 0,
  kTagRate = 5,
  kTagBack = 6,
  kTagNext = 7,
  kTagReset = 8,
  kTagPhoto = 10,
  kTagHome = 14,
  kTagEatAgain = 15,
  kTagEat = 16,
  kTagServe = 17,
  kTagMoreGames = 18,
  kTagPrivacy = 19,
  kTagCoinLabel = 21,
  kTagCoinFrame = 22,
};

class GameUILayoutLayer : public engine::Node {
 public:
  // Run when a bar button's touch ends on it; empty: taps are ignored.
  std::function<void(engine::ui::Button*)> buttonCallback;

  static GameUILayoutLayer* create();
  bool init() override;

  // Home button (top left) and the more-games button; the flag has no effect.
  void showNormalLayout(bool unused);
  // Start, rate and privacy-policy buttons; animated: they fade in and only
  // then take taps (rate after 1 s, start after 1.5 s; privacy at once).
  void showHomeUILayout(bool animated);
  void showNextLayout(bool animated, bool atTop);
  void showBackLayout(bool animated, bool atTop);
  void showResetLayout(bool animated, bool atTop);
  void showEatLayout(bool animated);
  void showSaleLayout(bool animated);
  // Animated: slides down from above the screen in 2 s, taking taps only then.
  void showEatAgainLayout(bool unused, bool animated);
  void showSaleAgainLayout(bool unused, bool animated);
  void showShareUILayout(bool unused);
  void showServeUILayout(bool unused);
  void showDecorateUILayout(bool unused);
  void showCointLayout(bool unused);
  void showMakeUILayout(bool animated);
  void updateCoint();
  // Makes the bar's more-games button once.
  void showKVRMore();

  // Hide and disable the button when it exists.
  void hideNext();
  void hideReset();
  void hideBack();
  // The bar's first child with the tag, whatever its kind (the coin frame is a
  // sprite), else null.
  engine::Node* getButton(int tag) const;
  bool eatAgainIsShow() const;

  KVRMoreGameButton* getMoreGamesButton() const { return moreGamesButton; }
  engine::Label* getCoinLabel() const { return coinLabel; }
  engine::Sprite* getCoinFrame() const { return coinFrame; }

 private:
  engine::ui::Button* _createButton(const char* image);
  void _onButtonCallback(engine::Ref* sender, int eventType);
  // Creates the button when needed; visible, enabled, tagged, actions
  // stopped, rotation 0.
  engine::ui::Button* _prepareButton(engine::ui::Button*& member, const char* image, int tag);
  // Creates the button when needed and tags it; nothing else is touched.
  engine::ui::Button* _ensureButton(engine::ui::Button*& member, const char* image, int tag);
  void _showHomeButtonAnimation(engine::ui::Button* button, float fadeTime, float delay);
  void _showEatEntrance(engine::ui::Button* button, float x, float y);
  void _showAgainLayout(engine::ui::Button*& member, const char* image, bool animated, float startAbove);
  static void _hide(engine::ui::Button* button);

  engine::ui::Button* startButton = nullptr;
  engine::ui::Button* rateButton = nullptr;
  engine::ui::Button* privacyButton = nullptr;
  engine::ui::Button* nextButton = nullptr;
  engine::ui::Button* backButton = nullptr;
  engine::ui::Button* resetButton = nullptr;
  engine::ui::Button* eatButton = nullptr;
  engine::ui::Button* serveButton = nullptr;
  KVRMoreGameButton* moreGamesButton = nullptr;
  engine::ui::Button* photoButton = nullptr;
  engine::ui::Button* homeButton = nullptr;
  engine::ui::Button* eatAgainButton = nullptr;
  engine::ui::Button* saleAgainButton = nullptr;
  engine::Label* coinLabel = nullptr;
  engine::Sprite* coinFrame = nullptr;
  float coinCount = 0;
};
