/*
 * Draws a node's subtree into an off-screen texture, then puts that picture on screen through a
 * mesh whose points can be moved. NodeGrid::visit drives it in a fixed order: beforeDraw binds the
 * capture framebuffer, the children and target draw, afterDraw restores the former framebuffer,
 * and blit draws the mesh. GridBase owns the framebuffer and texture, while Grid3D shares vertices
 * between cells and TiledGrid3D gives each tile four of its own. Both keep an original mesh, which
 * supplies texture coordinates, and a changeable copy, which supplies positions.
 */
#include "engine/scene/Grid.h"

#include "engine/platform/GLFramebuffer.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

// The highest 16-bit index is 65535, so 65536 vertices just fit: 255 x 255 cells in a Grid3D or
// 128 x 128 tiles in a TiledGrid3D.
constexpr size_t kMaxMeshVertices = 65536;  // 16-bit indices

template <class T>
T* makeGrid(const Size& gridSize, const Rect& rect) {
  // A failed allocation and a failed init both end in null. A grid that succeeds is autoreleased,
  // so the caller must retain it to keep it.
  T* grid = new (std::nothrow) T();
  if (grid && grid->initWithSize(gridSize, rect)) {
    grid->autorelease();
    return grid;
  }
  delete grid;
  return nullptr;
}

}  // namespace

// --- GridBase --------------------------------------------------------------

GridBase::~GridBase() { releaseTarget(); }

bool GridBase::initWithSize(const Size& gridSize, const Rect& rect) {
  _screen = Director::getInstance()->getWinSize();
  if (_screen.width <= 0 || _screen.height <= 0) {
    logWarning("grid: no screen to cover");
    return false;
  }
  // Counts are rounded and kept at 1 or more, so 3.6 becomes 4 and 0.2 becomes 1, and _step below
  // cannot divide by zero. All these fields must be set before buildMesh, which reads them.
  _columns = std::max(1, static_cast<int>(std::lround(gridSize.width)));
  _rows = std::max(1, static_cast<int>(std::lround(gridSize.height)));
  _gridSize = Size(static_cast<float>(_columns), static_cast<float>(_rows));
  _gridRect = (rect.size.width > 0 && rect.size.height > 0) ? rect : Rect(0, 0, _screen.width, _screen.height);
  _step = Vec2(_gridRect.size.width / _columns, _gridRect.size.height / _rows);
  return buildMesh();
}

bool GridBase::sameShapeAs(const GridBase* other) const {
  // typeid compares the exact dynamic types, so a Grid3D and a TiledGrid3D of equal size do not
  // match. Moved vertices are not compared.
  return other && typeid(*this) == typeid(*other) && other->_columns == _columns && other->_rows == _rows &&
         other->_gridRect == _gridRect;
}

bool GridBase::cellInRange(const Vec2& pos, int maxX, int maxY, const char* what) const {
  // The casts cut off fractions, so (2.7, 1.2) means column 2, row 1. The sign is tested on the
  // floats because -0.5 would be cut to 0 and pass.
  int x = static_cast<int>(pos.x), y = static_cast<int>(pos.y);
  if (pos.x >= 0 && pos.y >= 0 && x <= maxX && y <= maxY) return true;
  logWarning("grid: %s (%g, %g) outside a %d x %d grid", what, pos.x, pos.y, _columns, _rows);
  return false;
}

// The capture covers the whole screen, not just the grid's rectangle, so the point is divided by
// the screen size: (120, 240) on a 480 x 320 screen gives (0.25, 0.75).
Vec2 GridBase::texCoordAt(const Vec3& p) const { return Vec2(p.x / _screen.width, p.y / _screen.height); }

