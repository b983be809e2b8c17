#pragma once
// A picture that reports a tap on itself: the touch must begin and end on
// the picture. It claims touches only while its touch is enabled, and never
// swallows them, so a modal owner behind it still sees every touch.

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Events.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class ChooserItem : public engine::Node {
 public:
  static ChooserItem* create();

  ChooserItem() = default;
  ~ChooserItem() override;
  bool init() override;

  // An empty name, or a picture that cannot be loaded, leaves the item without
  // a picture: it then never claims a touch.
  void initWithName(const std::string& fileName);
  void setItemTouchEnable(bool enabled) { itemTouchEnabled = enabled; }
  bool isItemTouchEnabled() const { return itemTouchEnabled; }
  engine::Sprite* getPicture() const { return picture; }

  bool onTouchBegan(engine::Touch* touch, engine::Event* event);
  void onTouchMoved(engine::Touch* touch, engine::Event* event);
  void onTouchEnded(engine::Touch* touch, engine::Event* event);
  void onTouchCancelled(engine::Touch* touch, engine::Event* event);

  std::function<void(ChooserItem*)> tapCallback;

 private:
  bool hitsPicture(engine::Touch* touch) const;

  engine::Sprite* picture = nullptr;  // child
  bool itemTouchEnabled = true;
  engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
