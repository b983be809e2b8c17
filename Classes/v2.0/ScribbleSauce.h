#pragma once
// A finger-drawn line of sauce: the painter owns a canvas of its own size and
// stamps one brush picture into it, every few points along the finger's path.
// The canvas covers the painter's rectangle from (0, 0) to its size, so a
// painter of the food's size placed at minus half that size in a parent
// centred on the food lines up with the food; the caller clips it to the food.
//
// Two ways to drive it:
// - its own touch listener: after setDrawing(true) each finger move paints the
//   segment from the previous to the current location, and the phases go to
//   touchCallback (Moved only while drawing is on and a brush is set, before
//   that move is painted). The listener claims every touch but never swallows
//   it, so a bottle or a scene listener still sees the same touches;
// - direct paint() calls, which work whether drawing is on or off.
//
// Painting before a brush is set paints nothing. reset() empties the canvas
// and keeps the brush, the flags, the colour, the scale and the callback.
// It uses nothing of the game but the engine.

#include <functional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Events.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

class ScribbleSauce : public engine::Node {
 public:
  enum class touchType { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };
  using TouchCallback = std::function<void(engine::Touch*, touchType)>;

  // Distance in points between two stamps of a segment.
  static constexpr float kStampStep = 3.0f;

  // Null when the node or its canvas cannot be made.
  static ScribbleSauce* create(const engine::Size& size);

  ScribbleSauce() = default;
  ~ScribbleSauce() override;
  using engine::Node::init;
  bool init(const engine::Size& size);

  virtual engine::Color3B getDrawColor() const { return drawColor; }
  virtual void setDrawColor(const engine::Color3B& color) { drawColor = color; }
  virtual float getBrushScale() const { return brushScale; }
  virtual void setBrushScale(float scale) { brushScale = scale; }
  virtual bool getTouchBeginEnable() const { return touchBeginPainting; }
  virtual void setTouchBeginEnable(bool on) { touchBeginPainting = on; }

  // The brush is the sprite's texture; the sprite itself is not kept. The
  // painter holds the texture, so a cache purge cannot pull it away.
  void setBrush(engine::Sprite* sprite);
  void setBrush(engine::Texture2D* texture);
  engine::Texture2D* getBrush() const { return brush.get(); }

  // Gates the painting of the painter's own touch listener only.
  void setDrawing(bool on) { drawingEnabled = on; }
  bool isDrawing() const { return drawingEnabled; }

  // One plain stamp (no tint, no scale) at a world point.
  void paint(const engine::Vec2& worldPoint);
  // Stamps every kStampStep points along the segment between two world points.
  void paint(const engine::Vec2& from, const engine::Vec2& to);
  // Stamps the brush, tinted with the draw colour and scaled by the brush
  // scale, at each world point into the canvas.
  void paint(engine::RenderTexture* canvas, const std::vector<engine::Vec2>& worldPoints,
             engine::Texture2D* brushTexture);

  // The stamp points of a segment: at distances 0, step, 2 step, ... strictly
  // before the segment's length truncated to whole points; the end point is
  // left for the next segment. A step below 1 counts as 1, so it always ends.
  static std::vector<engine::Vec2> interpolate(const engine::Vec2& from, const engine::Vec2& to, float step);

  // Clears the canvas to transparent.
  void reset();

  engine::RenderTexture* getCanvas() const { return canvas.get(); }

  TouchCallback touchCallback;

  // The painter's own touch listener calls these.
  bool onTouchBegan(engine::Touch* touch, engine::Event* event);
  void onTouchMoved(engine::Touch* touch, engine::Event* event);
  void onTouchEnded(engine::Touch* touch, engine::Event* event);
  void onTouchCancelled(engine::Touch* touch, engine::Event* event);

 private:
  // Draws one placed stamp into the canvas at once, so that the next stamp
  // can reuse the sprite at its own point.
  void stampInto(engine::RenderTexture* target, engine::Sprite* stamp);

  engine::Color3B drawColor{255, 255, 255};
  float brushScale = 1.0f;
  bool touchBeginPainting = false;
  engine::Size canvasSize;
  engine::RefPtr<engine::RenderTexture> canvas;
  engine::RefPtr<engine::Texture2D> brush;
  bool drawingEnabled = false;
};