Mat4 GridBase::meshProjection() const {
  // The eye looks at the middle of the screen from the distance at which a
  // 60 degree view shows the screen's height exactly.
  float w = _screen.width, h = _screen.height;
  // Half of the 60 degree view is 30, so points at z = 0 land on their own screen position and an
  // unmoved mesh shows the plain picture. For a height of 640, eyeZ is 320 / 0.577, about 554. The
  // far plane leaves room behind z = 0 of twice the longer screen side.
  float eyeZ = (h / 2) / std::tan(degreesToRadians(30));
  Mat4 p = Mat4::perspective(60, w / h, 1, eyeZ + 2 * std::max(w, h));
  Mat4 v = Mat4::lookAt(Vec3(w / 2, h / 2, eyeZ), Vec3(w / 2, h / 2, 0), Vec3(0, 1, 0));
  return p * v;
}

bool GridBase::ensureTarget() {
  // A failure is remembered, so later frames neither retry nor log again.
  if (_failed) return false;
  unsigned generation = GLView::getContextGeneration();
  if (_framebuffer && _generation == generation) return true;
  // In the new context the same numbers may belong to other objects, so they are zeroed, not
  // deleted.
  if (_generation != generation) {
    // Names of an ended context are gone with it.
    _framebuffer = _depthStencil = _stencil = 0;
  }
  releaseTarget();
  int w = static_cast<int>(std::ceil(_screen.width));
  int h = static_cast<int>(std::ceil(_screen.height));
  auto* texture = new (std::nothrow) Texture2D();
  if (!texture || !texture->initWithData(nullptr, 0, Texture2D::PixelFormat::RGBA8888, w, h, _screen)) {
    delete texture;
    logWarning("grid: cannot make a %d x %d capture texture", w, h);
    _failed = true;
    return false;
  }
  texture->setPremultipliedAlpha(true);
  texture->setAntiAliasTexParameters();
  _texture = texture;
  _generation = generation;

  // The binding is saved because the current target need not be framebuffer 0.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
  attachDepthStencil(w, h, _depthStencil, _stencil);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  // Reports on the bound framebuffer, so it must run before the previous one is bound again.
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    logWarning("grid: capture framebuffer incomplete (0x%04X)", static_cast<unsigned>(status));
    releaseTarget();
    _failed = true;
    return false;
  }
  return true;
}

void GridBase::releaseTarget() {
  // GL names are deleted only in the context generation that made them and are otherwise just
  // forgotten. The texture reference is released either way.
  bool live = _generation != 0 && _generation == GLView::getContextGeneration();
  if (live) {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_depthStencil) glDeleteRenderbuffers(1, &_depthStencil);
    if (_stencil) glDeleteRenderbuffers(1, &_stencil);
  }
  _framebuffer = _depthStencil = _stencil = 0;
  if (_texture) {
    _texture->release();
    _texture = nullptr;
  }
}

bool GridBase::beforeDraw(Renderer* renderer) {
  if (_capturing) {
    logWarning("grid: already capturing; a grid cannot draw into itself");
    return false;
  }
  if (!renderer || !ensureTarget()) return false;
  // Batched draws belong to the old target and must reach it before the switch.
  renderer->flush();
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_previousFramebuffer);
  glGetIntegerv(GL_VIEWPORT, _previousViewport);
  _scissorWasOn = glIsEnabled(GL_SCISSOR_TEST);
  _stencilWasOn = glIsEnabled(GL_STENCIL_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glViewport(0, 0, _texture->getPixelsWide(), _texture->getPixelsHigh());
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  // glClear obeys the stencil write mask, so a narrower mask would leave old stencil bits in the
  // capture. The former mask is put back right after the clear.
  GLint stencilMask = 0;
  glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
  glStencilMask(0xFF);
  renderer->clear(Color4F(0, 0, 0, 0), 1.0f, 0);
  glStencilMask(static_cast<GLuint>(stencilMask));
  _capturing = true;
  return true;
}

