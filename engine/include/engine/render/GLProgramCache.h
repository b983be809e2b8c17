#pragma once
// Programs shared by name, with the engine's built-in programs.

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/GLProgram.h"

namespace engine {

// Texture times vertex colour (sprites; premultiplied colours).
constexpr const char* kProgramTextureColor = "engine.tex_color";
// Vertex colour only (solid layers, shapes).
constexpr const char* kProgramColor = "engine.color";
// Texture times vertex colour; fragments whose texture alpha is at or below
// the uniform u_alpha_value (0 by default) are discarded (stencil masks).
constexpr const char* kProgramTextureColorAlphaTest = "engine.tex_color_alpha_test";
// Alpha-only texture (label glyphs): vertex colour times the texture's alpha,
// which is premultiplied when the vertex colour is.
constexpr const char* kProgramTextureA8Color = "engine.tex_a8_color";

// The built-in programs, in the order of the keys above.
enum class BuiltInProgram { TextureColor, Color, TextureColorAlphaTest, TextureA8Color, Count };

class GLProgramCache {
 public:
  static GLProgramCache* getInstance();

  // Stores the program under the key, replacing (and releasing) an older one.
  void addGLProgram(GLProgram* program, const std::string& key);
  // Null when there is none.
  GLProgram* getGLProgram(const std::string& key) const;
  void removeGLProgram(const std::string& key);
  // The program cached under a built-in key, found without a look-up by name
  // (the renderer asks for one for every sprite drawn). Null when there is none.
  GLProgram* getBuiltInProgram(BuiltInProgram which) const { return _builtIns[static_cast<int>(which)]; }
  size_t size() const { return _programs.size(); }

  // Compiles the built-in programs that are not cached yet.
  void loadDefaultGLPrograms();
  // Compiles the built-in programs again in place (the same objects, so nodes
  // that hold them keep working), making missing ones.
  void reloadDefaultGLPrograms();
  // Compiles every cached program again in place, after a new GL context.
  void reloadAllGLPrograms();
  void removeAllGLPrograms();

 private:
  GLProgramCache() = default;
  // Keeps _builtIns in step with _programs after the key changed.
  void noteKeyChanged(const std::string& key);
  std::map<std::string, RefPtr<GLProgram>> _programs;
  GLProgram* _builtIns[static_cast<int>(BuiltInProgram::Count)] = {};
};

}  // namespace engine
