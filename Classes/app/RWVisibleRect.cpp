/*
 * Fits the design area to the frame once, then translates design positions into screen positions
 * for points, rectangles and nodes. setupVisibleRect stores the fit in static fields, so it has to
 * run before the placement calls. One group of functions (the Adapted ones, the QZ ones and the
 * getReal ones) works from designOffset alone and keeps reading its input as design coordinates.
 * The other, setPosition and getPosition, reads an edge-bound coordinate as a gap from that edge
 * and asks the Director for the visible size on each call.
 */
#include "app/RWVisibleRect.h"

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

using engine::Director;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

Size RWVisibleRect::frameSize;
Size RWVisibleRect::designSize;
Size RWVisibleRect::realDesignSize;
Vec2 RWVisibleRect::designOffset;
// Until setupVisibleRect has run, the scale is neutral and the offset is zero, so the adapted
// functions return their points unchanged.
float RWVisibleRect::realDesignScale = 1.0f;

void RWVisibleRect::setupVisibleRect(float width, float height) {
  designSize = Size(width, height);
  engine::GLView* view = Director::getInstance()->getOpenGLView();
  Size frame = view ? view->getFrameSize() : Size();
  // Written as a negated "all positive" test so that NaN also lands here. It guards the divisions
  // below, and it stands in for a null check too: without a view the frame is empty, so the code
  // past this block can use view directly.
  if (!(width > 0 && height > 0 && frame.width > 0 && frame.height > 0)) {
    // Nothing sensible to fit: keep the design area as it is.
    engine::logWarning("visible rect: cannot fit %gx%g into a frame of %gx%g", width, height, frame.width,
                frame.height);
    realDesignScale = 1.0f;
    realDesignSize = designSize;
    designOffset = Vec2();
    // Reached with a view when its frame has no area; the view still gets the plain design size as
    // its resolution.
    if (view && width > 0 && height > 0)
      view->setDesignResolutionSize(width, height, engine::ResolutionPolicy::NO_BORDER);
    return;
  }
  // The smaller ratio wins. A 640 x 960 design in a 1280 x 2400 frame gives 2 and 2.5, so scale is
  // 2, the visible area is 640 x 1200 and the offset is (0, 120).
  float scale = frame.width / width;
  if (frame.height / height < scale) scale = frame.height / height;
  // Stored inverted: design units per frame pixel, 0.5 in the example above.
  realDesignScale = 1.0f / scale;
  realDesignSize = Size(frame.width / scale, frame.height / scale);
  designOffset = Vec2((realDesignSize.width - designSize.width) * 0.5f,
                      (realDesignSize.height - designSize.height) * 0.5f);
  // The enlarged size has the frame's own proportions, so a no-border fit has nothing to crop.
  // Passing the plain design size here would cut off part of the design area.
  view->setDesignResolutionSize(realDesignSize.width, realDesignSize.height,
                                engine::ResolutionPolicy::NO_BORDER);
}

// With an offset of (0, 120), the point (100, 50) becomes (100, 170) when centred, (100, 50) for
// the bottom and (100, 290) for the top. The last lies 910 below the top of a 1200-high view, just
// as 50 lies 910 below the top of the 960-high design. Left wins over right and top over bottom; a
// value without a matching bit for its axis means centred.
Vec2 RWVisibleRect::getPositionAdapted(const Vec2& point, int bx, int by) {
  const Vec2& o = designOffset;
  Vec2 q = point + o;
  if (bx & kBorderLeft)
    q.x -= o.x;
  else if (bx & kBorderRight)
    q.x += o.x;
  if (by & kBorderTop)
    q.y += o.y;
  else if (by & kBorderBottom)
    q.y -= o.y;
  return q;
}

// Overwrites the points in place, so a second call on the same vector adds the offset again.
void RWVisibleRect::getPositionAdapted(std::vector<Vec2>& points, int bx, int by) {
  for (Vec2& p : points) p = getPositionAdapted(p, bx, by);
}

void RWVisibleRect::setPositionAdapted(Node* node, float x, float y, int bx, int by) {
  if (node) node->setPosition(getPositionAdapted(Vec2(x, y), bx, by));
}

void RWVisibleRect::setPositionAdapted(Node* node, const Vec2& point, int bx, int by) {
  setPositionAdapted(node, point.x, point.y, bx, by);
}

// Here x and y are gaps for an edge-bound axis, not design coordinates. A node 100 wide with
// anchor 0.5 and x = 10 in a 640-wide view goes to 60 for the left edge and to 580 for the right,
// leaving 10 free on that side. kBorderNone is tested first and overrides an edge bit; with no
// known bit the coordinate is used as it is.
void RWVisibleRect::setPosition(Node* node, float x, float y, int bx, int by) {
  if (!node) return;
  const Size v = Director::getInstance()->getVisibleSize();
  const Size n = node->getContentSize();
  const Vec2 a = node->getAnchorPoint();
  const Vec2& o = designOffset;
  if (bx & kBorderNone)
    x += o.x;
  else if (bx & kBorderLeft)
    x += n.width * a.x;
  else if (bx & kBorderRight)
    x = v.width - x - n.width * (1 - a.x);
  if (by & kBorderNone)
    y += o.y;
  else if (by & kBorderBottom)
    y += n.height * a.y;
  else if (by & kBorderTop)
    y = v.height - y - n.height * (1 - a.y);
  node->setPosition(x, y);
}