void GridBase::afterDraw(Renderer* renderer) {
  if (!_capturing) return;
  _capturing = false;
  // The captured draws must be issued before their framebuffer is unbound.
  renderer->flush();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_previousFramebuffer));
  glViewport(_previousViewport[0], _previousViewport[1], _previousViewport[2], _previousViewport[3]);
  // beforeDraw switched both tests off, so only one that was on needs restoring.
  if (_scissorWasOn) glEnable(GL_SCISSOR_TEST);
  if (_stencilWasOn) glEnable(GL_STENCIL_TEST);
}

void GridBase::blit(Renderer* renderer) {
  if (!renderer || !_texture) return;
  // The mesh is rebuilt for each blit, so changes made through setVertex or setTile show up the
  // next time.
  fillMesh(_meshVertices, _meshIndices);
  renderer->pushProjection();
  renderer->setProjection(meshProjection());
  drawOutside(renderer);
  // Depth testing lets folded parts of the mesh hide one another. Depth writes must be on before
  // glClear, which obeys the depth mask, and GL_LEQUAL lets later triangles draw over earlier ones
  // at the same depth.
  if (_depthTest) {
    renderer->drawCustom([] {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glDepthMask(GL_TRUE);
      glClear(GL_DEPTH_BUFFER_BIT);
    });
  }
  renderer->drawTriangles(_meshVertices.data(), _meshVertices.size(), _meshIndices.data(), _meshIndices.size(),
                          Mat4::IDENTITY, _texture, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
  // The batched triangles have to be drawn while the depth test and this projection are still in
  // force.
  renderer->flush();
  if (_depthTest) glDisable(GL_DEPTH_TEST);
  renderer->popProjection();
}

void GridBase::drawOutside(Renderer* renderer) {
  // The screen around the grid's rectangle keeps its picture as it was.
  const Rect& g = _gridRect;
  float w = _screen.width, h = _screen.height;
  // The lower and upper bands span the full width and the side bands only the grid's height, so no
  // corner is blended twice. On a 480 x 320 screen, a grid at (100, 50) sized 200 x 100 leaves
  // bands of 480 x 50, 480 x 170, 100 x 100 and 180 x 100.
  const Rect bands[4] = {
      Rect(0, 0, w, g.getMinY()),
      Rect(0, g.getMaxY(), w, h - g.getMaxY()),
      Rect(0, g.getMinY(), g.getMinX(), g.size.height),
      Rect(g.getMaxX(), g.getMinY(), w - g.getMaxX(), g.size.height),
  };
  V3F_C4B_T2F_Quad quads[4];
  size_t count = 0;
  for (const Rect& r : bands) {
    if (r.size.width <= 0 || r.size.height <= 0) continue;
    V3F_C4B_T2F_Quad& q = quads[count++];
    q.bl.vertices = Vec3(r.getMinX(), r.getMinY(), 0);
    q.br.vertices = Vec3(r.getMaxX(), r.getMinY(), 0);
    q.tl.vertices = Vec3(r.getMinX(), r.getMaxY(), 0);
    q.tr.vertices = Vec3(r.getMaxX(), r.getMaxY(), 0);
    for (V3F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
      v->colors = Color4B::WHITE;
      v->texCoords = texCoordAt(v->vertices);
    }
  }
  if (count) renderer->drawQuads(quads, count, Mat4::IDENTITY, _texture, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
}

// --- Grid3D ----------------------------------------------------------------

Grid3D* Grid3D::create(const Size& gridSize, const Rect& rect) { return makeGrid<Grid3D>(gridSize, rect); }

bool Grid3D::buildMesh() {
  size_t count = static_cast<size_t>(_columns + 1) * static_cast<size_t>(_rows + 1);
  if (count > kMaxMeshVertices) {
    logWarning("grid: %d x %d cells are too many for one mesh", _columns, _rows);
    return false;
  }
  _original.resize(count);
  for (int y = 0; y <= _rows; ++y)
    for (int x = 0; x <= _columns; ++x)
      _original[static_cast<size_t>(y * (_columns + 1) + x)] =
          Vec3(_gridRect.origin.x + x * _step.x, _gridRect.origin.y + y * _step.y, 0);
  _vertices = _original;
  _indices.clear();
  _indices.reserve(static_cast<size_t>(_columns * _rows * 6));
  for (int y = 0; y < _rows; ++y) {
    for (int x = 0; x < _columns; ++x) {
      // With 4 columns a row has 5 vertices, so cell (1, 2) gets a = 11, b = 12, d = 16 and c =
      // 17, and the triangles 11 12 16 and 12 17 16.
      auto a = static_cast<uint16_t>(y * (_columns + 1) + x);
      auto b = static_cast<uint16_t>(a + 1);
      auto d = static_cast<uint16_t>(a + _columns + 1);
      auto c = static_cast<uint16_t>(d + 1);
      const uint16_t cell[6] = {a, b, d, b, c, d};
      _indices.insert(_indices.end(), cell, cell + 6);
    }
  }
  return true;
}

int Grid3D::index(const Vec2& pos) const {
  if (!cellInRange(pos, _columns, _rows, "vertex")) return -1;
  return static_cast<int>(pos.y) * (_columns + 1) + static_cast<int>(pos.x);
}

Vec3 Grid3D::getVertex(const Vec2& pos) const {
  // A position outside the grid gives -1, which reads as a zero vector here and makes setVertex do
  // nothing.
  int i = index(pos);
  return i < 0 ? Vec3() : _vertices[static_cast<size_t>(i)];
}

Vec3 Grid3D::getOriginalVertex(const Vec2& pos) const {
  int i = index(pos);
  return i < 0 ? Vec3() : _original[static_cast<size_t>(i)];
}

void Grid3D::setVertex(const Vec2& pos, const Vec3& vertex) {
  int i = index(pos);
  if (i >= 0) _vertices[static_cast<size_t>(i)] = vertex;
}

void Grid3D::reuse() { _vertices = _original; }

void Grid3D::fillMesh(std::vector<V3F_C4B_T2F>& out, std::vector<uint16_t>& indices) const {
  out.resize(_vertices.size());
  for (size_t i = 0; i < _vertices.size(); ++i) {
    out[i].vertices = _vertices[i];
    out[i].colors = Color4B::WHITE;
    // Taken from the original position, so a moved vertex drags its piece of the picture along.
    out[i].texCoords = texCoordAt(_original[i]);
  }
  indices = _indices;
}

// --- TiledGrid3D -----------------------------------------------------------

TiledGrid3D* TiledGrid3D::create(const Size& gridSize, const Rect& rect) {
  return makeGrid<TiledGrid3D>(gridSize, rect);
}

bool TiledGrid3D::buildMesh() {
  size_t tiles = static_cast<size_t>(_columns) * static_cast<size_t>(_rows);
  if (tiles * 4 > kMaxMeshVertices) {
    logWarning("grid: %d x %d tiles are too many for one mesh", _columns, _rows);
    return false;
  }
  // Tiles store their own corners even where these coincide with a neighbour's, so they can move
  // apart.
  _original.resize(tiles);
  for (int y = 0; y < _rows; ++y) {
    for (int x = 0; x < _columns; ++x) {
      float x0 = _gridRect.origin.x + x * _step.x, y0 = _gridRect.origin.y + y * _step.y;
      float x1 = x0 + _step.x, y1 = y0 + _step.y;
      _original[static_cast<size_t>(y * _columns + x)] =
          Quad3{Vec3(x0, y0, 0), Vec3(x1, y0, 0), Vec3(x0, y1, 0), Vec3(x1, y1, 0)};
    }
  }
  _tiles = _original;
  return true;
}

int TiledGrid3D::index(const Vec2& pos) const {
  if (!cellInRange(pos, _columns - 1, _rows - 1, "tile")) return -1;
  return static_cast<int>(pos.y) * _columns + static_cast<int>(pos.x);
}

Quad3 TiledGrid3D::getTile(const Vec2& pos) const {
  int i = index(pos);
  return i < 0 ? Quad3{} : _tiles[static_cast<size_t>(i)];
}

Quad3 TiledGrid3D::getOriginalTile(const Vec2& pos) const {
  int i = index(pos);
  return i < 0 ? Quad3{} : _original[static_cast<size_t>(i)];
}

void TiledGrid3D::setTile(const Vec2& pos, const Quad3& quad) {
  int i = index(pos);
  if (i >= 0) _tiles[static_cast<size_t>(i)] = quad;
}

void TiledGrid3D::reuse() { _tiles = _original; }

void TiledGrid3D::fillMesh(std::vector<V3F_C4B_T2F>& out, std::vector<uint16_t>& indices) const {
  out.resize(_tiles.size() * 4);
  indices.resize(_tiles.size() * 6);
  for (size_t t = 0; t < _tiles.size(); ++t) {
    const Quad3& q = _tiles[t];
    const Quad3& o = _original[t];
    const Vec3* corners[4] = {&q.bl, &q.br, &q.tl, &q.tr};
    const Vec3* originals[4] = {&o.bl, &o.br, &o.tl, &o.tr};
    for (size_t c = 0; c < 4; ++c) {
      V3F_C4B_T2F& v = out[t * 4 + c];
      v.vertices = *corners[c];
      v.colors = Color4B::WHITE;
      v.texCoords = texCoordAt(*originals[c]);
    }
    // Corners lie in the order bl, br, tl, tr. Tile 3 starts at vertex 12 and gets the triangles
    // 12 13 14 and 13 15 14. The highest possible tile, 16383, ends at vertex 65535.
    auto b = static_cast<uint16_t>(t * 4);
    const uint16_t tri[6] = {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                             static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 3),
                             static_cast<uint16_t>(b + 2)};
    std::copy(tri, tri + 6, indices.begin() + static_cast<std::ptrdiff_t>(t * 6));
  }
}

// --- NodeGrid --------------------------------------------------------------

NodeGrid* NodeGrid::create() { return createObject<NodeGrid>(); }

NodeGrid* NodeGrid::create(const Rect& rect) {
  NodeGrid* node = create();
  if (node) node->setGridRect(rect);
  return node;
}

NodeGrid::~NodeGrid() {
  if (_grid) _grid->release();
  if (_target) _target->release();
}

bool NodeGrid::init() { return Node::init(); }

void NodeGrid::setGrid(GridBase* grid) { setRetained(_grid, grid); }

void NodeGrid::setTarget(Node* target) {
  // As its own target, the node would make visit call itself without end.
  if (target == this) {
    logWarning("grid: a grid node cannot be its own target");
    return;
  }
  setRetained(_target, target);
}

void NodeGrid::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!_visible) return;
  uint32_t flags = 0;
  _modelViewTransform = transformForVisit(parentTransform, parentFlags, flags);
  // Held for the whole visit, so drawing code that replaces the grid or target cannot free them
  // before afterDraw and blit.
  RefPtr<GridBase> grid(_grid);
  RefPtr<Node> target(_target);
  // Without an active grid, or if the capture cannot start, the subtree draws straight to the
  // current target.
  bool through = grid && grid->isActive() && grid->beforeDraw(renderer);
  sortAllChildren();
  size_t i = 0;
  for (; i < _children.size() && _children[i]->getLocalZOrder() < 0; ++i)
    _children[i]->visit(renderer, _modelViewTransform, flags);
  draw(renderer, _modelViewTransform, flags);
  for (; i < _children.size(); ++i) _children[i]->visit(renderer, _modelViewTransform, flags);
  if (target) target->visit(renderer, _modelViewTransform, flags);
  if (through) {
    // Must precede blit, which samples the texture that the capture framebuffer writes to.
    grid->afterDraw(renderer);
    grid->blit(renderer);
  }
}

}  // namespace engine
