/*
 * Fills the scene's background layer with an opaque cream colour and centres the title in the
 * visible area on the content layer; if the label cannot be created, the background stays without
 * a title.
 */
#include "scenes/SceneTitle.h"

#include "app/ExtensionScene.h"
#include "app/GameDefines.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

using namespace engine;

void addSceneTitle(ExtensionScene* scene, const std::string& title) {
  Size visible = Director::getInstance()->getVisibleSize();
  Vec2 origin = Director::getInstance()->getVisibleOrigin();
  auto* bg = LayerColor::create(Color4B(250, 236, 210, 255));
  scene->addChildToBGLayer(bg);
  if (Label* label = Label::createWithTTF(title, kDefaultFont, 44)) {
    label->setTextColor(Color4B(120, 70, 40, 255));
    label->setPosition(origin + Vec2(visible.width / 2, visible.height / 2));
    scene->addChildToContentLayer(label);
  }
}
