#pragma once
// Fits the 640 x 960 design area to the screen and places nodes either in
// design coordinates (centred on the screen) or against a screen edge.
//
// The fit is uniform: one scale, the smaller of the two screen/design ratios,
// so the whole design area shows. Along the relatively longer side the
// visible area is larger; the design area sits in its middle and the surplus
// on each side is the centring offset.

#include <vector>

#include "engine/base/Math.h"

namespace engine {
class Node;
}

// Bit values, passed once for the x axis and once for the y axis.
enum BorderType {
  kBorderNone = 1,    // design coordinate, centred on the screen
  kBorderLeft = 2,    // x measured from the left screen edge
  kBorderRight = 4,   // x measured from the right screen edge
  kBorderTop = 8,     // y measured from the top screen edge
  kBorderBottom = 16  // y measured from the bottom screen edge
};

class RWVisibleRect {
 public:
  RWVisibleRect() = delete;

  // Once at launch: computes the fit and sets the view's design resolution.
  static void setupVisibleRect(float width, float height);

  // Design point plus the centring offset; kBorderLeft / kBorderBottom take
  // the offset off again, kBorderRight / kBorderTop add it once more.
  static engine::Vec2 getPositionAdapted(const engine::Vec2& point, int bx, int by);
  static void getPositionAdapted(std::vector<engine::Vec2>& points, int bx, int by);
  static void setPositionAdapted(engine::Node* node, float x, float y, int bx, int by);
  static void setPositionAdapted(engine::Node* node, const engine::Vec2& point, int bx, int by);

  // Edge placement that measures the gap to the node's own edge (its content
  // size and anchor taken into account).
  static void setPosition(engine::Node* node, float x, float y, int bx, int by);
  static void setPosition(engine::Node* node, const engine::Vec2& point, int bx, int by);
  // Edge placement of a bare point.
  static engine::Vec2 getPosition(float x, float y, int bx, int by);
  static void getPosition(std::vector<engine::Vec2>& points, int bx, int by);

  static engine::Rect getRectAdapted(float x, float y, float w, float h, int bx, int by);
  static engine::Rect getRectAdapted(const engine::Rect& rect, int bx, int by);
  static void getRectAdapted(std::vector<engine::Rect>& rects, int bx, int by);

  static engine::Size getDesignSize() { return designSize; }
  static engine::Size getRealDesignSize() { return realDesignSize; }
  static engine::Vec2 getDesignOffset() { return designOffset; }
  static float getRealDesignScale() { return realDesignScale; }
  // Never set: zero.
  static engine::Size getFrameSize() { return frameSize; }
  static engine::Vec2 getDesignCenter();
  static engine::Vec2 getCenterOfScene();
  // Smallest (origin) and largest (size slots) position at which the node
  // stays fully on screen.
  static engine::Rect getMoveRect(engine::Node* node);

  // The same adaptation with four flags instead of border bits.
  static engine::Vec2 getRealPositionForDesignPosition(const engine::Vec2& point, bool top,
                                                       bool bottom, bool left, bool right);
  static std::vector<engine::Vec2> getRealPositionForDesignPosition(
      std::vector<engine::Vec2>& points, bool top, bool bottom, bool left, bool right);
  static void setPositionQZ(engine::Node* node, float x, float y, bool top, bool bottom, bool left,
                            bool right);
  static void setPositionQZ(engine::Node* node, const engine::Vec2& point, bool top, bool bottom,
                            bool left, bool right);
  static engine::Rect getRealRect(const engine::Rect& rect, bool top, bool bottom, bool left,
                                  bool right);
  static engine::Rect getRealRect(float x, float y, float w, float h, bool top, bool bottom,
                                  bool left, bool right);
  static std::vector<engine::Rect> getRealRects(const std::vector<engine::Rect>& rects, bool top,
                                                bool bottom, bool left, bool right);
  // (x, y) plus the centring offset; the flags have no effect.
  static engine::Vec2 getRealPoint(float x, float y, bool top, bool bottom, bool left, bool right);

 private:
  static engine::Size frameSize;
  static engine::Size designSize;
  static engine::Size realDesignSize;
  static engine::Vec2 designOffset;
  static float realDesignScale;
};
