/*
 * Builds a GL program from two shader sources and keeps its uniform values on the CPU side, by
 * name. Setters only store a value and mark it dirty; use() makes the program current, binds its
 * textures and uploads what changed. Renderer::flushAllUsing is called before a stored value
 * changes or the program is rebuilt. The sources are kept, so reload can build again, for instance
 * in a new GL context, and carry the values over.
 */
#include "engine/render/GLProgram.h"

#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

const char* const GLProgram::kStandardVertexShader = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_fragmentColor = a_color;
  v_texCoord = a_texCoord;
}
)";

namespace {

// Tells which setter stored the value last, and so which fields and which GL call use() needs. The
// GL type alone cannot, since a 2D sampler takes either a plain int or a texture.
enum class Kind { Float, Int, Vec2, Vec3, Vec4, Mat4, Texture };

bool acceptsFloat(GLenum t) { return t == GL_FLOAT; }
// GL sets booleans and samplers through the integer call as well, so an int can choose a sampler's
// unit without binding a texture to it.
bool acceptsInt(GLenum t) { return t == GL_INT || t == GL_BOOL || t == GL_SAMPLER_2D || t == GL_SAMPLER_CUBE; }
bool acceptsVec2(GLenum t) { return t == GL_FLOAT_VEC2; }
bool acceptsVec3(GLenum t) { return t == GL_FLOAT_VEC3; }
bool acceptsVec4(GLenum t) { return t == GL_FLOAT_VEC4; }
bool acceptsMat4(GLenum t) { return t == GL_FLOAT_MAT4; }
// Cube samplers are excluded because use() binds these textures to GL_TEXTURE_2D.
bool acceptsSampler(GLenum t) { return t == GL_SAMPLER_2D; }

// Returns 0 after logging the reason, with nothing left to free; otherwise the caller must delete
// the shader.
GLuint compileShader(GLenum type, const std::string& source) {
  GLuint shader = glCreateShader(type);
  if (!shader) {
    logWarning("shader compile error: glCreateShader failed (no GL context?)");
    return 0;
  }
  const char* src = source.c_str();
  glShaderSource(shader, 1, &src, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    // The reported length includes the terminator. At least one zero byte is allocated, so the log
    // call gets a valid empty string when there is no message.
    std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1), '\0');
    if (len > 1) glGetShaderInfoLog(shader, len, nullptr, text.data());
    logWarning("shader compile error (%s shader): %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment", text.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

struct GLProgram::Uniform {
  GLint location = -1;
  GLenum type = 0;
  // False until a setter has run; use() skips such uniforms, which then keep the value GL gave
  // them at link time.
  bool hasValue = false;
  bool dirty = false;
  Kind kind = Kind::Float;
  float f[16] = {};
  GLint i = 0;
  // Texture uniforms: unit in `i`, texture bound at every use.
  GLuint texture = 0;
  // When set, its current GL name is read at each use, ahead of the number in texture.
  RefPtr<Texture2D> textureRef;
};

GLProgram::GLProgram() = default;

GLProgram::~GLProgram() { releaseProgram(); }

GLProgram* GLProgram::createWithByteArrays(const char* vertexSource, const char* fragmentSource) {
  auto* program = new GLProgram();
  if (!program->initWithByteArrays(vertexSource, fragmentSource)) {
    delete program;
    return nullptr;
  }
  program->autorelease();
  return program;
}

bool GLProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource) {
  if (!vertexSource || !fragmentSource) {
    logWarning("shader compile error: missing shader source");
    return false;
  }
  _vertexSource = vertexSource;
  _fragmentSource = fragmentSource;
  return build();
}

void GLProgram::releaseProgram() {
  // A name from an earlier context must not be deleted, because the current context may have given
  // the same number to another program.
  if (_program && _generation == GLView::getContextGeneration()) glDeleteProgram(_program);
  _program = 0;
}

bool GLProgram::reload() { return build(); }

// The new program is compiled and linked completely before the old one is released, so a failed
// reload leaves the old program and its uniform values in place.
bool GLProgram::build() {
  Renderer::flushAllUsing(this);
  GLuint vs = compileShader(GL_VERTEX_SHADER, _vertexSource);
  GLuint fs = vs ? compileShader(GL_FRAGMENT_SHADER, _fragmentSource) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Attribute slots take effect only at the next link, so they must be bound before glLinkProgram.
  glBindAttribLocation(program, VERTEX_ATTRIB_POSITION, ATTRIBUTE_NAME_POSITION);
  glBindAttribLocation(program, VERTEX_ATTRIB_TEX_COORD, ATTRIBUTE_NAME_TEX_COORD);
  glBindAttribLocation(program, VERTEX_ATTRIB_COLOR, ATTRIBUTE_NAME_COLOR);
  glLinkProgram(program);
  // The shaders are still attached, so GL only marks them here and frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint len = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1), '\0');
    if (len > 1) glGetProgramInfoLog(program, len, nullptr, text.data());
    logWarning("program link error: %s", text.data());
    glDeleteProgram(program);
    return false;
  }
  // Must run before _generation is updated, since it compares the old program's generation with
  // the current one.
  releaseProgram();
  _program = program;
  _generation = GLView::getContextGeneration();

