#pragma once
// Small static helpers of the service layer: text conversions of points,
// rectangles and colours, sprites with or without the texture cache, menu
// items, frame animations, particles and node geometry in world space.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Animation.h"
#include "engine/base/Math.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Widget.h"

class NodeHelper {
 public:
  // --- Text ------------------------------------------------------------------
  // Empties out, then appends the tokens of str between any characters of
  // delim; runs of delimiters give no empty tokens.
  static void splitString(std::string str, std::vector<std::string>& out, const char* delim);
  // "(x, y)" and "(x, y, width, height)" with two decimals.
  static std::string pointToString(const engine::Vec2& point);
  static std::string rectToString(const engine::Rect& rect);
  // The first two, four or three tokens read as whole numbers (a fraction is
  // dropped, a missing token is 0); colour channels keep their low 8 bits.
  static engine::Vec2 stringToPoint(const std::string& text, const char* delim);
  static engine::Rect stringToRect(const std::string& text, const char* delim);
  static engine::Color3B stringToColor3B(const std::string& text, const char* delim);

  // --- Sprites and menus -----------------------------------------------------
  // A sprite whose texture is made from the file directly, leaving the
  // texture cache alone; null when the file gives no picture.
  static engine::Sprite* createWithNoCache(const std::string& path);
  static engine::Sprite* addSpriteNoCache(const std::string& path, engine::Node* parent, int zOrder, int tag);
  static engine::Sprite* AddSprite(const std::string& path, engine::Node* parent, int zOrder, int tag);
  // Null, and nothing added, when the sprite-frame cache has no such frame.
  static engine::Sprite* AddSpriteByFrame(const std::string& frameName, engine::Node* parent, int zOrder, int tag);
  // Normal as is; selected and disabled tinted grey.
  static engine::MenuItemSprite* menuItemSprite(const std::string& path, const engine::MenuItem::Callback& callback);
  static engine::MenuItemSprite* menuItemSprite(const std::string& normalPath, const std::string& selectedPath,
                                                const engine::MenuItem::Callback& callback);
  // The callback on every direct child that is a UI button.
  static void addTouchEventToChildButtons(engine::Node* node, const engine::ui::Widget::TouchCallback& callback);
  // Moves the node under newParent where it shows on screen now; nothing for
  // a null node, a node without a parent or a null new parent.
  static void convertToNewParent(engine::Node* node, engine::Node* newParent);

  // --- Animations and particles ----------------------------------------------
  // Frames prefix1.png ... prefixN.png from the sprite-frame cache; a frame
  // the cache lacks is left out with a log line.
  static engine::Animate* createAnimate(const std::string& prefix, int frameCount, float delay, unsigned loops);
  // A new sprite of the index-th frame; null for a null action or an index
  // outside the frames.
  static engine::Sprite* getSpriteFromAnimate(engine::Animate* animate, int index);
  // Placed at position, not added to any parent.
  static engine::ParticleSystem* showParticle(const std::string& path, const engine::Vec2& position);

  // --- Geometry --------------------------------------------------------------
  // Origin: the node's (0, 0) in world space; size: its content size as is.
  static engine::Rect getNodeRectInWorld(engine::Node* node);
  static bool isPointInNode(engine::Node* node, const engine::Vec2& worldPoint);
  static engine::Vec2 getNodeCenterLocal(engine::Node* node);

  // Wall-clock milliseconds, in 64 bits.
  static int64_t milliSecondNow();
};
