#pragma once
// A modal popup offering two picture buttons (the two blenders); the first
// accepted tap wins and its index (0 or 1) goes to chooseCallback, 0.8 s
// later, after which the popup removes itself. While it is up it dims the
// screen and swallows every touch, so nothing beneath it reacts.
//
//     auto* popup = ChooseLayer::create();
//     popup->chooseCallback = [](int index) { ... };
//     scene->addChild(popup, 9999);
//     popup->showChooseBlender();

#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Events.h"
#include "engine/scene/Scene.h"

class ChooserItem;

class ChooseLayer : public engine::Layer {
 public:
  static constexpr int kItemCount = 2;
  static constexpr float kItemScale = 1.2f;
  // Resting places in design points; each item enters from one visible width
  // to the right.
  static constexpr float kFirstItemX = 200, kItemSpacingX = 240, kItemY = 480;
  static constexpr float kFirstEntryDelay = 0.5f, kEntryDelayStep = 0.3f, kEntryTime = 1.0f;
  static constexpr float kChoiceDelay = 0.8f;

  static ChooseLayer* create();

  ChooseLayer() = default;
  ~ChooseLayer() override;
  bool init() override;

  void showChooseBlender();
  bool isChosen() const { return chosen; }

  std::function<void(int)> chooseCallback;

 private:
  void _onItemCallback(ChooserItem* item);

  bool chosen = false;
  engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