  // Active uniforms by name; arrays also answer to their bare name.
  std::map<std::string, std::unique_ptr<Uniform>> previous;
  // Keeps the old values at hand while the table is rebuilt. Uniforms missing from the new program
  // are dropped, and earlier Uniform pointers become invalid.
  previous.swap(_uniforms);
  GLint count = 0, maxLen = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLen);
  std::vector<char> nameBuf(static_cast<size_t>(maxLen > 0 ? maxLen : 1) + 1, '\0');
  for (GLint u = 0; u < count; ++u) {
    GLint size = 0;
    GLenum type = 0;
    GLsizei len = 0;
    glGetActiveUniform(program, static_cast<GLuint>(u), static_cast<GLsizei>(nameBuf.size()), &len, &size, &type,
                       nameBuf.data());
    std::string name(nameBuf.data(), static_cast<size_t>(len));
    // GL reports an array as "name[0]"; cutting the suffix lets setters find it as "name". They
    // upload one element, the first.
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "[0]") == 0) name.resize(name.size() - 3);
    auto uniform = std::make_unique<Uniform>();
    uniform->location = glGetUniformLocation(program, name.c_str());
    uniform->type = type;
    // A value is carried over only if name and type both match. It is marked dirty because a
    // freshly linked program starts with default values.
    if (auto it = previous.find(name); it != previous.end() && it->second->type == type && it->second->hasValue) {
      Uniform& old = *it->second;
      uniform->hasValue = true;
      uniform->dirty = true;
      uniform->kind = old.kind;
      std::memcpy(uniform->f, old.f, sizeof uniform->f);
      uniform->i = old.i;
      uniform->texture = old.texture;
      uniform->textureRef = old.textureRef;
      if (uniform->textureRef) uniform->texture = uniform->textureRef->getName();
    }
    _uniforms[name] = std::move(uniform);
  }
  _dirty = true;
  _mvpLocation = glGetUniformLocation(program, UNIFORM_NAME_MVP_MATRIX);
  // glUniform1i acts on the current program, hence the bind around it. Afterwards no program is
  // current, so use() is needed before drawing.
  glUseProgram(program);
  GLint sampler = glGetUniformLocation(program, UNIFORM_NAME_SAMPLER);
  if (sampler >= 0) glUniform1i(sampler, 0);
  glUseProgram(0);
  return true;
}

GLint GLProgram::getUniformLocation(const std::string& name) const {
  auto it = _uniforms.find(name);
  return it == _uniforms.end() ? -1 : it->second->location;
}

GLint GLProgram::getAttribLocation(const std::string& name) const {
  return _program ? glGetAttribLocation(_program, name.c_str()) : -1;
}

// An unknown name is passed over without a warning, as GLSL compilers remove uniforms that a
// shader does not use. A type mismatch is logged, with what serving only as text for the message.
GLProgram::Uniform* GLProgram::findUniform(const std::string& name, const char* what, bool (*accepts)(GLenum)) {
  auto it = _uniforms.find(name);
  if (it == _uniforms.end()) return nullptr;
  if (!accepts(it->second->type)) {
    logWarning("uniform %s: cannot take a %s value", name.c_str(), what);
    return nullptr;
  }
  return it->second.get();
}

// Setters call this before they touch the stored value, so whatever the flush submits still sees
// the old one.
void GLProgram::changed() {
  Renderer::flushAllUsing(this);
  _dirty = true;
}

void GLProgram::setUniformFloat(const std::string& name, float value) {
  Uniform* u = findUniform(name, "float", acceptsFloat);
  // Setting an equal value returns before changed(), which spares a flush and an upload.
  if (!u || (u->hasValue && u->f[0] == value)) return;
  changed();
  u->f[0] = value;
  u->kind = Kind::Float;
  u->hasValue = u->dirty = true;
}

void GLProgram::setUniformInt(const std::string& name, int value) {
  Uniform* u = findUniform(name, "int", acceptsInt);
  // The kind is compared too: a sampler holding a texture on unit 1 that is now set to int 1 must
  // go on and drop that texture, or use() would keep binding it.
  if (!u || (u->hasValue && u->kind == Kind::Int && u->i == value)) return;
  changed();
  u->i = value;
  u->kind = Kind::Int;
  u->texture = 0;
  u->textureRef.reset();
  u->hasValue = u->dirty = true;
}

void GLProgram::setUniformVec2(const std::string& name, const Vec2& value) {
  Uniform* u = findUniform(name, "vec2", acceptsVec2);
  if (!u || (u->hasValue && u->f[0] == value.x && u->f[1] == value.y)) return;
  changed();
  u->f[0] = value.x;
  u->f[1] = value.y;
  u->kind = Kind::Vec2;
  u->hasValue = u->dirty = true;
}

