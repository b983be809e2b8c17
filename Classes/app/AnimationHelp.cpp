/*
 * Builds frame animations by formatting a name for each number, looking it up and wrapping the
 * frames found in an Animation and an Animate. Two routes share the index loop and the final
 * assembly: one loads image files through the texture cache, the other asks the sprite frame
 * cache. A picture that is not found is left out, so an animation can have fewer frames than the
 * range has numbers.
 */
#include "app/AnimationHelp.h"

#include <cstdio>
#include <functional>

#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

std::string AnimationHelp::frameName(const std::string& prefix, int index, bool png) {
  // The terminator takes one of the 50 bytes. A cut name loses its end first: the extension, then
  // the number.
  char name[50] = {0};
  // Bounded: a long prefix is cut instead of running past the buffer.
  std::snprintf(name, sizeof name, "%s%d.%s", prefix.c_str(), index, png ? "png" : "jpg");
  return name;
}

namespace {
// The ascending pass from..to, then the descending pass from..to.
void forEachIndex(int from, int to, const std::function<void(int)>& fn) {
  // The loop conditions pick the direction: 1..3 visits 1, 2, 3 while 3..1 visits 3, 2, 1. Only
  // equal bounds satisfy both loops, so 2..2 visits 2, 2.
  for (int i = from; i <= to; ++i) fn(i);
  for (int i = from; i >= to; --i) fn(i);
}

Animate* animateOf(const std::vector<SpriteFrame*>& frames, bool restore, float delay, unsigned loops) {
  Animation* animation = Animation::createWithSpriteFrames(frames, delay, loops);
  animation->setRestoreOriginalFrame(restore);
  return Animate::create(animation);
}
}  // namespace

std::vector<SpriteFrame*> AnimationHelp::getAnimFrames(const std::string& prefix, int from, int to, bool png) {
  std::vector<SpriteFrame*> frames;
  forEachIndex(from, to, [&](int i) {
    Texture2D* texture = TextureCache::getInstance()->addImage(frameName(prefix, i, png));
    if (!texture) return;  // the texture cache has logged the missing file
    Size size = texture->getContentSize();
    frames.push_back(SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height)));
  });
  return frames;
}

std::vector<SpriteFrame*> AnimationHelp::getAnimFramesCache(const std::string& prefix, int from, int to, bool png) {
  std::vector<SpriteFrame*> frames;
  forEachIndex(from, to, [&](int i) {
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName(prefix, i, png)))
      frames.push_back(f);
  });
  return frames;
}

Animate* AnimationHelp::createAnimate(const std::string& prefix, int from, int to, bool restore, bool png,
                                      float delay, unsigned loops) {
  return animateOf(getAnimFrames(prefix, from, to, png), restore, delay, loops);
}

Animate* AnimationHelp::createAnimateCache(const std::string& prefix, int from, int to, bool restore, bool png,
                                           float delay, unsigned loops) {
  return animateOf(getAnimFramesCache(prefix, from, to, png), restore, delay, loops);
}

void AnimationHelp::removeFrames(const std::string& prefix, int from, int to, bool png) {
  // The names must match those used for loading, so pass the same prefix and png flag as to
  // getAnimFrames.
  forEachIndex(from, to, [&](int i) { TextureCache::getInstance()->removeTextureForKey(frameName(prefix, i, png)); });
}
