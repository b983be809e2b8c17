#pragma once
// Actions that bend the grid of a NodeGrid: waves, liquid ripples, a ripple
// from a point, a page curl, split strips and tiles that go away.
//
// When a grid action starts it gives its target a grid of its kind (or takes
// the one the target already has when it is of the same kind and size, back in
// its original shape). An action that runs to its end leaves the grid as the
// end shaped it, so that effects which hide the node (tiles turned off) keep
// it hidden; StopGrid removes the grid. An action cut short (its node's
// actions stopped, or the action that holds it dropped) removes its grid, so
// the node draws plainly again.
//
// The wave effects fade in over the first and out over the last part of their
// time: they start and end with the picture at rest.
//
//     water->runAction(Sequence::create(Liquid::create(3, Size(10, 10), 8, 5), StopGrid::create()));

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Action.h"
#include "engine/scene/Grid.h"

namespace engine {

class GridAction : public ActionInterval {
 public:
  ~GridAction() override;
  // The target should be a NodeGrid; on another node the action logs and
  // only lets its time pass.
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) final;
  const Size& getGridSize() const { return _gridSize; }
  // The grid the action bends while it runs; null otherwise.
  GridBase* getGrid() const { return _grid; }
  GridAction* clone() const override = 0;
  // The same effect played backwards in time.
  ActionInterval* reverse() const override;

 protected:
  bool initGrid(float duration, const Size& gridSize);
  virtual GridBase* makeGrid(const Rect& rect) const = 0;
  // Shapes the grid for progress t; called only while there is a grid.
  virtual void updateGrid(float t) = 0;

  Size _gridSize;
  GridBase* _grid = nullptr;      // retained while running
  NodeGrid* _gridNode = nullptr;  // retained while running
  bool _reachedEnd = false;

 private:
  void endRun(bool removeGrid);
};

// Actions on one sheet of shared vertices.
class Grid3DAction : public GridAction {
 protected:
  GridBase* makeGrid(const Rect& rect) const override;
  Grid3D* sheet() const { return static_cast<Grid3D*>(_grid); }
  Vec3 getVertex(const Vec2& pos) const { return sheet()->getVertex(pos); }
  Vec3 getOriginalVertex(const Vec2& pos) const { return sheet()->getOriginalVertex(pos); }
  void setVertex(const Vec2& pos, const Vec3& v) { sheet()->setVertex(pos, v); }
};

// Actions on separate tiles.
class TiledGrid3DAction : public GridAction {
 protected:
  GridBase* makeGrid(const Rect& rect) const override;
  TiledGrid3D* tiles() const { return static_cast<TiledGrid3D*>(_grid); }
  Quad3 getTile(const Vec2& pos) const { return tiles()->getTile(pos); }
  Quad3 getOriginalTile(const Vec2& pos) const { return tiles()->getOriginalTile(pos); }
  void setTile(const Vec2& pos, const Quad3& q) { tiles()->setTile(pos, q); }
};

// Base of the wave effects: `waves` periods over the duration, `amplitude` in points.
class WaveGridAction : public Grid3DAction {
 public:
  float getAmplitude() const { return _amplitude; }
  void setAmplitude(float a) { _amplitude = a; }
  float getAmplitudeRate() const override { return _amplitudeRate; }
  void setAmplitudeRate(float r) override { _amplitudeRate = r; }
  int getWaves() const { return _waves; }

 protected:
  bool initWaves(float duration, const Size& gridSize, int waves, float amplitude);
  // The wave's phase and its strength (amplitude, rate and the fade in and out) at t.
  float phase(float t) const;
  float strength(float t) const;
  int _waves = 0;
  float _amplitude = 0;
  float _amplitudeRate = 1;
};

// Waves running across the sheet in depth.
class Waves3D : public WaveGridAction {
 public:
  static Waves3D* create(float duration, const Size& gridSize, int waves, float amplitude);
  bool init(float duration, const Size& gridSize, int waves, float amplitude);
  Waves3D* clone() const override;

