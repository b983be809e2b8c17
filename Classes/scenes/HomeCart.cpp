/*
 * Shows the truck's skeleton and switches its animation; if the skeleton cannot be created, init
 * still succeeds and the three animation calls do nothing.
 */
#include "scenes/HomeCart.h"

#include "engine/armature/Armature.h"

using namespace engine;

bool HomeCart::init() {
  if (!Node::init()) return false;
  // The data has to be registered first, since Armature::create looks "truck" up by name.
  ArmatureDataManager::getInstance()->addArmatureFileInfo("truck/truck0.png", "truck/truck0.plist",
                                                          "truck/truck.ExportJson");
  armature = Armature::create("truck");
  if (armature) {
    armature->setPosition(0, 0);
    addChild(armature);
  }
  return true;
}

void HomeCart::runCar() {
  if (armature) armature->getAnimation()->play("run", -1, 1);
}

void HomeCart::stopRunCar() {
  if (armature) armature->getAnimation()->play("pause", -1, 1);
}

void HomeCart::stopCartAction() {
  if (armature) armature->getAnimation()->stop();
}
