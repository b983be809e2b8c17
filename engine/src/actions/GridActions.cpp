/*
 * Bends or breaks up a node's picture by moving the points of a grid laid over it.
 * GridAction::startWithTarget puts a grid on the NodeGrid, `update` passes progress to the
 * effect's `updateGrid`, and `endRun` lets go of both. The effects start from the original points,
 * not from those of the last frame, so a picture depends on t alone and can be played backwards. A
 * run stopped before progress 1 takes its grid off the node; a completed one leaves it there, and
 * StopGrid can remove it.
 */
#include "engine/actions/GridActions.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Share of the duration over which waves swell at the start and calm at the end.
constexpr float kSwell = 0.15f;
// Radians per point along the sheet for the travelling waves.
constexpr float kWaveNumber = 0.02f;
// Radians per point of distance for the rings of a ripple.
constexpr float kRingNumber = 0.1f;

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with no slope at either end, so waves swell and calm without
// a jerk.
float smooth(float e) { return e * e * (3 - 2 * e); }

Vec3 shifted(const Vec3& v, float dx, float dy) { return Vec3(v.x + dx, v.y + dy, v.z); }

Quad3 shiftedQuad(const Quad3& q, float dx, float dy) {
  return Quad3{shifted(q.bl, dx, dy), shifted(q.br, dx, dy), shifted(q.tl, dx, dy), shifted(q.tr, dx, dy)};
}

}  // namespace

// --- GridAction -----------------------------------------------------------

GridAction::~GridAction() {
  // Dropped while running (its node's actions were removed): cut short.
  endRun(true);
}

// Takes the grid off only if the node still carries this action's grid, so one set by a later
// action survives. That check needs both pointers, hence the release comes last. A second call
// finds them null and changes nothing.
void GridAction::endRun(bool removeGrid) {
  if (removeGrid && _gridNode && _grid && _gridNode->getGrid() == _grid) _gridNode->setGrid(nullptr);
  setRetained(_grid, static_cast<GridBase*>(nullptr));
  setRetained(_gridNode, static_cast<NodeGrid*>(nullptr));
}

bool GridAction::initGrid(float duration, const Size& gridSize) {
  // Written as a negated test so that NaN also counts as too small.
  if (!(gridSize.width >= 1 && gridSize.height >= 1)) {
    logWarning("grid action: grid size %g x %g is too small; using at least one cell", gridSize.width, gridSize.height);
  }
  // Later code counts cells with whole numbers, so both sides are rounded and kept at 1 or more:
  // 7.6 x 0.2 becomes 8 x 1.
  _gridSize = Size(std::max(1.0f, std::round(gridSize.width >= 1 ? gridSize.width : 1)),
                   std::max(1.0f, std::round(gridSize.height >= 1 ? gridSize.height : 1)));
  // Negative and NaN durations become 0.
  return initWithDuration(duration > 0 ? duration : 0);
}

void GridAction::startWithTarget(Node* target) {
  // A restart drops the references of the previous run but leaves the grid on the node, where it
  // may be reused below.
  endRun(false);
  ActionInterval::startWithTarget(target);
  _reachedEnd = false;
  auto* node = dynamic_cast<NodeGrid*>(target);
  if (!node) {
    logWarning("grid action: the target is not a grid node; nothing to bend");
    return;
  }
  setRetained(_gridNode, node);
  GridBase* fresh = makeGrid(node->getGridRect());
  // With `_grid` still null, `update` skips the effect.
  if (!fresh) return;
  GridBase* current = node->getGrid();
  // When the node's grid already has the right shape, as between two effects of equal size, it is
  // kept and the new one is not used.
  if (current && current->sameShapeAs(fresh)) {
    current->reuse();
    setRetained(_grid, current);
  } else {
    node->setGrid(fresh);
    setRetained(_grid, fresh);
  }
  // The plain default. An effect that needs the depth test must turn it on after this method has
  // run, as PageTurn3D does.
  _grid->setNeedDepthTestForBlit(false);
  _grid->setActive(true);
}

