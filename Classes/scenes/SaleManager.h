#pragma once
// Brings the guests of the selling game one after the other (1, 2, 0, 1...,
// shared by every manager of the process) and poses the current one: walking
// in, standing, paying, taking the food, leaving, sad, and a speech bubble.
//
// The manager keeps a reference on its guest and bubble, so a guest its
// parent has already let go of is still safe to pose; before the first
// produceGuest, and for a guest whose files are missing, the poses do nothing.

#include "engine/base/Ref.h"

namespace engine {
class Node;
class Sprite;
class Bone;
}  // namespace engine
class RoleModel;

class SaleManager {
 public:
  static constexpr int kGuestCount = 3;
  // Frames of the current movement the standing poses show.
  static constexpr int kStandbyFrame = 40, kStandbyPayFrame = 65, kStandby2Frame = 200;
  // Guest 1 carries the food in front of it when it leaves.
  static constexpr int kLeavingGuest = 1, kLeavingDrinkZ = 11;
  static constexpr int kCoinZ = 15;
  static constexpr float kDialogX = 300, kDialogY = 500, kDialogScale = 2.3f;

  // The parts each guest's armature is cut into.
  static int partCount(int guestIndex);

  // The next guest, not yet added to a parent nor moving.
  RoleModel* produceGuest();
  void guestCome();
  void guestStandby();
  void guestStandby2();
  void guestStandbyPay();
  void guestGetPizza(engine::Node* food, float scale);
  void guestBack();
  void guestGetCoint(engine::Node* coin);
  void guestPay(engine::Node* coin);
  void guestSad();
  void showDialog(engine::Node* content);
  void removeDialog();

  int getGuestIndex() const { return guestIndex; }
  RoleModel* getGuest() const { return guest.get(); }
  engine::Sprite* getDialog() const { return dialog.get(); }

 private:
  // The current guest's bone, or null (logged) when there is none.
  engine::Bone* guestBone(const char* name) const;
  bool hasArmature() const;

  int guestIndex = 0;
  engine::RefPtr<RoleModel> guest;
  engine::RefPtr<engine::Sprite> dialog;
};
