/*
 * Draws a crowd of moving sprites with plain GL calls, using one texture, one program and a single
 * indexed draw per frame. The constructor works out the turned corners of each sprite once and
 * creates the GL objects; frame() then moves the sprites on the CPU, uploads their vertices and
 * draws them. Construction, frames and destruction all need the same current GL context, which is
 * shared with other benchmarks, so frame() sets its state anew and the destructor unbinds its
 * buffers.
 */
#include "BareSpriteLoop.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "MovingSprites.h"

namespace bench {
namespace {

// Fixed attribute slots, bound by name before linking and used again by frame() and the
// destructor.
constexpr GLuint kPosition = 0, kTexCoord = 1;

// Positions are in screen units from the bottom-left corner. With u_scale = 2 / size, x = 0
// becomes -1 and x = the screen width becomes 2 - 1 = 1, the edges of clip space.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
uniform vec2 u_scale;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
  v_texCoord = a_texCoord;
}
)";

const char* const kFragmentShader = R"(
precision lowp float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// A failed compile is only reported; the shader name is returned all the same and the caller goes
// on to link it.
GLuint compile(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) std::fprintf(stderr, "bare loop: a shader did not compile\n");
  return shader;
}

}  // namespace

BareSpriteLoop::BareSpriteLoop(int count) {
  const float half = kSpriteSide / 2.0f;
  // Texture rows run top-down, so v = 0 is the sprite's top edge.
  const engine::Vec2 unturned[4] = {{-half, half}, {-half, -half}, {half, half}, {half, -half}};
  for (int i = 0; i < count; ++i) {
    Moving m{startPosition(i), velocity(i), {}};
    // Clockwise degrees in a y-up space: the negative of the math angle.
    const float a = -engine::degreesToRadians(rotation(i));
    // For a turn of 90 degrees a is -90, so c = 0 and s = -1: the top-left corner (-half, half)
    // goes to (half, half), the top-right, which is clockwise.
    const float c = std::cos(a), s = std::sin(a);
    for (int k = 0; k < 4; ++k)
      m.corners[k] = {c * unturned[k].x - s * unturned[k].y, s * unturned[k].x + c * unturned[k].y};
    _sprites.push_back(m);
  }
  // Must come before makeBuffers(), which takes the size of the vertex buffer from this vector.
  _vertices.resize(_sprites.size() * 4);
  makeProgram();
  makeTexture();
  makeBuffers();
}

BareSpriteLoop::~BareSpriteLoop() {
  // The engine's benchmarks that follow expect no arrays enabled, no buffers bound.
  glDisableVertexAttribArray(kPosition);
  glDisableVertexAttribArray(kTexCoord);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glDeleteBuffers(1, &_vbo);
  glDeleteBuffers(1, &_ibo);
  glDeleteTextures(1, &_texture);
  // After frame() the program may still be current; GL then deletes it only when it stops being
  // so.
  glDeleteProgram(_program);
}

void BareSpriteLoop::makeProgram() {
  _program = glCreateProgram();
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader), fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  glAttachShader(_program, vs);
  glAttachShader(_program, fs);
  // Attribute locations take effect at the next link, so they are bound before glLinkProgram.
  glBindAttribLocation(_program, kPosition, "a_position");
  glBindAttribLocation(_program, kTexCoord, "a_texCoord");
  glLinkProgram(_program);
  // Attached shaders are only marked here and go away together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  // glUniform calls write to the program in use, so it has to be made current first.
  glUseProgram(_program);
  glUniform2f(glGetUniformLocation(_program, "u_scale"), 2.0f / kScreenWidth, 2.0f / kScreenHeight);
  glUniform1i(glGetUniformLocation(_program, "u_texture"), 0);
}

void BareSpriteLoop::makeTexture() {
  const std::vector<unsigned char> texels = roundTexels();
  glGenTextures(1, &_texture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _texture);
  // The default minifying filter expects mipmaps; as none are uploaded, the texture would be
  // incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSpriteSide, kSpriteSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
}

void BareSpriteLoop::makeBuffers() {
  std::vector<uint16_t> indices;
  for (size_t q = 0; q < _sprites.size(); ++q) {
    // Indices have 16 bits, so count may be at most 16384: the last sprite's corners are then
    // vertices 65532 to 65535.
    const auto b = static_cast<uint16_t>(q * 4);
    // Two triangles share the diagonal between corners 1 and 2. Sprite 1 starts at vertex 4 and
    // gets 4, 5, 6, 6, 5, 7.
    for (int k : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<uint16_t>(b + k));
  }
  glGenBuffers(1, &_ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &_vbo);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  // Only reserves the storage; frame() fills it with glBufferSubData, so _vertices must keep its
  // size.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
}

void BareSpriteLoop::fillVertices() {
  // Same corner order as in the constructor: top-left, bottom-left, top-right, bottom-right.
  static const float kU[4] = {0, 0, 1, 1}, kV[4] = {0, 1, 0, 1};
  Vertex* out = _vertices.data();
  for (Moving& m : _sprites) {
    // The step takes no elapsed time, so the motion depends on the number of frames drawn.
    m.position = moved(m.position, m.velocity);
    for (int k = 0; k < 4; ++k, ++out)
      *out = {m.position.x + m.corners[k].x, m.position.y + m.corners[k].y, kU[k], kV[k]};
  }
}

void BareSpriteLoop::frame() {
  fillVertices();
  // The state is set every frame: the engine's benchmarks run in the same context.
  glUseProgram(_program);
  glBindTexture(GL_TEXTURE_2D, _texture);
  glEnable(GL_BLEND);
  // This blend function expects texels whose colour is already multiplied by alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
  glEnableVertexAttribArray(kPosition);
  glEnableVertexAttribArray(kTexCoord);
  // The pointer arguments are byte offsets into the buffer bound to GL_ARRAY_BUFFER, so _vbo must
  // be bound at this point.
  glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(2 * sizeof(float)));
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_sprites.size() * 6), GL_UNSIGNED_SHORT, nullptr);
}

}  // namespace bench