// The end is remembered, not compared later, because `stop` is given no progress.
void GridAction::update(float t) {
  if (t >= 1) _reachedEnd = true;
  if (_grid) updateGrid(t);
}

void GridAction::stop() {
  // Stopped before the end: the node goes back to drawing plainly.
  endRun(!_reachedEnd);
  ActionInterval::stop();
}

// Effects need no reversed form of their own: a clone is driven with its time running backwards.
ActionInterval* GridAction::reverse() const { return ReverseTime::create(clone()); }

// A Grid3D has corners shared by neighbouring cells, so its sheet stretches but stays whole. A
// TiledGrid3D has four corners per tile, so tiles can come apart.
GridBase* Grid3DAction::makeGrid(const Rect& rect) const { return Grid3D::create(_gridSize, rect); }
GridBase* TiledGrid3DAction::makeGrid(const Rect& rect) const { return TiledGrid3D::create(_gridSize, rect); }

// --- Waves ----------------------------------------------------------------

bool WaveGridAction::initWaves(float duration, const Size& gridSize, int waves, float amplitude) {
  _waves = waves;
  _amplitude = amplitude;
  _amplitudeRate = 1;
  return initGrid(duration, gridSize);
}

// `_waves` full turns over the run: with 3 waves, t = 0.5 gives 3 pi.
float WaveGridAction::phase(float t) const { return 2 * kPi * static_cast<float>(_waves) * t; }

// Zero at both ends, so the sheet starts and finishes flat, and full between t = 0.15 and 0.85. At
// t = 0.075 the ratio is 0.5, which `smooth` keeps, so the waves have half their height. The lower
// limit of 0 covers progress outside 0 to 1.
float WaveGridAction::strength(float t) const {
  float e = std::min({1.0f, t / kSwell, (1 - t) / kSwell});
  return _amplitude * _amplitudeRate * smooth(std::max(0.0f, e));
}

Waves3D* Waves3D::create(float d, const Size& g, int waves, float amplitude) {
  return createObject<Waves3D>(d, g, waves, amplitude);
}
bool Waves3D::init(float d, const Size& g, int waves, float amplitude) { return initWaves(d, g, waves, amplitude); }
Waves3D* Waves3D::clone() const { return create(_duration, _gridSize, _waves, _amplitude); }

// Only the depth moves, so the border takes part too. The loops include the last index because a
// row of n cells has n + 1 corners.
void Waves3D::updateGrid(float t) {
  float a = strength(t), p = phase(t);
  Grid3D* g = sheet();
  for (int y = 0; y <= g->rows(); ++y) {
    for (int x = 0; x <= g->columns(); ++x) {
      Vec2 pos(static_cast<float>(x), static_cast<float>(y));
      Vec3 v = getOriginalVertex(pos);
      v.z += a * std::sin(p + (v.x + v.y) * kWaveNumber);
      setVertex(pos, v);
    }
  }
}

Liquid* Liquid::create(float d, const Size& g, int waves, float amplitude) {
  return createObject<Liquid>(d, g, waves, amplitude);
}
bool Liquid::init(float d, const Size& g, int waves, float amplitude) { return initWaves(d, g, waves, amplitude); }
Liquid* Liquid::clone() const { return create(_duration, _gridSize, _waves, _amplitude); }

// Starts at 1 and stops short of the last index, so the outer edge stays in place while the inside
// sways. A grid with a single row or column has no inner points and does not move.
void Liquid::updateGrid(float t) {
  float a = strength(t), p = phase(t);
  Grid3D* g = sheet();
  for (int y = 1; y < g->rows(); ++y) {
    for (int x = 1; x < g->columns(); ++x) {
      Vec2 pos(static_cast<float>(x), static_cast<float>(y));
      Vec3 v = getOriginalVertex(pos);
      setVertex(pos, shifted(v, a * std::sin(p + v.y * kWaveNumber), a * std::sin(p + v.x * kWaveNumber)));
    }
  }
}

Waves* Waves::create(float d, const Size& g, int waves, float amplitude, bool horizontal, bool vertical) {
  return createObject<Waves>(d, g, waves, amplitude, horizontal, vertical);
}

