/*
 * Keeps shader programs in a map by string key and mirrors the built-in ones in an array, so that
 * a renderer can find them without a string lookup. Changes to a single key go through
 * noteKeyChanged, which brings the array back in line with the map. A context observer registered
 * at start-up recompiles the stored programs in a new GL context and then adds the built-ins still
 * absent. A program that fails to build is logged and the rest carry on.
 */
#include "engine/render/GLProgramCache.h"

#include <algorithm>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"

namespace engine {

namespace {
// Programs are compiled again in every new context; the built-in ones are there from the start.
struct ProgramCacheContextObserver : GLContextObserver {
  // Reloading comes first: in the other order, built-ins just created would be compiled a second
  // time.
  void glContextReady() override {
    GLProgramCache::getInstance()->reloadAllGLPrograms();
    GLProgramCache::getInstance()->loadDefaultGLPrograms();
  }
};
// The comma expression registers the observer while statics are initialised; the constant exists
// only for that side effect.
[[maybe_unused]] const bool kProgramCacheObserves = (GLView::addContextObserver(new ProgramCacheContextObserver()), true);
}  // namespace
namespace {

const char* const kTextureColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

const char* const kColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
void main() {
  gl_FragColor = v_fragmentColor;
}
)";

// The test uses the texel's own alpha, before the vertex colour is applied, so fading a sprite
// does not change its outline.
const char* const kTextureColorAlphaTestFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alpha_value;
void main() {
  vec4 texColor = texture2D(u_texture, v_texCoord);
  if (texColor.a <= u_alpha_value) discard;
  gl_FragColor = v_fragmentColor * texColor;
}
)";

// An alpha texture samples as black plus alpha, so only .a is used. It scales all four colour
// components, which gives premultiplied output.
const char* const kTextureA8ColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord).a;
}
)";

struct BuiltIn {
  const char* key;
  const char* fragment;
};

// In the order of BuiltInProgram.
const BuiltIn kBuiltIns[] = {
    {kProgramTextureColor, kTextureColorFrag},
    {kProgramColor, kColorFrag},
    {kProgramTextureColorAlphaTest, kTextureColorAlphaTestFrag},
    {kProgramTextureA8Color, kTextureA8ColorFrag},
};
// Catches a missing or extra row, but not rows in the wrong order.
static_assert(std::size(kBuiltIns) == static_cast<size_t>(BuiltInProgram::Count));

}  // namespace

GLProgramCache* GLProgramCache::getInstance() {
  // Never destroyed: programs must not be deleted after the GL context is gone.
  static GLProgramCache* instance = new GLProgramCache();
  return instance;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
  if (!program) {
    logWarning("program cache: no program to add under %s", key.c_str());
    return;
  }
  _programs[key] = program;
  noteKeyChanged(key);
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) const {
  auto it = _programs.find(key);
  return it == _programs.end() ? nullptr : it->second.get();
}

void GLProgramCache::removeGLProgram(const std::string& key) {
  _programs.erase(key);
  noteKeyChanged(key);
}

// Reads the map back instead of taking the program, so it serves removal too: the erased key
// yields null.
void GLProgramCache::noteKeyChanged(const std::string& key) {
  for (size_t i = 0; i < std::size(kBuiltIns); ++i)
    if (key == kBuiltIns[i].key) _builtIns[i] = getGLProgram(key);
}

void GLProgramCache::loadDefaultGLPrograms() {
  for (const BuiltIn& b : kBuiltIns) {
    // A program already stored under a built-in key is kept.
    if (_programs.count(b.key)) continue;
    GLProgram* program = GLProgram::createWithByteArrays(GLProgram::kStandardVertexShader, b.fragment);
    if (program)
      addGLProgram(program, b.key);
    else
      logWarning("program cache: built-in program %s failed", b.key);
  }
}

void GLProgramCache::reloadDefaultGLPrograms() {
  for (const BuiltIn& b : kBuiltIns) {
    auto it = _programs.find(b.key);
    if (it == _programs.end()) continue;
    // Rebuilds the same object, so pointers to it held elsewhere stay valid.
    if (!it->second->initWithByteArrays(GLProgram::kStandardVertexShader, b.fragment))
      logWarning("program cache: built-in program %s failed", b.key);
  }
  loadDefaultGLPrograms();
}

void GLProgramCache::reloadAllGLPrograms() {
  for (auto& [key, program] : _programs)
    if (!program->reload()) logWarning("program cache: program %s failed to reload", key.c_str());
}

void GLProgramCache::removeAllGLPrograms() {
  _programs.clear();
  // The array has to be emptied with the map, or it would still name dropped programs.
  std::fill(std::begin(_builtIns), std::end(_builtIns), nullptr);
}

}  // namespace engine
