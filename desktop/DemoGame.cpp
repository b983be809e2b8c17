// The engine demo (--demo): a particle system, a skeletal armature and a
// scrolling list, drawn with sprites and labels.
#include <memory>
#include <string>

#include "GameEntry.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

namespace {
// Builds its whole scene once at launch; after that, repeating actions on the particles and the
// list keep it moving without any input.
class DemoApplication : public Application {
 public:
  void initGLContextAttrs() override { GLView::setGLContextAttrs(GLContextAttrs{8, 8, 8, 8, 24, 8}); }

  bool applicationDidFinishLaunching() override {
    Director* d = Director::getInstance();
    // A view that is already set is kept, so one is created only when the director has none.
    if (!d->getOpenGLView()) d->setOpenGLView(createPlatformGLView("demo"));
    // The positions below are in this 640 by 960 space, whatever the window's real size; x = 320
    // is its middle.
    d->getOpenGLView()->setDesignResolutionSize(640, 960, ResolutionPolicy::SHOW_ALL);
    d->setViewport();
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(40, 60, 90, 255)));

    if (Label* title = Label::createWithTTF("Engine demo", "fonts/Chewy.ttf", 48)) {
      title->setPosition(320, 900);
      scene->addChild(title, 5);
    }
    // A skeletal armature: the food truck driving on the spot.
    ArmatureDataManager::getInstance()->addArmatureFileInfo("truck/truck0.png", "truck/truck0.plist",
                                                            "truck/truck.ExportJson");
    if (Armature* truck = Armature::create("truck")) {
      truck->setPosition(320, 640);
      truck->setScale(0.8f);
      truck->getAnimation()->play("run", -1, 1);
      scene->addChild(truck, 2);
    }
    // A particle system: confetti bursting above the truck, again and again.
    if (ParticleSystem* stars = ParticleSystem::create("particle/finish.plist")) {
      stars->setPosition(320, 800);
      scene->addChild(stars, 3);
      // Restarts the burst every 2.5 s. The lambda holds a plain pointer to the same node that
      // runs the action and does not keep it alive. The nullptr ends the sequence's argument list.
      stars->runAction(RepeatForever::create(
          Sequence::create(DelayTime::create(2.5f), CallFunc::create([stars] { stars->resetSystem(); }), nullptr)));
    }
    // A scrolling list of coloured tiles with labels.
    auto* list = ui::ScrollView::create();
    list->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    list->setContentSize(Size(600, 220));
    // Twelve tiles at a 150 pitch make 1800, three times the visible 600, which leaves 1200 to
    // scroll. The 12 and the 150 must match the loop below.
    list->setInnerContainerSize(Size(12 * 150.0f, 220));
    list->setPosition(Vec2(20, 120));
    list->setBounceEnabled(true);
    list->setTouchEnabled(true);
    for (int i = 0; i < 12; ++i) {
      // The casts lose nothing for twelve tiles: at i = 11 the colour is 233, 101, 230. From i =
      // 13 the red would pass 255 and wrap.
      auto* tile = LayerColor::create(Color4B(static_cast<uint8_t>(90 + 13 * i), static_cast<uint8_t>(200 - 9 * i),
                                              static_cast<uint8_t>(120 + 10 * i), 255),
                                      130, 200);
      // A 130 wide tile in a 150 slot leaves 10 on either side; the last one runs from 1660 to
      // 1790.
      tile->setPosition(Vec2(10 + 150.0f * i, 10));
      if (Label* n = Label::createWithTTF(std::to_string(i + 1), "fonts/Chewy.ttf", 60)) {
        // The middle of the 130 by 200 tile, in the tile's own coordinates, so the number scrolls
        // along with it.
        n->setPosition(65, 100);
        tile->addChild(n);
      }
      list->addChild(tile);
    }
    // The explicit orders stack the truck at 2, the confetti at 3, the list at 4 and the title at
    // 5.
    scene->addChild(list, 4);
    // The list scrolls by itself now and then, so screenshots show it moving.
    list->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(1.0f), CallFunc::create([list] { list->scrollToRight(1.5f, true); }),
        DelayTime::create(2.5f), CallFunc::create([list] { list->scrollToLeft(1.5f, true); }),
        DelayTime::create(1.5f), nullptr)));
    // Comes last, when the scene already has its children and their actions.
    d->runWithScene(scene);
    return true;
  }
  // Paired with the foreground call below, which starts the animation again.
  void applicationDidEnterBackground() override { Director::getInstance()->stopAnimation(); }
  void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }
};
}  // namespace

// The class is local to this file, so callers get it only as an Application, which they then own.
std::unique_ptr<Application> createDemoApplication() { return std::make_unique<DemoApplication>(); }
