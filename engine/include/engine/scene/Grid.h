#pragma once
// Grids: a node's drawing captured into an offscreen texture and drawn back
// through a mesh that effects can bend (ripples, waves, page curls, tiles).
//
// Capture: before the node's children draw, the grid binds a framebuffer of
// its own, the size of the screen in design points, with a depth-stencil
// buffer so clipping inside still works. The children draw into it with the
// projection in use, scissor and stencil tests off. Then the previous
// framebuffer, viewport and tests come back and the texture is drawn through
// the mesh.
//
// The mesh lives in design points of the screen: (0, 0) is the bottom left
// corner, (W, H) the top right one, z points at the viewer. It is drawn with
// a perspective that shows the z = 0 plane exactly as the flat screen, so
// untouched vertices give back the picture as it was.
//
//     auto* water = NodeGrid::create();
//     water->addChild(waterSprite);
//     water->runAction(Liquid::create(3, Size(10, 10), 8, 5));

#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// Corners of one tile.
struct Quad3 {
  Vec3 bl, br, tl, tr;
};

class GridBase : public Ref {
 public:
  ~GridBase() override;

  // Cells across and up (rounded to whole numbers, at least 1). rect: the part
  // of the screen the mesh covers, in design points; zero = the whole screen.
  // Around the rectangle the captured picture is drawn as it was.
  bool initWithSize(const Size& gridSize, const Rect& rect = Rect::ZERO);

  const Size& getGridSize() const { return _gridSize; }
  int columns() const { return _columns; }
  int rows() const { return _rows; }
  // The covered rectangle and the size of one cell, in design points.
  const Rect& getGridRect() const { return _gridRect; }
  const Vec2& getStep() const { return _step; }

  // An inactive grid is skipped: its node draws as usual.
  bool isActive() const { return _active; }
  void setActive(bool active) { _active = active; }

  // Depth-tested drawing of the mesh, for shapes that fold over themselves.
  void setNeedDepthTestForBlit(bool on) { _depthTest = on; }
  bool getNeedDepthTestForBlit() const { return _depthTest; }

  // Puts the mesh back to its original shape.
  virtual void reuse() = 0;
  // Whether the grid is of the other's kind and size (actions then share it).
  virtual bool sameShapeAs(const GridBase* other) const;

  // Binds the capture framebuffer; false (logged once) when it cannot be
  // made, and the node then draws without the grid.
  bool beforeDraw(Renderer* renderer);
  // Restores what beforeDraw changed.
  void afterDraw(Renderer* renderer);
  // Draws the captured picture through the mesh.
  void blit(Renderer* renderer);

  // The captured picture (null before the first capture).
  Texture2D* getTexture() const { return _texture; }
  // The projection the mesh is drawn with.
  Mat4 meshProjection() const;

 protected:
  GridBase() = default;
  virtual bool buildMesh() = 0;
  // Vertices and indices of the mesh in the renderer's layout.
  virtual void fillMesh(std::vector<V3F_C4B_T2F>& vertices, std::vector<uint16_t>& indices) const = 0;
  Vec2 texCoordAt(const Vec3& point) const;
  // Cell (x, y) in range; logs otherwise.
  bool cellInRange(const Vec2& pos, int maxX, int maxY, const char* what) const;

  Size _gridSize;
  int _columns = 1, _rows = 1;
  Rect _gridRect;
  Vec2 _step;
  Size _screen;
  bool _active = false;
  bool _depthTest = false;

 private:
  bool ensureTarget();
  void releaseTarget();
  void drawOutside(Renderer* renderer);

  Texture2D* _texture = nullptr;
  GLuint _framebuffer = 0;
  GLuint _depthStencil = 0;
  GLuint _stencil = 0;
  unsigned _generation = 0;
  bool _failed = false;

  // State saved by beforeDraw.
  GLint _previousFramebuffer = 0;
  GLint _previousViewport[4] = {0, 0, 0, 0};
  bool _scissorWasOn = false;
  bool _stencilWasOn = false;
  bool _capturing = false;

  std::vector<V3F_C4B_T2F> _meshVertices;
  std::vector<uint16_t> _meshIndices;
};

// One sheet: (columns + 1) x (rows + 1) shared vertices.
class Grid3D : public GridBase {
 public:
  // Autoreleased; null (logged) when the grid is too fine for 16-bit indices.
  static Grid3D* create(const Size& gridSize, const Rect& rect = Rect::ZERO);

  // Vertex (x, y): x in 0..columns, y in 0..rows. Out of range: logged, zero.
  Vec3 getVertex(const Vec2& pos) const;
  Vec3 getOriginalVertex(const Vec2& pos) const;
  void setVertex(const Vec2& pos, const Vec3& vertex);
  // Short names.
  Vec3 vertex(const Vec2& pos) const { return getVertex(pos); }
  Vec3 originalVertex(const Vec2& pos) const { return getOriginalVertex(pos); }

  void reuse() override;

 protected:
  bool buildMesh() override;
  void fillMesh(std::vector<V3F_C4B_T2F>& vertices, std::vector<uint16_t>& indices) const override;

 private:
  int index(const Vec2& pos) const;
  std::vector<Vec3> _vertices;
  std::vector<Vec3> _original;
  std::vector<uint16_t> _indices;
};

// Separate tiles: each cell has four corners of its own.
class TiledGrid3D : public GridBase {
 public:
  static TiledGrid3D* create(const Size& gridSize, const Rect& rect = Rect::ZERO);

  // Tile (x, y): x in 0..columns - 1, y in 0..rows - 1. Out of range: logged, zero.
  Quad3 getTile(const Vec2& pos) const;
  Quad3 getOriginalTile(const Vec2& pos) const;
  void setTile(const Vec2& pos, const Quad3& quad);
  Quad3 tile(const Vec2& pos) const { return getTile(pos); }
  Quad3 originalTile(const Vec2& pos) const { return getOriginalTile(pos); }

  void reuse() override;

 protected:
  bool buildMesh() override;
  void fillMesh(std::vector<V3F_C4B_T2F>& vertices, std::vector<uint16_t>& indices) const override;

 private:
  int index(const Vec2& pos) const;
  std::vector<Quad3> _tiles;
  std::vector<Quad3> _original;
};

// A node whose drawing goes through its grid while the grid is active: its
// own draw, its children and its target, in that order. Grid actions run on
// it and give it their grid.
class NodeGrid : public Node {
 public:
  static NodeGrid* create();
  // Grids made for this node cover `rect` (design points of the screen).
  static NodeGrid* create(const Rect& rect);
  ~NodeGrid() override;
  bool init() override;

  // Retained; null removes the grid (and frees its framebuffer).
  void setGrid(GridBase* grid);
  GridBase* getGrid() const { return _grid; }

  // A node drawn through the grid after the children, as if it were one of
  // them. It is not a child: its owner keeps it running. Retained.
  void setTarget(Node* target);
  Node* getTarget() const { return _target; }

  // The part of the screen that new grids cover; zero = the whole screen.
  void setGridRect(const Rect& rect) { _gridRect = rect; }
  const Rect& getGridRect() const { return _gridRect; }

  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

 private:
  GridBase* _grid = nullptr;
  Node* _target = nullptr;
  Rect _gridRect;
};

}  // namespace engine