bool Waves::init(float d, const Size& g, int waves, float amplitude, bool horizontal, bool vertical) {
  _horizontal = horizontal;
  _vertical = vertical;
  return initWaves(d, g, waves, amplitude);
}

Waves* Waves::clone() const { return create(_duration, _gridSize, _waves, _amplitude, _horizontal, _vertical); }

// `_vertical` turns on the sideways shift, which varies with height, and `_horizontal` the up and
// down shift, which varies along x. With both on, the result equals Liquid's.
void Waves::updateGrid(float t) {
  float a = strength(t), p = phase(t);
  Grid3D* g = sheet();
  for (int y = 1; y < g->rows(); ++y) {
    for (int x = 1; x < g->columns(); ++x) {
      Vec2 pos(static_cast<float>(x), static_cast<float>(y));
      Vec3 v = getOriginalVertex(pos);
      float dx = _vertical ? a * std::sin(p + v.y * kWaveNumber) : 0;
      float dy = _horizontal ? a * std::sin(p + v.x * kWaveNumber) : 0;
      setVertex(pos, shifted(v, dx, dy));
    }
  }
}

Ripple3D* Ripple3D::create(float d, const Size& g, const Vec2& position, float radius, int waves,
                           float amplitude) {
  return createObject<Ripple3D>(d, g, position, radius, waves, amplitude);
}

bool Ripple3D::init(float d, const Size& g, const Vec2& position, float radius, int waves, float amplitude) {
  _position = position;
  if (!(radius > 0)) logWarning("grid action: ripple radius %g; the ripple stays still", radius);
  // A radius of 0 lets no point pass the distance test in `updateGrid`, which also avoids dividing
  // by it.
  _radius = radius > 0 ? radius : 0;
  return initWaves(d, g, waves, amplitude);
}

Ripple3D* Ripple3D::clone() const { return create(_duration, _gridSize, _position, _radius, _waves, _amplitude); }

void Ripple3D::updateGrid(float t) {
  float a = strength(t), p = phase(t);
  Grid3D* g = sheet();
  for (int y = 0; y <= g->rows(); ++y) {
    for (int x = 0; x <= g->columns(); ++x) {
      Vec2 pos(static_cast<float>(x), static_cast<float>(y));
      Vec3 v = getOriginalVertex(pos);
      float r = Vec2(v.x, v.y).distance(_position);
      if (r < _radius) {
        // Squared, so the ripple fades to nothing at the rim: halfway out, a quarter of the height
        // is left.
        float falloff = (1 - r / _radius) * (1 - r / _radius);
        // Rings travel outwards: the phase falls behind with the distance.
        v.z += a * falloff * std::sin(p - r * kRingNumber);
      }
      setVertex(pos, v);
    }
  }
}

// --- Page turn ------------------------------------------------------------

PageTurn3D* PageTurn3D::create(float d, const Size& g) { return createObject<PageTurn3D>(d, g); }
bool PageTurn3D::init(float d, const Size& g) { return initGrid(d, g); }
PageTurn3D* PageTurn3D::clone() const { return create(_duration, _gridSize); }

// The base method switches the depth test off, so it has to run first.
void PageTurn3D::startWithTarget(Node* target) {
  GridAction::startWithTarget(target);
  // The rolled part passes over the flat part.
  if (_grid) _grid->setNeedDepthTestForBlit(true);
}