void GLProgram::setUniformVec3(const std::string& name, const Vec3& value) {
  Uniform* u = findUniform(name, "vec3", acceptsVec3);
  if (!u || (u->hasValue && u->f[0] == value.x && u->f[1] == value.y && u->f[2] == value.z)) return;
  changed();
  u->f[0] = value.x;
  u->f[1] = value.y;
  u->f[2] = value.z;
  u->kind = Kind::Vec3;
  u->hasValue = u->dirty = true;
}

void GLProgram::setUniformVec4(const std::string& name, const Vec4& value) {
  Uniform* u = findUniform(name, "vec4", acceptsVec4);
  const float v[4] = {value.x, value.y, value.z, value.w};
  // Compares bits rather than numbers, so 0.0 and -0.0 count as different and an identical NaN as
  // equal.
  if (!u || (u->hasValue && std::memcmp(u->f, v, sizeof v) == 0)) return;
  changed();
  std::memcpy(u->f, v, sizeof v);
  u->kind = Kind::Vec4;
  u->hasValue = u->dirty = true;
}

void GLProgram::setUniformVec4(const std::string& name, const Color4F& value) {
  setUniformVec4(name, Vec4(value.r, value.g, value.b, value.a));
}

void GLProgram::setUniformMat4(const std::string& name, const Mat4& value) {
  Uniform* u = findUniform(name, "mat4", acceptsMat4);
  if (!u || (u->hasValue && std::memcmp(u->f, value.m, sizeof value.m) == 0)) return;
  changed();
  std::memcpy(u->f, value.m, sizeof value.m);
  u->kind = Kind::Mat4;
  u->hasValue = u->dirty = true;
}

void GLProgram::setUniformTexture(const std::string& name, GLuint unit, GLuint texture) {
  Uniform* u = findUniform(name, "texture", acceptsSampler);
  if (!u) return;
  // A stored Texture2D forces an update even if its name matches, so that the reference is
  // released. The raw name is not kept alive here; its owner must do that.
  if (u->hasValue && u->kind == Kind::Texture && u->i == static_cast<GLint>(unit) && u->texture == texture &&
      !u->textureRef)
    return;
  changed();
  u->i = static_cast<GLint>(unit);
  u->texture = texture;
  u->textureRef.reset();
  u->kind = Kind::Texture;
  u->hasValue = u->dirty = true;
}

void GLProgram::setUniformTexture(const std::string& name, GLuint unit, Texture2D* texture) {
  Uniform* u = findUniform(name, "texture", acceptsSampler);
  if (!u) return;
  // Compares the object and not its GL name, because use() asks the object for its name each time.
  if (u->hasValue && u->kind == Kind::Texture && u->i == static_cast<GLint>(unit) && u->textureRef.get() == texture)
    return;
  changed();
  u->i = static_cast<GLint>(unit);
  u->textureRef = texture;
  u->texture = texture ? texture->getName() : 0;
  u->kind = Kind::Texture;
  u->hasValue = u->dirty = true;
}

void GLProgram::setMVPMatrix(const Mat4& mvp) {
  // Uploaded at once and not stored, so this program must already be current through use(). A
  // shader without the matrix has location -1 and is skipped.
  if (_mvpLocation >= 0) glUniformMatrix4fv(_mvpLocation, 1, GL_FALSE, mvp.m);
}

void GLProgram::use() {
  glUseProgram(_program);
  if (!_program) return;
  bool boundUnits = false;
  for (auto& [name, uptr] : _uniforms) {
    Uniform& u = *uptr;
    if (!u.hasValue) continue;
    // Texture units are shared by all programs, so the bindings are renewed at every use, even
    // when no value changed.
    if (u.kind == Kind::Texture) {
      GLuint tex = u.textureRef ? u.textureRef->getName() : u.texture;
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.i));
      glBindTexture(GL_TEXTURE_2D, tex);
      boundUnits = true;
    }
    // Uniform values live in the GL program and survive a switch to another one, so only changed
    // ones are sent.
    if (!_dirty || !u.dirty) continue;
    u.dirty = false;
    switch (u.kind) {
      case Kind::Float: glUniform1f(u.location, u.f[0]); break;
      case Kind::Int:
      case Kind::Texture: glUniform1i(u.location, u.i); break;
      case Kind::Vec2: glUniform2fv(u.location, 1, u.f); break;
      case Kind::Vec3: glUniform3fv(u.location, 1, u.f); break;
      case Kind::Vec4: glUniform4fv(u.location, 1, u.f); break;
      case Kind::Mat4: glUniformMatrix4fv(u.location, 1, GL_FALSE, u.f); break;
    }
  }
  _dirty = false;
  // Makes unit 0 active again, so that later texture binds do not land on the last unit used here.
  if (boundUnits) glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine
