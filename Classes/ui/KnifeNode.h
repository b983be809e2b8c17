#pragma once
// A stick blender seen from above: a spinning blade that the batter (a mask
// picture) partly hides, under the blender's upright body. cut() sweeps it
// once round a bowl on a spiral. Where the pieces sit comes from the layout
// file "layout/KnifeNode.plist" (docs/formats.md, "Blender layout").

#include "engine/scene/ClippingNode.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class KnifeNode : public engine::Node {
 public:
  static KnifeNode* create();
  ~KnifeNode() override;
  bool init() override;

  // Blade spinning, the knife turning once.
  void startWork();
  // The resting blade shows (it does from the start, and working does not
  // hide it); the spin stops.
  void stopWork();
  // Works while sweeping once round center, out (or in) to radius, in 1 s.
  void cut(const engine::Vec2& center, float radius);

  engine::ClippingNode* getBladeClip() const { return bladeClip; }
  engine::Sprite* getBlade() const { return blade; }
  engine::Sprite* getBladeCopy() const { return bladeCopy; }
  engine::Sprite* getHandle() const { return handle; }

 private:
  engine::ClippingNode* bladeClip = nullptr;
  engine::Sprite* bladeCopy = nullptr;
  engine::Sprite* blade = nullptr;
  engine::Sprite* handle = nullptr;
};