void RWVisibleRect::setPosition(Node* node, const Vec2& point, int bx, int by) {
  setPosition(node, point.x, point.y, bx, by);
}

// Left and bottom need no branch, because the gap from those edges already is the coordinate. From
// the top, y = 50 in a 1200-high view gives 1150.
Vec2 RWVisibleRect::getPosition(float x, float y, int bx, int by) {
  const Size v = Director::getInstance()->getVisibleSize();
  const Vec2& o = designOffset;
  if (bx & kBorderNone)
    x += o.x;
  else if (bx & kBorderRight)
    x = v.width - x;
  if (by & kBorderNone)
    y += o.y;
  else if (by & kBorderTop)
    y = v.height - y;
  return Vec2(x, y);
}

void RWVisibleRect::getPosition(std::vector<Vec2>& points, int bx, int by) {
  for (Vec2& p : points) p = getPosition(p.x, p.y, bx, by);
}

// Only the origin is moved; the size stays in design units because the fit has a single scale.
Rect RWVisibleRect::getRectAdapted(float x, float y, float w, float h, int bx, int by) {
  return Rect(getPositionAdapted(Vec2(x, y), bx, by), Size(w, h));
}

Rect RWVisibleRect::getRectAdapted(const Rect& rect, int bx, int by) {
  return Rect(getPositionAdapted(rect.origin, bx, by), rect.size);
}

void RWVisibleRect::getRectAdapted(std::vector<Rect>& rects, int bx, int by) {
  for (Rect& r : rects) r = getRectAdapted(r, bx, by);
}

// In design coordinates, without the offset: (320, 480) for a 640 x 960 design. Adding an offset
// of (0, 120) gives (320, 600), the centre of the 640 x 1200 view.
Vec2 RWVisibleRect::getDesignCenter() {
  return Vec2(designSize.width * 0.5f, designSize.height * 0.5f);
}

Vec2 RWVisibleRect::getCenterOfScene() {
  const Size v = Director::getInstance()->getVisibleSize();
  return Vec2(v.width * 0.5f, v.height * 0.5f);
}

// A 100 x 100 node with anchor 0.5 in a 640 x 1200 view gives (50, 50, 590, 1150). The last two
// are upper limits, not a width and height, so Rect helpers that add size to origin give wrong
// answers on it. For a node larger than the view the upper limit falls below the lower one.
Rect RWVisibleRect::getMoveRect(Node* node) {
  if (!node) return Rect();
  const Size v = Director::getInstance()->getVisibleSize();
  const Size n = node->getContentSize();
  const Vec2 a = node->getAnchorPoint();
  return Rect(n.width * a.x, n.height * a.y, v.width - n.width * (1 - a.x),
              v.height - n.height * (1 - a.y));
}

// Gives the same result as getPositionAdapted with the matching bits. Top wins over bottom and
// left over right when both are set; with neither, that axis is centred. Mind the argument order:
// vertical flags come before horizontal ones.
Vec2 RWVisibleRect::getRealPositionForDesignPosition(const Vec2& point, bool top, bool bottom,
                                                     bool left, bool right) {
  const Vec2& o = designOffset;
  Vec2 q = point + o;
  if (top)
    q.y += o.y;
  else if (bottom)
    q.y -= o.y;
  if (left)
    q.x -= o.x;
  else if (right)
    q.x += o.x;
  return q;
}

// Changes the caller's vector and also returns a copy of it, so the result must not be passed
// through again.
std::vector<Vec2> RWVisibleRect::getRealPositionForDesignPosition(std::vector<Vec2>& points,
                                                                  bool top, bool bottom, bool left,
                                                                  bool right) {
  for (Vec2& p : points) p = getRealPositionForDesignPosition(p, top, bottom, left, right);
  return points;
}

void RWVisibleRect::setPositionQZ(Node* node, float x, float y, bool top, bool bottom, bool left,
                                  bool right) {
  if (node) node->setPosition(getRealPositionForDesignPosition(Vec2(x, y), top, bottom, left, right));
}

void RWVisibleRect::setPositionQZ(Node* node, const Vec2& point, bool top, bool bottom, bool left,
                                  bool right) {
  setPositionQZ(node, point.x, point.y, top, bottom, left, right);
}

Rect RWVisibleRect::getRealRect(const Rect& rect, bool top, bool bottom, bool left, bool right) {
  return Rect(getRealPositionForDesignPosition(rect.origin, top, bottom, left, right), rect.size);
}

Rect RWVisibleRect::getRealRect(float x, float y, float w, float h, bool top, bool bottom,
                                bool left, bool right) {
  return getRealRect(Rect(x, y, w, h), top, bottom, left, right);
}

// Leaves the input untouched and returns a new list, unlike the vector form of getRectAdapted.
std::vector<Rect> RWVisibleRect::getRealRects(const std::vector<Rect>& rects, bool top,
                                              bool bottom, bool left, bool right) {
  std::vector<Rect> out;
  out.reserve(rects.size());
  for (const Rect& r : rects) out.push_back(getRealRect(r, top, bottom, left, right));
  return out;
}

Vec2 RWVisibleRect::getRealPoint(float x, float y, bool, bool, bool, bool) {
  return Vec2(x, y) + designOffset;
}
