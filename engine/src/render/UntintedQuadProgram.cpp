/*
 * Builds a GL program that draws textured quads without a colour attribute, and makes it current
 * with a given projection. make() has to succeed before use() is called, in the same context;
 * after a failed build the stored program is 0.
 */
#include "UntintedQuadProgram.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"

namespace engine {
namespace {

// The standard vertex shader less a_color; the fragment shader is the
// texture program's with its colour factor of one left out (same precisions).
const char* const kVertexShader = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_texCoord = a_texCoord;
}
)";

const char* const kFragmentShader = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// Returns 0 on failure, after deleting the shader object, so the caller has nothing left to
// release.
GLuint compiled(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    logWarning("renderer: the untinted quad shader did not compile");
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool UntintedQuadProgram::make() {
  GLuint vs = compiled(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = compiled(GL_FRAGMENT_SHADER, kFragmentShader);
  GLuint program = vs && fs ? glCreateProgram() : 0;
  if (program) {
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect at link time, so they are bound before it. Using GLProgram's numbers
    // lets this program read vertex arrays set up for those slots.
    glBindAttribLocation(program, GLProgram::VERTEX_ATTRIB_POSITION, GLProgram::ATTRIBUTE_NAME_POSITION);
    glBindAttribLocation(program, GLProgram::VERTEX_ATTRIB_TEX_COORD, GLProgram::ATTRIBUTE_NAME_TEX_COORD);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
      logWarning("renderer: the untinted quad program did not link");
      glDeleteProgram(program);
      program = 0;
    }
  }
  // Deleting an attached shader only marks it, and it lives as long as the program needs it. A 0
  // from a failed compile is ignored by GL.
  glDeleteShader(vs);
  glDeleteShader(fs);
  _program = program;
  _mvpLocation = program ? glGetUniformLocation(program, GLProgram::UNIFORM_NAME_MVP_MATRIX) : -1;
  if (program) {
    // glUniform1i writes to the current program, hence the switch, which stays in force after
    // return. The sampler reads texture unit 0; the value is kept by the program, so use() need
    // not set it.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, GLProgram::UNIFORM_NAME_SAMPLER), 0);
  }
  return program != 0;
}

void UntintedQuadProgram::destroy() {
  if (_program) glDeleteProgram(_program);
  // Makes isMade() false and a second destroy() do nothing.
  _program = 0;
}

void UntintedQuadProgram::use(const Mat4& projection) const {
  glUseProgram(_program);
  glUniformMatrix4fv(_mvpLocation, 1, GL_FALSE, projection.m);
}

}  // namespace engine
