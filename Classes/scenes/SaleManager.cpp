/*
 * Takes the guests from a process-wide counter and turns each selling step into a movement, a
 * paused frame or a node hung on a bone of the current guest. produceGuest comes first and makes
 * the guest that the later calls act on; the caller puts it into the scene. Food and coin are
 * shown by swapping the display of a named bone, while the speech bubble is a child of the guest
 * and moves with it.
 */
#include "scenes/SaleManager.h"

#include <string>

#include "app/ArmatureHelper.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "scenes/RoleModel.h"

using namespace engine;

namespace {
const char* const kGuestFolderPrefix = "res/guest";
const char* const kDialogPicture = "content/sale/dialog.png";
const char* const kDrinkBone = "drink";
const char* const kCoinBone = "coin";
const char* const kWalk = "walk";
const char* const kGo = "go";
const char* const kSad = "sad";

// Shared by every manager and never reset: the guests take turns.
int g_guestCounter = 0;

void logCall(const char* signature) { log("----SaleManager-----%s", signature); }

void showAsDisplay(Bone* bone, Node* node) {
  bone->addDisplay(node, 0);
  bone->changeDisplayWithIndex(0, true);
}
}  // namespace

int SaleManager::partCount(int guestIndex) { return guestIndex == 1 ? 4 : 5; }

bool SaleManager::hasArmature() const { return guest && guest->getArmature(); }

Bone* SaleManager::guestBone(const char* name) const {
  if (!hasArmature()) return nullptr;
  Bone* bone = guest->getArmature()->getBone(name);
  if (!bone) log("SaleManager: guest %d has no bone \"%s\"", guestIndex, name);
  return bone;
}

RoleModel* SaleManager::produceGuest() {
  logCall(__PRETTY_FUNCTION__);
  g_guestCounter = (g_guestCounter + 1) % kGuestCount;
  const int k = g_guestCounter;
  RoleModel* made = RoleModel::create();
  const std::string name = "guest" + std::to_string(k);
  // Guest 1 has four parts, so the folder res/guest1/ gives guest10 to guest13; guests 0 and 2
  // have a fifth, numbered 4.
  made->setRole(kGuestFolderPrefix + std::to_string(k) + "/", name, partCount(k));
  guest = made;
  guestIndex = k;
  return made;
}

void SaleManager::guestCome() {
  logCall(__PRETTY_FUNCTION__);
  if (guest) guest->playArmation(kWalk, true);
}

void SaleManager::guestStandby() {
  logCall(__PRETTY_FUNCTION__);
  if (guest) guest->gotoAndPause(kStandbyFrame);
}

void SaleManager::guestStandby2() {
  logCall(__PRETTY_FUNCTION__);
  if (guest) guest->gotoAndPause(kStandby2Frame);
}

void SaleManager::guestStandbyPay() {
  if (guest) guest->gotoAndPause(kStandbyPayFrame);
}

void SaleManager::guestGetPizza(Node* food, float scale) {
  logCall(__PRETTY_FUNCTION__);
  if (!guest) return;
  // The movement starts before the bone and the food are checked, so the guest sets off even when
  // there is nothing to carry.
  guest->playArmation(kGo, true);
  Bone* bone = guestBone(kDrinkBone);
  if (!bone || !food) return;
  showAsDisplay(bone, food);
  // The food keeps the size the seller chose instead of the movement's.
  bone->setIgnoreMovementBoneData(true);
  bone->setScale(scale);
  bone->addChild(food);
}

void SaleManager::guestBack() {
  logCall(__PRETTY_FUNCTION__);
  if (!guest) return;
  guest->playArmation(kGo, true);
  if (guestIndex != kLeavingGuest) return;
  if (Bone* bone = guestBone(kDrinkBone)) bone->setLocalZOrder(kLeavingDrinkZ);
}

void SaleManager::guestGetCoint(Node* coin) {
  logCall(__PRETTY_FUNCTION__);
  Bone* bone = guestBone(kCoinBone);
  if (!bone || !coin) return;
  bone->setLocalZOrder(kCoinZ);
  showAsDisplay(bone, coin);
}

void SaleManager::guestPay(Node* coin) {
  logCall(__PRETTY_FUNCTION__);
  Bone* bone = guestBone(kCoinBone);
  if (!bone) return;
  // An empty node takes over the bone's display, then the loose coin is put where the bone is. The
  // bone's world point becomes the coin's position unconverted, so the coin's parent must share
  // the world's origin and scale. With a null coin only the bone is cleared.
  showAsDisplay(bone, Node::create());
  bone->setVisible(false);
  if (coin) coin->setPosition(ArmatureHelper::getBoneWorlPoint(guest->getArmature(), kCoinBone));
}

void SaleManager::guestSad() {
  logCall(__PRETTY_FUNCTION__);
  if (guest) guest->playArmation(kSad, false);
}

void SaleManager::showDialog(Node* content) {
  logCall(__PRETTY_FUNCTION__);
  if (!guest) return;
  Sprite* bubble = Sprite::create(kDialogPicture);
  if (!bubble) return;
  bubble->setPosition(kDialogX, kDialogY);
  bubble->setScale(kDialogScale);
  guest->addChild(bubble);
  // As a child of the bubble the content is scaled by 2.3 along with it.
  if (content) bubble->addChild(content);
  dialog = bubble;
}

void SaleManager::removeDialog() {
  logCall(__PRETTY_FUNCTION__);
  if (!dialog) return;
  dialog->removeFromParent();
  dialog = nullptr;
}
