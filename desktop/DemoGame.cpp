// The engine demo shown until the game's own application lands.
#include <memory>

#include "GameEntry.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

using namespace engine;

namespace {
struct Box : Node {
  Color4B color;
  void draw(Renderer* r, const Mat4& t, uint32_t) override {
    V3F_C4B_T2F_Quad q{};
    float w = _contentSize.width, h = _contentSize.height;
    q.bl.vertices = {0, 0, 0};
    q.br.vertices = {w, 0, 0};
    q.tl.vertices = {0, h, 0};
    q.tr.vertices = {w, h, 0};
    q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = color;
    r->drawQuad(q, t, nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
  }
};

class DemoApplication : public Application {
 public:
  void initGLContextAttrs() override { GLView::setGLContextAttrs(GLContextAttrs{8, 8, 8, 8, 24, 8}); }
  bool applicationDidFinishLaunching() override {
    Director* d = Director::getInstance();
    if (!d->getOpenGLView()) d->setOpenGLView(createPlatformGLView("demo"));
    d->getOpenGLView()->setDesignResolutionSize(640, 960, ResolutionPolicy::SHOW_ALL);
    d->setViewport();
    Scene* scene = Scene::create();
    for (int i = 0; i < 3; ++i) {
      auto* box = createObject<Box>();
      box->color = Color4B(static_cast<uint8_t>(80 * i + 90), 120, static_cast<uint8_t>(200 - 60 * i), 255);
      box->setContentSize(Size(120, 120));
      box->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
      box->setPosition(160.0f + 160 * i, 480);
      box->runAction(RepeatForever::create(RotateBy::create(2.0f + i, 360)));
      scene->addChild(box);
    }
    d->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override { Director::getInstance()->stopAnimation(); }
  void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }
};
}  // namespace

std::unique_ptr<Application> createDemoApplication() { return std::make_unique<DemoApplication>(); }
