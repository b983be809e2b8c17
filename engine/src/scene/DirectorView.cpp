// Director: the parts that talk to the GL view and the renderer.
#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

void Director::setOpenGLView(GLView* view) {
  if (view == _view) return;
  setRetained(_view, view);
  if (_view) {
    _view->makeCurrent();
    if (!_renderer) _renderer = Renderer::getInstance();
    GLProgramCache::getInstance()->loadDefaultGLPrograms();
    setViewport();
  }
}

Size Director::getWinSize() const {
  if (!_view) return Size::ZERO;
  Size design = _view->getDesignResolutionSize();
  return design.width > 0 ? design : _view->getFrameSize();
}

Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : Size::ZERO; }
Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2::ZERO; }

void Director::setViewport() {
  if (!_view) return;
  _view->bindDefaultFramebuffer();
  _view->applyViewPort();
  Size win = getWinSize();
  _projection = Mat4::orthographic(0, win.width, 0, win.height, -1024, 1024);
  if (_renderer) _renderer->setProjection(_projection);
}

void Director::drawScene() {
  if (!_view || !_renderer) return;
  _view->makeCurrent();
  setViewport();
  // Colour only: nothing tests depth, and a clipping node clears its own
  // stencil bit before it marks it, so clearing those buffers every frame
  // was work for no reader.
  _renderer->clear(_clearColor, 1.0f, 0, GL_COLOR_BUFFER_BIT);
  if (_runningScene) _runningScene->visit(_renderer, Mat4::IDENTITY, 0);
  _renderer->flush();
  _view->swapBuffers();
}

}  // namespace engine
