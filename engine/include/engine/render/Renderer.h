#pragma once
// Immediate-mode batching of textured and coloured geometry.
//
// Draws are queued: vertices are transformed by their model-view matrix on
// the CPU into one vertex array, and consecutive draws with the same texture,
// program and blend function share one glDrawElements. Queued draws go to GL
// at flush(). Call flush() (or use drawCustom) before touching GL directly:
// framebuffer switches, stencil, scissor or depth state, read-back.
//
// GL state set at each flush: the program and its uniforms, the texture on
// unit 0, blending, the vertex and index buffers (unbound again afterwards)
// and the three vertex attributes. Depth, stencil, scissor and culling are
// left as they are.
//
// Uploads per flush are only the vertices (and the indices of meshes): runs
// of quads draw from one index buffer made once per context, and the vertex
// and index buffers keep their storage from flush to flush, growing when a
// batch needs more. Runs of quads that are all opaque white under the
// built-in texture program draw with that program less its vertex colour
// (a GLProgram of the renderer's own): the same picture, less work for the
// driver.

#include <GLES2/gl2.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;

struct V3F_C4B_T2F {
  Vec3 vertices;
  Color4B colors;
  Vec2 texCoords;
};

// Corners of a quad. Triangles are (tl, bl, tr) and (tr, bl, br).
struct V3F_C4B_T2F_Quad {
  V3F_C4B_T2F tl;
  V3F_C4B_T2F bl;
  V3F_C4B_T2F tr;
  V3F_C4B_T2F br;
};

class Renderer {
 public:
  // The renderer the engine draws with.
  static Renderer* getInstance();

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Projection sent as u_MVPMatrix. Changing it flushes first.
  void setProjection(const Mat4& projection);
  const Mat4& getProjection() const { return _projection; }
  // Saves the projection (render textures draw with their own one).
  void pushProjection();
  void popProjection();

  // texture null: colour only. program null: the built-in program for the
  // texture (A8 textures use the glyph program) or for colour.
  void drawQuad(const V3F_C4B_T2F_Quad& quadInModelSpace, const Mat4& modelView, Texture2D* texture,
                GLProgram* program, const BlendFunc& blend);
  void drawQuads(const V3F_C4B_T2F_Quad* quads, size_t count, const Mat4& modelView, Texture2D* texture,
                 GLProgram* program, const BlendFunc& blend);
  // Indexed triangles (particles, grids, meshes); indices refer to verts.
  void drawTriangles(const V3F_C4B_T2F* verts, size_t vertexCount, const uint16_t* indices,
                     size_t indexCount, const Mat4& modelView, Texture2D* texture, GLProgram* program,
                     const BlendFunc& blend);

  // Sends the queued draws to GL.
  void flush();
  // Flushes, then runs the function (direct GL work in order with the draws).
  void drawCustom(const std::function<void()>& fn);
  // Flushes, then clears the bound framebuffer.
  void clear(const Color4F& color, float depth = 1.0f, int stencil = 0,
             GLbitfield mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  // Flushes and reads pixels of the bound framebuffer (origin bottom-left in
  // GL) into an RGBA image whose rows are top-down. Autoreleased; null on failure.
  Image* readPixels(int x, int y, int width, int height);

  // While set, sprites draw exactly their quads with their blend functions
  // and programs: no blank margins left out, no blending skipped for opaque
  // pictures, no vertex colour of white left out. A stencil is drawn so
  // (every covered pixel counts), and tests compare the two ways.
  void setPlainSprites(bool plainSprites) { _plainSprites = plainSprites; }
  bool isPlainSprites() const { return _plainSprites; }

  bool hasPendingDraws() const { return !_commands.empty(); }
  // glDrawElements calls, vertices and triangles sent since the last reset.
  unsigned getDrawCalls() const { return _drawCalls; }
  unsigned getDrawnVertices() const { return _drawnVertices; }
  unsigned getDrawnTriangles() const { return _drawnTriangles; }
  void resetStats();

  // Flushes every renderer whose queued draws use the object (a program whose
  // uniform values are about to change, a texture whose parameters are).
  static void flushAllUsing(const Ref* object);

 private:
  struct Command {
    RefPtr<Texture2D> texture;
    RefPtr<GLProgram> program;
    BlendFunc blend;
    // Only quads so far: drawn from the shared quad indices with the vertex
    // arrays starting at firstVertex. Once a mesh joins, the command's
    // indices live in _indices (firstIndex, indexCount) like any mesh's.
    bool sharedQuadIndices = true;
    // Only quads with every vertex white at full opacity so far: the built-in
    // texture program may leave its colour out.
    bool untinted = true;
    size_t firstVertex = 0;
    size_t quadCount = 0;
    size_t firstIndex = 0;
    size_t indexCount = 0;
  };
  GLProgram* resolveProgram(Texture2D* texture, GLProgram* program);
  // Makes room for the vertices; starts a new command when the state differs.
  uint16_t beginGeometry(size_t vertexCount, Texture2D* texture, GLProgram* program, const BlendFunc& blend);
  V3F_C4B_T2F* appendVertices(size_t count);
  // Quads just written at firstVertex join the last command.
  void addQuadsToCommand(uint16_t firstVertex, size_t quadCount, bool untinted);
  // The quads of a command written out into _indices, before a mesh joins it.
  void moveQuadsToOwnIndices(Command& command);
  void appendQuadIndices(uint16_t firstVertex, size_t quadCount);
  bool uses(const Ref* object) const;
  void ensureBuffers();
  void pointAttributesAt(size_t firstVertex);
  // The program a command is drawn with: its own, or the untinted one.
  void useProgramFor(const Command& command, const GLProgram* textureProgram, const GLProgram*& current,
                     bool& colorArray);

  Mat4 _projection;
  std::vector<Mat4> _projectionStack;
  // The queued vertices are the first _vertexCount.
  std::vector<V3F_C4B_T2F> _vertices;
  size_t _vertexCount = 0;
  std::vector<uint16_t> _indices;
  std::vector<Command> _commands;
  GLuint _vbo = 0;
  GLuint _ibo = 0;
  GLuint _quadIbo = 0;
  // The built-in texture program less its vertex colour; made with the buffers.
  RefPtr<GLProgram> _untinted;
  // Bytes of storage the vertex and index buffers have now.
  size_t _vboCapacity = 0;
  size_t _iboCapacity = 0;
  unsigned _buffersGeneration = 0;
  unsigned _drawCalls = 0;
  unsigned _drawnVertices = 0;
  unsigned _drawnTriangles = 0;
  bool _flushing = false;
  bool _plainSprites = false;
};

}  // namespace engine
