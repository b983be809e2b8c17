#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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
[[maybe_unused]] const bool kRendererObserves = (GLView::addContextObserver(new RendererContextObserver()), true);
}  // namespace
namespace {

constexpr size_t kMaxVertices = 65536;  // 16-bit indices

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
  _vertices.reserve(4096);
  _indices.reserve(6144);
  liveRenderers().push_back(this);
}

Renderer::~Renderer() {
  auto& live = liveRenderers();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (_buffersGeneration && _buffersGeneration == GLView::getContextGeneration()) {
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ibo);
  }
}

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
  if (std::memcmp(projection.m, _projection.m, sizeof _projection.m) == 0) return;
  flush();
  _projection = projection;
}

void Renderer::pushProjection() { _projectionStack.push_back(_projection); }

void Renderer::popProjection() {
  if (_projectionStack.empty()) {
    logWarning("renderer: projection stack is empty");
    return;
  }
  setProjection(_projectionStack.back());
  _projectionStack.pop_back();
}

GLProgram* Renderer::resolveProgram(Texture2D* texture, GLProgram* program) {
  if (program) return program;
  const char* key = !texture                                                ? kProgramColor
                    : texture->getPixelFormat() == Texture2D::PixelFormat::A8 ? kProgramTextureA8Color
                                                                             : kProgramTextureColor;
  GLProgramCache* cache = GLProgramCache::getInstance();
  GLProgram* p = cache->getGLProgram(key);
  if (!p) {
    cache->loadDefaultGLPrograms();
    p = cache->getGLProgram(key);
  }
  return p;
}

uint16_t Renderer::beginGeometry(size_t vertexCount, Texture2D* texture, GLProgram* program, const BlendFunc& blend) {
  if (_vertices.size() + vertexCount > kMaxVertices) flush();
  if (_commands.empty() || _commands.back().texture.get() != texture || _commands.back().program.get() != program ||
      _commands.back().blend != blend) {
    Command c;
    c.texture = texture;
    c.program = program;
    c.blend = blend;
    c.firstIndex = _indices.size();
    _commands.push_back(std::move(c));
  }
  return static_cast<uint16_t>(_vertices.size());
}

void Renderer::drawQuad(const V3F_C4B_T2F_Quad& quad, const Mat4& modelView, Texture2D* texture,
                        GLProgram* program, const BlendFunc& blend) {
  drawQuads(&quad, 1, modelView, texture, program, blend);
}

void Renderer::drawQuads(const V3F_C4B_T2F_Quad* quads, size_t count, const Mat4& modelView, Texture2D* texture,
                         GLProgram* program, const BlendFunc& blend) {
  if (!quads || count == 0) return;
  program = resolveProgram(texture, program);
  if (!program) return;
  const size_t maxQuads = kMaxVertices / 4;
  while (count > 0) {
    size_t n = std::min(count, maxQuads);
    uint16_t base = beginGeometry(n * 4, texture, program, blend);
    for (size_t q = 0; q < n; ++q) {
      const V3F_C4B_T2F* corners = &quads[q].tl;
      for (int c = 0; c < 4; ++c) {
        V3F_C4B_T2F v = corners[c];
        v.vertices = modelView.transformPoint3(v.vertices);
        _vertices.push_back(v);
      }
      // Corners are tl, bl, tr, br: triangles (tl, bl, tr) and (tr, bl, br).
      uint16_t b = static_cast<uint16_t>(base + q * 4);
      const uint16_t idx[6] = {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                               static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 1),
                               static_cast<uint16_t>(b + 3)};
      _indices.insert(_indices.end(), idx, idx + 6);
    }
    _commands.back().indexCount += n * 6;
    quads += n;
    count -= n;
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
  for (size_t i = 0; i < indexCount; ++i) {
    if (indices[i] >= vertexCount) {
      logWarning("renderer: index %u outside a mesh of %zu vertices", static_cast<unsigned>(indices[i]), vertexCount);
      return;
    }
  }
  program = resolveProgram(texture, program);
  if (!program) return;
  uint16_t base = beginGeometry(vertexCount, texture, program, blend);
  for (size_t i = 0; i < vertexCount; ++i) {
    V3F_C4B_T2F v = verts[i];
    v.vertices = modelView.transformPoint3(v.vertices);
    _vertices.push_back(v);
  }
  for (size_t i = 0; i < indexCount; ++i) _indices.push_back(static_cast<uint16_t>(base + indices[i]));
  _commands.back().indexCount += indexCount;
}

void Renderer::ensureBuffers() {
  unsigned generation = GLView::getContextGeneration();
  if (_buffersGeneration == generation && _vbo && _ibo) return;
  glGenBuffers(1, &_vbo);
  glGenBuffers(1, &_ibo);
  _buffersGeneration = generation;
}

void Renderer::flush() {
  if (_commands.empty() || _flushing) return;
  _flushing = true;
  ensureBuffers();
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(V3F_C4B_T2F)), _vertices.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(uint16_t)),
               _indices.data(), GL_STREAM_DRAW);
  const GLsizei stride = sizeof(V3F_C4B_T2F);
  glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
  glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
  glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, vertices)));
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, texCoords)));
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, colors)));

  GLProgram* current = nullptr;
  for (const Command& c : _commands) {
    if (c.indexCount == 0) continue;
    if (c.program.get() != current) {
      current = c.program.get();
      current->use();
      current->setMVPMatrix(_projection);
    }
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
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(c.firstIndex * sizeof(uint16_t)));
    ++_drawCalls;
    _drawnTriangles += static_cast<unsigned>(c.indexCount / 3);
  }
  _drawnVertices += static_cast<unsigned>(_vertices.size());

  // Leave no buffer bound and no array enabled: direct GL code after a flush
  // may use client-side arrays.
  glDisableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
  glDisableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
  glDisableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  _vertices.clear();
  _indices.clear();
  _commands.clear();
  _flushing = false;
}

void Renderer::drawCustom(const std::function<void()>& fn) {
  flush();
  if (fn) fn();
}

void Renderer::clear(const Color4F& color, float depth, int stencil, GLbitfield mask) {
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
  flush();
  return readFramebufferPixels(x, y, width, height);
}

void Renderer::resetStats() {
  _drawCalls = 0;
  _drawnVertices = 0;
  _drawnTriangles = 0;
}

}  // namespace engine
