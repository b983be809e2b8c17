#pragma once
// Frame animations from numbered picture series: prefix + number + ".png" or
// ".jpg" (e.g. "make2/rolls" 1..5 -> make2/rolls1.png ... make2/rolls5.png).

#include <string>
#include <vector>

#include "engine/actions/Animation.h"
#include "engine/scene/SpriteFrame.h"

class AnimationHelp {
 public:
  // An animate action over the frames from..to (counting down when from > to;
  // from == to gives that frame twice), delayPerUnit seconds each, repeated
  // loops times; restores the sprite's first frame at the end when asked.
  static engine::Animate* createAnimate(const std::string& prefix, int from, int to, bool restoreOriginalFrame,
                                        bool png, float delayPerUnit, unsigned loops);
  // Frames made from the image files (loaded through the texture cache).
  static std::vector<engine::SpriteFrame*> getAnimFrames(const std::string& prefix, int from, int to, bool png);
  // The same over the sprite-frame cache, by name.
  static engine::Animate* createAnimateCache(const std::string& prefix, int from, int to, bool restoreOriginalFrame,
                                             bool png, float delayPerUnit, unsigned loops);
  static std::vector<engine::SpriteFrame*> getAnimFramesCache(const std::string& prefix, int from, int to, bool png);
  // Removes each named texture from the texture cache.
  static void removeFrames(const std::string& prefix, int from, int to, bool png);

  // The frame name for one number; at most 49 characters, longer names are cut.
  static std::string frameName(const std::string& prefix, int index, bool png);
};