 protected:
  void updateGrid(float t) override;
};

// A liquid wobble in the plane; the border stays in place.
class Liquid : public WaveGridAction {
 public:
  static Liquid* create(float duration, const Size& gridSize, int waves, float amplitude);
  bool init(float duration, const Size& gridSize, int waves, float amplitude);
  Liquid* clone() const override;

 protected:
  void updateGrid(float t) override;
};

// Waves in the plane: horizontal ones move points up and down along the
// width, vertical ones move them sideways along the height. The border stays.
class Waves : public WaveGridAction {
 public:
  static Waves* create(float duration, const Size& gridSize, int waves, float amplitude, bool horizontal,
                       bool vertical);
  bool init(float duration, const Size& gridSize, int waves, float amplitude, bool horizontal, bool vertical);
  Waves* clone() const override;

 protected:
  void updateGrid(float t) override;

 private:
  bool _horizontal = true, _vertical = true;
};

// Rings running out from a point (design points of the screen) within a radius.
class Ripple3D : public WaveGridAction {
 public:
  static Ripple3D* create(float duration, const Size& gridSize, const Vec2& position, float radius, int waves,
                          float amplitude);
  bool init(float duration, const Size& gridSize, const Vec2& position, float radius, int waves, float amplitude);
  Ripple3D* clone() const override;
  const Vec2& getPosition() const { return _position; }

 protected:
  void updateGrid(float t) override;

 private:
  Vec2 _position;
  float _radius = 0;
};

// The page rolls up from its bottom right corner and off over the top left
// one; at the end none of it is on the screen. Played backwards (reverse()) a
// page rolls down onto the screen.
class PageTurn3D : public Grid3DAction {
 public:
  static PageTurn3D* create(float duration, const Size& gridSize);
  bool init(float duration, const Size& gridSize);
  void startWithTarget(Node* target) override;
  PageTurn3D* clone() const override;
  // Where a point of the flat page lies at progress t, for a page covering `page`.
  static Vec3 curl(const Vec3& flat, const Rect& page, float t);

 protected:
  void updateGrid(float t) override;
};

// Rows slide out of the screen, alternately to the left (the bottom row) and right.
class SplitRows : public TiledGrid3DAction {
 public:
  static SplitRows* create(float duration, int rows);
  bool init(float duration, int rows);
  SplitRows* clone() const override;

 protected:
  void updateGrid(float t) override;
};

// Columns slide out of the screen, alternately up (the left column) and down.
class SplitCols : public TiledGrid3DAction {
 public:
  static SplitCols* create(float duration, int columns);
  bool init(float duration, int columns);
  SplitCols* clone() const override;

 protected:
  void updateGrid(float t) override;
};

// Tiles go away one by one in an order drawn from the seed.
class TurnOffTiles : public TiledGrid3DAction {
 public:
  static TurnOffTiles* create(float duration, const Size& gridSize, unsigned seed = 0);
  bool init(float duration, const Size& gridSize, unsigned seed);
  void startWithTarget(Node* target) override;
  TurnOffTiles* clone() const override;
  // Tile indices (y * columns + x) in the order they go.
  const std::vector<int>& getOrder() const { return _order; }

 protected:
  void updateGrid(float t) override;

 private:
  unsigned _seed = 0;
  std::vector<int> _order;
};

// Tiles shrink away, those near the top right corner first.
class FadeOutTRTiles : public TiledGrid3DAction {
 public:
  static FadeOutTRTiles* create(float duration, const Size& gridSize);
  bool init(float duration, const Size& gridSize);
  FadeOutTRTiles* clone() const override;

 protected:
  void updateGrid(float t) override;
};

// Removes the target's grid: the node draws plainly again.
class StopGrid : public ActionInstant {
 public:
  static StopGrid* create();
  bool init() { return true; }
  void update(float) override;
  StopGrid* clone() const override;
  StopGrid* reverse() const override;
};

}  // namespace engine
