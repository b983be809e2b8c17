// Director: the parts that talk to the GL view and the renderer.
#include "engine/Director.h"
#include "engine/Scene.h"

namespace engine {

void Director::setOpenGLView(GLView* view) { _view = view; }
Size Director::getWinSize() const { return Size(640, 960); }
Size Director::getVisibleSize() const { return getWinSize(); }
Vec2 Director::getVisibleOrigin() const { return Vec2::ZERO; }
void Director::setViewport() {}
void Director::drawScene() {}

}  // namespace engine
