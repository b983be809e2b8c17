#pragma once
// One entry of the item list: the item's icon, with optional background,
// highlight and selection-frame pictures centred on the cell's origin, and
// an optional badge. A touch that begins on the icon and ends calls
// selectCallback; whether it was a tap or a swipe is for the list to judge.

#include <functional>
#include <string>

#include "engine/scene/Events.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

class ItemCell : public engine::Node {
 public:
  static ItemCell* create(const std::string& backgroundPath, const std::string& highlightPath,
                          const std::string& framePath, const std::string& iconPath, const std::string& badgePath,
                          int badgeTag);

  bool init(const std::string& backgroundPath, const std::string& highlightPath, const std::string& framePath,
            const std::string& iconPath, const std::string& badgePath, int badgeTag);

  // Selected: highlight and frame instead of the background.
  void setSelected(bool selected);

  engine::ui::Button* getIconButton() const { return iconButton; }
  engine::Sprite* getBackground() const { return background; }
  engine::Sprite* getHighlight() const { return highlight; }
  engine::Sprite* getSelectionFrame() const { return selectionFrame; }

  // Passed to the list's itemCallback; 0 for every cell of this game.
  int kind = 0;
  // Index into the owning list's records.
  int recordIndex = 0;
  std::function<void(ItemCell*)> selectCallback;
  engine::Sprite* badge = nullptr;

 private:
  bool _onTouchBegan(engine::Touch* touch, engine::Event* event);
  void _onTouchEnded(engine::Touch* touch, engine::Event* event);

  engine::Sprite* background = nullptr;
  engine::Sprite* highlight = nullptr;
  engine::Sprite* selectionFrame = nullptr;
  engine::ui::Button* iconButton = nullptr;
  std::string backgroundPath;
  std::string highlightPath;
  std::string framePath;
};