// Moves one point of the page as if rolled round the cylinder. With radius 10, a point 15.7 past
// the axis stands 10 beyond it at height 10; at 31.4 it is back over the axis at height 20; at
// 41.4 it lies 10 behind the axis, still at height 20.
Vec3 PageTurn3D::curl(const Vec3& flat, const Rect& page, float t) {
  // The page rolls round a cylinder whose axis sweeps from the bottom right
  // corner over the top left one. `n` points across the axis towards the
  // bottom right corner; distances along it are measured from the top left
  // corner, the nearest point of the page.
  const Vec2 n = Vec2(1.0f, -0.6f).getNormalized();
  // The y axis points up, so the top edge is the larger y.
  const Vec2 topLeft(page.getMinX(), page.getMaxY());
  // An eighth of the shorter side, 40 for a 480 x 320 page, and at least 1 because the angle is
  // found by dividing by it.
  const float radius = std::max(1.0f, std::min(page.size.width, page.size.height) / 8);
  const float far = Vec2(page.getMaxX(), page.getMinY()).dot(n) - topLeft.dot(n);
  // The axis: at the far corner at t = 0, half a turn beyond the near one at t = 1.
  const float axis = far - t * (far + kPi * radius);
  const float along = Vec2(flat.x, flat.y).dot(n) - topLeft.dot(n);
  const float past = along - axis;
  // Points the axis has not reached stay flat. At t = 1 the axis lies pi * radius before the top
  // left corner, so even that corner has made its half turn and the whole page has rolled away.
  if (past <= 0) return flat;
  float theta = past / radius;
  float rolled, z;
  if (theta <= kPi) {
    rolled = axis + radius * std::sin(theta);
    z = radius * (1 - std::cos(theta));
  } else {
    // Beyond half a turn the page lies flat again, face down on top.
    rolled = axis - (past - kPi * radius);
    z = 2 * radius;
  }
  // The point moves only along `n`; its position along the axis is kept, so the page does not
  // skew.
  Vec2 moved = Vec2(flat.x, flat.y) + n * (rolled - along);
  return Vec3(moved.x, moved.y, flat.z + z);
}

void PageTurn3D::updateGrid(float t) {
  Grid3D* g = sheet();
  const Rect& page = g->getGridRect();
  for (int y = 0; y <= g->rows(); ++y) {
    for (int x = 0; x <= g->columns(); ++x) {
      Vec2 pos(static_cast<float>(x), static_cast<float>(y));
      setVertex(pos, curl(getOriginalVertex(pos), page, t));
    }
  }
}

// --- Strips ---------------------------------------------------------------

SplitRows* SplitRows::create(float d, int rows) { return createObject<SplitRows>(d, rows); }
// One column makes each tile a strip across the full width.
bool SplitRows::init(float d, int rows) { return initGrid(d, Size(1, static_cast<float>(rows))); }
SplitRows* SplitRows::clone() const { return create(_duration, static_cast<int>(_gridSize.height)); }

// Even rows slide left and odd rows right. At width 100 and t = 0.25 the shifts are -25 and 25; at
// t = 1 each strip has moved by a whole width and uncovers what lies beneath.
void SplitRows::updateGrid(float t) {
  TiledGrid3D* g = tiles();
  float width = g->getGridRect().size.width;
  for (int y = 0; y < g->rows(); ++y) {
    Vec2 pos(0, static_cast<float>(y));
    float dx = (y % 2 == 0 ? -1.0f : 1.0f) * width * t;
    setTile(pos, shiftedQuad(getOriginalTile(pos), dx, 0));
  }
}

SplitCols* SplitCols::create(float d, int columns) { return createObject<SplitCols>(d, columns); }
bool SplitCols::init(float d, int columns) { return initGrid(d, Size(static_cast<float>(columns), 1)); }
SplitCols* SplitCols::clone() const { return create(_duration, static_cast<int>(_gridSize.width)); }

// The upright counterpart: even columns rise and odd ones sink, by the full height at t = 1.
void SplitCols::updateGrid(float t) {
  TiledGrid3D* g = tiles();
  float height = g->getGridRect().size.height;
  for (int x = 0; x < g->columns(); ++x) {
    Vec2 pos(static_cast<float>(x), 0);
    float dy = (x % 2 == 0 ? 1.0f : -1.0f) * height * t;
    setTile(pos, shiftedQuad(getOriginalTile(pos), 0, dy));
  }
}

// --- Tiles ----------------------------------------------------------------

TurnOffTiles* TurnOffTiles::create(float d, const Size& g, unsigned seed) {
  return createObject<TurnOffTiles>(d, g, seed);
}

bool TurnOffTiles::init(float d, const Size& g, unsigned seed) {
  _seed = seed;
  return initGrid(d, g);
}

