#pragma once
// The strip of decoration categories: one button per category record, in a
// scroll view, one selected at a time. A selection (a tap, or the owner's
// selectBtn) shows the button's highlight picture and reports the category
// through typeCallback. Filling the strip plays a scroll hint: it jumps to
// 80 % of its range and glides back to the start.
//
// Pictures, under iconPrefix: single-asset mode (the game's) uses the
// category's icon (IconImageName + ".png") and its highlight ("_h.png"); box
// mode a box picture with the icon on top.

#include <functional>
#include <string>
#include <vector>

#include "app/DecorateTypeConfigData.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/scene/Sprite.h"
#include "ui/ExpandScrollView.h"

class DecTypeScrollView : public engine::Layer {
 public:
  enum Direction { Vertical = 0, Horizontal = 1 };
  using TypeCallback = std::function<void(int index, DecorateTypeConfigData record, bool load)>;

  // The scroll hint: a jump to this share of the range, a pause, the glide back.
  static constexpr float kHintPercent = 80.0f;
  static constexpr float kHintJumpSeconds = 0.1f;
  static constexpr float kHintPauseSeconds = 0.3f;
  static constexpr float kHintBackSeconds = 2.0f;
  // More records than this get a 10-point lead before the first button.
  static constexpr size_t kLeadAfterCount = 4;
  static constexpr float kLead = 10.0f;
  // How far a selected button rises when selectedAnimate is on.
  static constexpr float kSelectedLift = 40.0f;

  static DecTypeScrollView* createWithSize(const engine::Size& size);

  virtual bool init(const engine::Size& size);

  // Replaces the buttons by one per record, clears the selection, plays the hint.
  void loadType(const std::vector<DecorateTypeConfigData>& records);
  // Selects button `index` when it is in view and reports it.
  void selectBtn(int index);
  void showSelectedAnimation();
  // Horizontal (1) lays the buttons out left to right, anything else top to bottom.
  void setDirection(int value) { direction = value == Horizontal ? Horizontal : Vertical; }
  void setSingleAsset(bool single) { singleAsset = single; }
  void setMargin(float value) { margin = value; }
  void setSelectedAnimate(bool animate) { selectedAnimate = animate; }
  // Drop the buttons in from above / lift them out at once.
  void showAll();
  void hideAll();
  void scrollToNext();
  void scrollToPre();
  int getPercent();

  // The touch handler of every category button.
  void _itemSelected(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  // For paging buttons of the owner's, named "up" and "down".
  void _onButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

  ExpandScrollView* getScrollView() const { return scrollView; }
  engine::ui::Button* getSelectedButton() const { return selectedButton; }
  engine::ui::Button* getButton(int index) const;
  const std::vector<DecorateTypeConfigData>& getTypes() const { return types; }

  TypeCallback typeCallback;
  std::string iconPrefix;
  std::string backgroundPath;

 private:
  std::string _normalPicture(const DecorateTypeConfigData& record) const;
  std::string _tapHighlight(const DecorateTypeConfigData& record) const;
  std::string _selectHighlight(const DecorateTypeConfigData& record) const;
  engine::ui::Button* _makeButton(const DecorateTypeConfigData& record);
  void _playScrollHint();

  engine::Sprite* background = nullptr;
  int percent = 0;
  engine::ui::Button* selectedButton = nullptr;
  std::vector<DecorateTypeConfigData> types;
  ExpandScrollView* scrollView = nullptr;
  Direction direction = Horizontal;
  bool singleAsset = true;
  float margin = 0;
  bool selectedAnimate = false;
};
