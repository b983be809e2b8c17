/*
 * Collects quads and triangle meshes into one vertex array and a list of commands, and sends them
 * to GL in as few draw calls as their order allows. Positions are moved by the model-view on the
 * CPU, so draws with different transforms can share a command; texture, program and blend must
 * match. flush uploads the batch, replays the commands in order and empties them. Whatever changes
 * state that queued draws depend on (projection, texture contents, direct GL code) must flush
 * first. Commands made only of quads use one fixed index buffer, while those containing meshes
 * write their own indices.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/base/Float4.h"
#include "engine/base/Log.h"
#include "engine/platform/GLFramebuffer.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/render/GLProgramCache.h"

namespace engine {

namespace {
// Queued draws go out before the view switches, resizes, reads back or ends.
struct RendererContextObserver : GLContextObserver {
  void flushGLWork() override { Renderer::getInstance()->flush(); }
};
// Registered during static initialisation, before the renderer itself need exist: the observer
// asks for the instance only when it is called.
[[maybe_unused]] const bool kRendererObserves = (GLView::addContextObserver(new RendererContextObserver()), true);
}  // namespace
namespace {

constexpr size_t kMaxVertices = 65536;  // 16-bit indices
// 65536 / 4 = 16384 quads, whose last corner has index 65535, the highest a 16-bit index can hold.
constexpr size_t kMaxQuads = kMaxVertices / 4;
// Buffers start this big and double, so a steady frame stops reallocating early.
constexpr size_t kMinBufferBytes = 64 * 1024;

// Corners are tl, bl, tr, br: triangles (tl, bl, tr) and (tr, bl, br).
void writeQuadIndices(uint16_t* out, uint16_t firstVertex, size_t quadCount) {
  for (size_t q = 0; q < quadCount; ++q, out += 6) {
    // With firstVertex 8, the second quad (q = 1) starts at 12 and gets the indices 12, 13, 14,
    // 14, 13, 15.
    uint16_t b = static_cast<uint16_t>(firstVertex + q * 4);
    out[0] = b;
    out[1] = static_cast<uint16_t>(b + 1);
    out[2] = static_cast<uint16_t>(b + 2);
    out[3] = static_cast<uint16_t>(b + 2);
    out[4] = static_cast<uint16_t>(b + 1);
    out[5] = static_cast<uint16_t>(b + 3);
  }
}

// The AND of the four bytes is 255 only if each of them is 255; a single 254 makes it 254.
bool isOpaqueWhite(const Color4B& c) { return (c.r & c.g & c.b & c.a) == 255; }

// The model-view's columns, for movedBy.
void loadColumns(const Mat4& m, Float4 (&columns)[4]) {
  for (int c = 0; c < 4; ++c) columns[c] = loadFloat4(m.m + c * 4);
}

// Mat4::transformPoint3 with the same arithmetic in the same order (the
// pictures stay bit for bit the same), x, y and z in one go, for the
// per-vertex loops.
inline Vec3 movedBy(const Float4 (&columns)[4], const Vec3& p) {
  // The point counts as having w = 1, so the fourth column, the translation, is added unscaled.
  const Float4 moved = columns[0] * p.x + columns[1] * p.y + columns[2] * p.z + columns[3];
  return {moved[0], moved[1], moved[2]};
}

// The four corners of a quad, moved; whether all four are opaque white.
inline bool writeQuad(const V3F_C4B_T2F_Quad& quad, const Float4 (&columns)[4], V3F_C4B_T2F* out) {
  // Reads the quad as an array of four vertices, which relies on tl, bl, tr and br lying next to
  // each other in that order.
  const V3F_C4B_T2F* corners = &quad.tl;
  bool white = true;
  for (int c = 0; c < 4; ++c, ++out) {
    out->vertices = movedBy(columns, corners[c].vertices);
    out->colors = corners[c].colors;
    out->texCoords = corners[c].texCoords;
    // There is no early exit on a tinted corner, because the remaining corners must still be
    // written.
    white &= isOpaqueWhite(corners[c].colors);
  }
  return white;
}

// The standard vertex shader less a_color; the fragment shader is the
// texture program's with its colour factor of one left out (same precisions).
const char* const kUntintedVertexShader = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_texCoord = a_texCoord;
}
)";

const char* const kUntintedFragmentShader = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// Writes into the bound buffer, keeping its storage unless the data outgrows it.
void uploadReusing(GLenum target, size_t& capacity, const void* data, size_t bytes) {
  if (bytes > capacity) {
    // Doubles from the larger of the minimum and the present size: 200000 bytes against a capacity
    // of 65536 give 131072, then 262144. A capacity of 0 marks a buffer without storage and starts
    // at the minimum.
    size_t grown = std::max(kMinBufferBytes, capacity);
    while (grown < bytes) grown *= 2;
    // Allocates only; the contents follow below, for a new and a kept buffer alike.
    glBufferData(target, static_cast<GLsizeiptr>(grown), nullptr, GL_DYNAMIC_DRAW);
    capacity = grown;
  }
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// The list is on the heap and never freed, so a renderer destroyed during program exit can still
// take itself off it.
std::vector<Renderer*>& liveRenderers() {
  static auto* renderers = new std::vector<Renderer*>();
  return *renderers;
}

}  // namespace

Renderer* Renderer::getInstance() {
  // Never destroyed: its GL buffers must not be deleted after the context is gone.
  static Renderer* instance = new Renderer();
  return instance;
}

Renderer::Renderer() {
  // Room for 1024 quads: four vertices and six indices each. The vector's size stays 0 until
  // appendVertices resizes it.
  _vertices.reserve(4096);
  _indices.reserve(6144);
  liveRenderers().push_back(this);
}

Renderer::~Renderer() {
  auto& live = liveRenderers();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // Buffer names mean something only in the context that made them. After a context change the
  // same numbers may belong to other buffers, so they are left alone.
  if (_buffersGeneration && _buffersGeneration == GLView::getContextGeneration()) {
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ibo);
    glDeleteBuffers(1, &_quadIbo);
  }
}

// Textures call this before their pixels, parameters or name change, so that draws queued earlier
// still show the old state. Renderers that do not use the object keep their batch, and one in the
// middle of a flush is passed over.
void Renderer::flushAllUsing(const Ref* object) {
  for (Renderer* r : liveRenderers())
    if (!r->_flushing && r->uses(object)) r->flush();
}

bool Renderer::uses(const Ref* object) const {
  for (const Command& c : _commands)
    if (c.texture.get() == object || c.program.get() == object) return true;
  return false;
}

void Renderer::setProjection(const Mat4& projection) {
  // Setting an identical matrix must not break the batch. The comparison is bitwise, so 0 and -0
  // count as different, which costs only an extra flush.
  if (std::memcmp(projection.m, _projection.m, sizeof _projection.m) == 0) return;
  // The projection reaches the shader during flush, not when a draw is queued, so waiting draws
  // must go out before it is replaced.
  flush();
  _projection = projection;
}

void Renderer::pushProjection() { _projectionStack.push_back(_projection); }

void Renderer::popProjection() {
  if (_projectionStack.empty()) {
    logWarning("renderer: projection stack is empty");
    return;
  }
  // setProjection receives a reference into the stack, so the entry may be popped only afterwards.
  setProjection(_projectionStack.back());
  _projectionStack.pop_back();
}

// An explicit program wins. Otherwise the texture decides: none gives the plain colour program, an
// A8 texture the alpha one, other formats the ordinary texture program. The result is null if the
// built-in cannot be made, and the callers then drop the draw.
GLProgram* Renderer::resolveProgram(Texture2D* texture, GLProgram* program) {
  if (program) return program;
  const BuiltInProgram which = !texture                                                ? BuiltInProgram::Color
                               : texture->getPixelFormat() == Texture2D::PixelFormat::A8 ? BuiltInProgram::TextureA8Color
                                                                                        : BuiltInProgram::TextureColor;
  GLProgramCache* cache = GLProgramCache::getInstance();
  GLProgram* p = cache->getBuiltInProgram(which);
  if (!p) {
    // Covers a cache that has been emptied or not yet filled; programs already present are not
    // compiled again.
    cache->loadDefaultGLPrograms();
    p = cache->getBuiltInProgram(which);
  }
  return p;
}

// Makes room for the vertices and ensures that the last command matches the state, then returns
// the batch index of the first new vertex. The caller must append exactly vertexCount vertices
// next, or later commands would start at the wrong place.
uint16_t Renderer::beginGeometry(size_t vertexCount, Texture2D* texture, GLProgram* program, const BlendFunc& blend) {
  // This has to precede the comparison below, since a flush empties the command list. Exactly
  // 65536 vertices still fit; one more starts a new batch.
  if (_vertexCount + vertexCount > kMaxVertices) flush();
  // Only the last command can be extended. Joining an earlier one with equal state would change
  // the drawing order.
  if (_commands.empty() || _commands.back().texture.get() != texture || _commands.back().program.get() != program ||
      _commands.back().blend != blend) {
    Command c;
    c.texture = texture;
    c.program = program;
    c.blend = blend;
    c.firstVertex = _vertexCount;
    c.firstIndex = _indices.size();
    _commands.push_back(std::move(c));
  }
  // The cast loses nothing: callers ask for at least one vertex, so after the check above the
  // count is at most 65535.
  return static_cast<uint16_t>(_vertexCount);
}

// The storage only grows (and is not cleared): a steady frame writes its
// vertices into memory it already has, once each.
V3F_C4B_T2F* Renderer::appendVertices(size_t count) {
  const size_t at = _vertexCount;
  _vertexCount += count;
  // The vector's size is the storage and _vertexCount the part in use. Resizing may move the
  // storage, so a returned pointer is good only until the next append.
  if (_vertexCount > _vertices.size()) _vertices.resize(std::max(_vertexCount, 2 * _vertices.size()));
  return _vertices.data() + at;
}

void Renderer::appendQuadIndices(uint16_t firstVertex, size_t quadCount) {
  size_t at = _indices.size();
  _indices.resize(at + quadCount * 6);
  writeQuadIndices(_indices.data() + at, firstVertex, quadCount);
}

// Turns a command of shared-index quads into one with its own indices, so that a mesh can join it.
// It must be the last command, as the indices go at the end of the list and have to stay
// contiguous. Two quads starting at vertex 8 become 12 indices between 8 and 15.
void Renderer::moveQuadsToOwnIndices(Command& c) {
  if (!c.sharedQuadIndices) return;
  c.sharedQuadIndices = false;
  c.firstIndex = _indices.size();
  c.indexCount = c.quadCount * 6;
  appendQuadIndices(static_cast<uint16_t>(c.firstVertex), c.quadCount);
  c.quadCount = 0;
}

void Renderer::drawQuad(const V3F_C4B_T2F_Quad& quad, const Mat4& modelView, Texture2D* texture,
                        GLProgram* program, const BlendFunc& blend) {
  drawQuads(&quad, 1, modelView, texture, program, blend);
}

void Renderer::drawQuads(const V3F_C4B_T2F_Quad* quads, size_t count, const Mat4& modelView, Texture2D* texture,
                         GLProgram* program, const BlendFunc& blend) {
  if (!quads || count == 0) return;
  // Resolved before batching, so that a null program and the same built-in passed explicitly end
  // up in one command.
  program = resolveProgram(texture, program);
  if (!program) return;
  Float4 columns[4];
  loadColumns(modelView, columns);
  while (count > 0) {
    // 20000 quads go out as 16384 and then 3616; the second round finds the batch full and flushes
    // it.
    size_t n = std::min(count, kMaxQuads);
    uint16_t base = beginGeometry(n * 4, texture, program, blend);
    V3F_C4B_T2F* out = appendVertices(n * 4);
    bool untinted = true;
    // writeQuad stands to the left of && so that it runs for each quad, even once a tinted one has
    // been found.
    for (size_t q = 0; q < n; ++q, out += 4) untinted = writeQuad(quads[q], columns, out) && untinted;
    addQuadsToCommand(base, n, untinted);
    quads += n;
    count -= n;
  }
}

void Renderer::addQuadsToCommand(uint16_t firstVertex, size_t quadCount, bool untinted) {
  Command& cmd = _commands.back();
  // One tinted quad is enough to make the whole command use vertex colours.
  cmd.untinted = cmd.untinted && untinted;
  if (cmd.sharedQuadIndices) {
    // No indices are written here: the command's quads are consecutive in the vertex array, so
    // their number says it all.
    cmd.quadCount += quadCount;
  } else {
    appendQuadIndices(firstVertex, quadCount);
    cmd.indexCount += quadCount * 6;
  }
}

void Renderer::drawTriangles(const V3F_C4B_T2F* verts, size_t vertexCount, const uint16_t* indices,
                             size_t indexCount, const Mat4& modelView, Texture2D* texture, GLProgram* program,
                             const BlendFunc& blend) {
  if (!verts || !indices || vertexCount == 0 || indexCount == 0) return;
  if (vertexCount > kMaxVertices) {
    logWarning("renderer: %zu vertices in one mesh (at most %zu)", vertexCount, kMaxVertices);
    return;
  }
  // Checked before anything is queued, so a rejected mesh leaves the batch as it was. An index
  // past the mesh would pick up vertices of another draw.
  for (size_t i = 0; i < indexCount; ++i) {
    if (indices[i] >= vertexCount) {
      logWarning("renderer: index %u outside a mesh of %zu vertices", static_cast<unsigned>(indices[i]), vertexCount);
      return;
    }
  }
  program = resolveProgram(texture, program);
  if (!program) return;
  uint16_t base = beginGeometry(vertexCount, texture, program, blend);
  moveQuadsToOwnIndices(_commands.back());
  // The colours of a mesh are not examined, so the command has to keep its colour array.
  _commands.back().untinted = false;
  Float4 columns[4];
  loadColumns(modelView, columns);
  V3F_C4B_T2F* out = appendVertices(vertexCount);
  for (size_t i = 0; i < vertexCount; ++i, ++out) {
    *out = verts[i];
    out->vertices = movedBy(columns, verts[i].vertices);
  }
  size_t at = _indices.size();
  _indices.resize(at + indexCount);
  // Mesh indices become batch indices: with base 100, index 3 becomes 103. The sum stays below
  // 65536 because beginGeometry made room for the whole mesh.
  for (size_t i = 0; i < indexCount; ++i) _indices[at + i] = static_cast<uint16_t>(base + indices[i]);
  _commands.back().indexCount += indexCount;
}

// Creates the GL objects on first use and again when the context generation changes. The old names
// are not deleted, since they belonged to the former context.
void Renderer::ensureBuffers() {
  unsigned generation = GLView::getContextGeneration();
  if (_buffersGeneration == generation && _vbo && _ibo && _quadIbo) return;
  glGenBuffers(1, &_vbo);
  glGenBuffers(1, &_ibo);
  glGenBuffers(1, &_quadIbo);
  // Makes uploadReusing allocate storage for the new, still empty buffers.
  _vboCapacity = _iboCapacity = 0;
  // Every batch of quads draws from the same indices: made once for the most
  // quads one batch can hold.
  std::vector<uint16_t> quadIndices(kMaxQuads * 6);
  writeQuadIndices(quadIndices.data(), 0, kMaxQuads);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(uint16_t)),
               quadIndices.data(), GL_STATIC_DRAW);
  // This program is not in the program cache, so the cache's reload does not reach it and it is
  // rebuilt here.
  if (_untinted)
    _untinted->reload();
  else
    _untinted = GLProgram::createWithByteArrays(kUntintedVertexShader, kUntintedFragmentShader);
  _buffersGeneration = generation;
}

// Moves the start of the vertex data instead of the indices, so that shared indices counting from
// 0 can reach quads anywhere in the batch. The vertex buffer must be bound to GL_ARRAY_BUFFER, as
// the pointers are offsets into it.
void Renderer::pointAttributesAt(size_t firstVertex) {
  const GLsizei stride = sizeof(V3F_C4B_T2F);
  const size_t base = firstVertex * sizeof(V3F_C4B_T2F);
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(V3F_C4B_T2F, vertices)));
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(V3F_C4B_T2F, texCoords)));
  // Normalised: bytes 0 to 255 reach the shader as 0 to 1.
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(base + offsetof(V3F_C4B_T2F, colors)));
}

void Renderer::useProgramFor(const Command& c, const GLProgram* textureProgram, const GLProgram*& current,
                             bool& colorArray) {
  // The cheaper program replaces only the built-in texture program, where multiplying by opaque
  // white changes nothing. A custom program may use the colour differently and is left as it is.
  const bool untinted =
      !_plainSprites && c.untinted && c.texture && c.program.get() == textureProgram && _untinted && _untinted->getProgram();
  GLProgram* wanted = untinted ? _untinted.get() : c.program.get();
  if (wanted != current) {
    current = wanted;
    wanted->use();
    // The projection alone is enough, since the vertices already contain the model-view. It is set
    // at each switch because uniforms belong to a program.
    wanted->setMVPMatrix(_projection);
  }
  // The two being equal means the array is in the wrong state: on for an untinted command or off
  // for a tinted one.
  if (untinted == colorArray) {
    colorArray = !untinted;
    if (colorArray)
      glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    else
      glDisableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
  }
}

void Renderer::flush() {
  // The second test stops a flush from starting inside another, which would replay the same
  // commands.
  if (_commands.empty() || _flushing) return;
  _flushing = true;
  ensureBuffers();
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  uploadReusing(GL_ARRAY_BUFFER, _vboCapacity, _vertices.data(), _vertexCount * sizeof(V3F_C4B_T2F));
  // A batch made only of quads has no indices of its own and skips this upload.
  if (!_indices.empty()) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    uploadReusing(GL_ELEMENT_ARRAY_BUFFER, _iboCapacity, _indices.data(), _indices.size() * sizeof(uint16_t));
  }
  glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
  glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
  glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);

  const GLProgram* textureProgram = GLProgramCache::getInstance()->getBuiltInProgram(BuiltInProgram::TextureColor);
  const GLProgram* current = nullptr;
  // Matches the colour array enabled just above; useProgramFor keeps the two in step.
  bool colorArray = true;
  GLuint boundIndices = 0;
  // A value no command starts at, so the first draw sets the attribute pointers.
  size_t attributesAt = SIZE_MAX;
  for (const Command& c : _commands) {
    const size_t indexCount = c.sharedQuadIndices ? c.quadCount * 6 : c.indexCount;
    if (indexCount == 0) continue;
    useProgramFor(c, textureProgram, current, colorArray);
    if (c.texture) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, c.texture->getName());
    }
    if (c.blend.isDisabled()) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      glBlendFunc(c.blend.src, c.blend.dst);
    }
    // Shared quad indices count from the command's first vertex; a mesh's
    // own indices from the start of the batch.
    const GLuint indices = c.sharedQuadIndices ? _quadIbo : _ibo;
    // For shared quads starting at vertex 8 the pointers move to vertex 8, and index 0 then means
    // that vertex. Meshes keep the pointers at 0 because their indices already include the offset.
    const size_t firstVertex = c.sharedQuadIndices ? c.firstVertex : 0;
    const size_t firstIndex = c.sharedQuadIndices ? 0 : c.firstIndex;
    if (indices != boundIndices) {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
      boundIndices = indices;
    }
    if (firstVertex != attributesAt) {
      pointAttributesAt(firstVertex);
      attributesAt = firstVertex;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(firstIndex * sizeof(uint16_t)));
    ++_drawCalls;
    _drawnTriangles += static_cast<unsigned>(indexCount / 3);
  }
  _drawnVertices += static_cast<unsigned>(_vertexCount);

  // Leave no buffer bound and no array enabled: direct GL code after a flush
  // may use client-side arrays.
  glDisableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
  glDisableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
  glDisableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  // Only the count is reset; the vertex storage stays for the next batch.
  _vertexCount = 0;
  _indices.clear();
  _commands.clear();
  _flushing = false;
}

void Renderer::drawCustom(const std::function<void()>& fn) {
  // What the function draws directly must come after the draws queued before it.
  flush();
  if (fn) fn();
}

void Renderer::clear(const Color4F& color, float depth, int stencil, GLbitfield mask) {
  // Draws queued before the clear must be wiped by it, not appear on top of it.
  flush();
  glClearColor(color.r, color.g, color.b, color.a);
  glClearDepthf(depth);
  glClearStencil(stencil);
  glClear(mask);
}

Image* Renderer::readPixels(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) {
    logWarning("renderer: cannot read %d x %d pixels", width, height);
    return nullptr;
  }
  // Brings the framebuffer up to date, so that queued draws are in the picture.
  flush();
  return readFramebufferPixels(x, y, width, height);
}

void Renderer::resetStats() {
  _drawCalls = 0;
  _drawnVertices = 0;
  _drawnTriangles = 0;
}

}  // namespace engine