TurnOffTiles* TurnOffTiles::clone() const { return create(_duration, _gridSize, _seed); }

// The order is drawn again at each start, but from the same seed, so a restart or a clone turns
// the tiles off in the same sequence.
void TurnOffTiles::startWithTarget(Node* target) {
  GridAction::startWithTarget(target);
  int count = static_cast<int>(_gridSize.width * _gridSize.height);
  _order.resize(static_cast<size_t>(count));
  std::iota(_order.begin(), _order.end(), 0);
  std::mt19937 random(_seed);
  // Fisher-Yates with our own draws, so the order is the same everywhere.
  for (int i = count - 1; i > 0; --i) {
    // The remainder gives an index from 0 to i. The generator's sequence is fixed by the C++
    // standard, while the results of std::shuffle may differ between libraries.
    int j = static_cast<int>(random() % static_cast<unsigned>(i + 1));
    std::swap(_order[static_cast<size_t>(i)], _order[static_cast<size_t>(j)]);
  }
}

// The first `off` entries of the shuffled order are hidden: 12 tiles at t = 0.5 hide 6. The other
// tiles are set back to their original place on each call, so tiles return when t runs backwards.
void TurnOffTiles::updateGrid(float t) {
  TiledGrid3D* g = tiles();
  int columns = g->columns();
  int count = static_cast<int>(_order.size());
  int off = std::clamp(static_cast<int>(t * static_cast<float>(count)), 0, count);
  for (int i = 0; i < count; ++i) {
    int tile = _order[static_cast<size_t>(i)];
    // Tile numbers run row by row: with 5 columns, tile 7 is column 2, row 1.
    Vec2 pos(static_cast<float>(tile % columns), static_cast<float>(tile / columns));
    // An empty quad puts the four corners on one point, which leaves no area to draw.
    setTile(pos, i < off ? Quad3{} : getOriginalTile(pos));
  }
}

FadeOutTRTiles* FadeOutTRTiles::create(float d, const Size& g) { return createObject<FadeOutTRTiles>(d, g); }
bool FadeOutTRTiles::init(float d, const Size& g) { return initGrid(d, g); }
FadeOutTRTiles* FadeOutTRTiles::clone() const { return create(_duration, _gridSize); }

void FadeOutTRTiles::updateGrid(float t) {
  TiledGrid3D* g = tiles();
  for (int y = 0; y < g->rows(); ++y) {
    for (int x = 0; x < g->columns(); ++x) {
      // 0 at the bottom left, 1 at the top right: the top right tiles start first.
      float nearness = ((x + 0.5f) / g->columns() + (y + 0.5f) / g->rows()) / 2;
      float start = (1 - nearness) * 0.6f;
      float s = clampf(1 - (t - start) / 0.4f, 0, 1);
      Vec2 pos(static_cast<float>(x), static_cast<float>(y));
      Quad3 q = getOriginalTile(pos);
      Vec3 c((q.bl.x + q.tr.x) / 2, (q.bl.y + q.tr.y) / 2, 0);
      // Scales a corner towards the tile's centre: s = 1 leaves the tile whole, s = 0 folds it
      // into a point.
      auto toward = [&](const Vec3& v) { return Vec3(c.x + (v.x - c.x) * s, c.y + (v.y - c.y) * s, v.z); };
      setTile(pos, Quad3{toward(q.bl), toward(q.br), toward(q.tl), toward(q.tr)});
    }
  }
}

// --- StopGrid -------------------------------------------------------------

StopGrid* StopGrid::create() { return createObject<StopGrid>(); }

// Progress is ignored: any update removes whatever grid the target has, whichever action set it.
// Targets of other types are left alone.
void StopGrid::update(float) {
  if (auto* node = dynamic_cast<NodeGrid*>(_target)) node->setGrid(nullptr);
}

StopGrid* StopGrid::clone() const { return create(); }
// Removing a grid has no opposite, so the reversed action removes it as well.
StopGrid* StopGrid::reverse() const { return create(); }

}  // namespace engine
