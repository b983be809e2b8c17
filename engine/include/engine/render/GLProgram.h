#pragma once
// A linked GL ES 2.0 program with the engine's fixed attribute slots and its
// own uniform values.
//
// Attributes: a_position (vec4) at 0, a_texCoord (vec2) at 1, a_color (vec4)
// at 2. Uniforms every program may use: u_MVPMatrix (mat4), which the renderer
// sets to its projection (vertices arrive already transformed by their node),
// and the sampler u_texture on unit 0, which holds the draw's texture.
//
// Uniform values set through the setters are kept with the program and sent
// to GL when the renderer draws with it, so that every batch draws with the
// values that were set when its quads were added: a changed value first
// flushes the draws queued with the old one.

#include <GLES2/gl2.h>

#include <map>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

class GLProgram : public Ref {
 public:
  enum VertexAttrib : GLuint {
    VERTEX_ATTRIB_POSITION = 0,
    VERTEX_ATTRIB_TEX_COORD = 1,
    VERTEX_ATTRIB_COLOR = 2,
  };
  static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
  static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
  static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
  static constexpr const char* UNIFORM_NAME_MVP_MATRIX = "u_MVPMatrix";
  static constexpr const char* UNIFORM_NAME_SAMPLER = "u_texture";

  // Vertex shader of the built-in programs, for pairing with a fragment
  // shader of one's own: gl_Position = u_MVPMatrix * a_position, and it
  // passes a_texCoord as v_texCoord and a_color as v_fragmentColor.
  static const char* const kStandardVertexShader;

  // Compiles and links; compile and link errors are logged with the shader
  // log, and null is returned. Autoreleased.
  static GLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource);
  bool initWithByteArrays(const char* vertexSource, const char* fragmentSource);
  // Compiles the kept sources again (after the GL context was made anew) and
  // sends every stored uniform value again at the next use.
  bool reload();

  GLuint getProgram() const { return _program; }
  // glUseProgram, then the uniform values changed since the last use and the
  // textures bound to units through setUniformTexture.
  void use();
  GLint getUniformLocation(const std::string& name) const;
  GLint getAttribLocation(const std::string& name) const;
  bool hasUniform(const std::string& name) const { return getUniformLocation(name) >= 0; }

  // Setters of stored values. A name the program does not have is ignored; a
  // value of the wrong type is logged and ignored.
  void setUniformFloat(const std::string& name, float value);
  void setUniformInt(const std::string& name, int value);
  void setUniformVec2(const std::string& name, const Vec2& value);
  void setUniformVec3(const std::string& name, const Vec3& value);
  void setUniformVec4(const std::string& name, const Vec4& value);
  void setUniformVec4(const std::string& name, const Color4F& value);
  void setUniformMat4(const std::string& name, const Mat4& value);
  // Sampler `name` reads `unit`, which gets `texture` bound at each use. Unit
  // 0 is the draw's own texture; the draw's texture wins there when it has one.
  void setUniformTexture(const std::string& name, GLuint unit, GLuint texture);
  // Same, keeping a reference on the texture while it is set.
  void setUniformTexture(const std::string& name, GLuint unit, Texture2D* texture);

  // Sent directly (used by the renderer before each draw).
  void setMVPMatrix(const Mat4& mvp);

  GLProgram();
  ~GLProgram() override;

 private:
  struct Uniform;
  bool build();
  void releaseProgram();
  Uniform* findUniform(const std::string& name, const char* what, bool (*accepts)(GLenum));
  void changed();

  std::string _vertexSource;
  std::string _fragmentSource;
  GLuint _program = 0;
  unsigned _generation = 0;
  GLint _mvpLocation = -1;
  std::map<std::string, std::unique_ptr<Uniform>> _uniforms;
  bool _dirty = false;
};

}  // namespace engine
