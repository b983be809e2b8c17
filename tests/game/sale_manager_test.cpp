// The selling game's pieces on a running scene: guests made in turn from
// their generated armatures, every pose really playing its movement, bones
// carrying the food and the coin, the speech bubble, the safe forms (poses
// before the first guest, a guest its parent has let go), and the price box
// that opens text input by itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "TestApp.h"
#include "app/ArmatureHelper.h"
#include "engine/armature/Armature.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Scale9Sprite.h"
#include "scenes/PriceEditBox.h"
#include "scenes/RoleModel.h"
#include "scenes/SaleManager.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Members are destroyed in reverse order, so the manager lets go of its guest while the app still
// exists.
struct SaleFixture : ::testing::Test {
  TestApp app;
  Scene* scene = nullptr;
  SaleManager sale;

  void SetUp() override {
    scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
  }
  // The next guest whose index is k (the turn counter is shared by the process).
  RoleModel* guestNumber(int k) {
    // Indices come round in a fixed cycle, so one full round meets each of them. After guest 1,
    // asking for 0 takes two calls: 2, then 0. Every call also replaces the manager's current
    // guest, and the one returned is the current one.
    for (int i = 0; i < SaleManager::kGuestCount; ++i) {
      RoleModel* g = sale.produceGuest();
      if (sale.getGuestIndex() == k) return g;
    }
    return nullptr;
  }
  // A guest has to be on the running scene for the ticks to advance its animation; guestNumber
  // alone leaves it without a parent.
  RoleModel* placedGuest(int k, Vec2 at) {
    RoleModel* g = guestNumber(k);
    if (!g) return nullptr;
    g->setPosition(at);
    scene->addChild(g);
    return g;
  }
  // This and animation() go through the current guest without a null check, so a guest must have
  // been produced first.
  Bone* bone(const char* name) const { return sale.getGuest()->getArmature()->getBone(name); }
  ArmatureAnimation* animation() const { return sale.getGuest()->getArmature()->getAnimation(); }
};

}  // namespace

TEST_F(SaleFixture, GuestsComeInTurnsOneTwoZeroWithTheirParts) {
  // The counter may stand anywhere after earlier tests, so the order is counted from a guest 1
  // that was asked for.
  ASSERT_NE(guestNumber(1), nullptr);
  std::vector<int> order{1};
  for (int i = 0; i < 3; ++i) {
    sale.produceGuest();
    order.push_back(sale.getGuestIndex());
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(SaleManager::partCount(1), 4);
  EXPECT_EQ(SaleManager::partCount(0), 5);
  EXPECT_EQ(SaleManager::partCount(2), 5);
  // Every part's atlas was registered: the frame of each guest's last part is known.
  for (const char* frame : {"guest1_leg.png", "guest0_bag.png", "guest2_bag.png"})
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName(frame), nullptr) << frame;
  // The third call of the loop came round to index 1 again, which is why the armature is guest1's.
  Armature* armature = sale.getGuest()->getArmature();
  ASSERT_NE(armature, nullptr);
  EXPECT_EQ(armature->getArmatureName(), "guest1");
  EXPECT_EQ(armature->getParent(), sale.getGuest());
  EXPECT_EQ(sale.getGuest()->getParent(), nullptr) << "the caller places the guest";
  EXPECT_EQ(animation()->getCurrentMovementID(), "") << "and it plays nothing yet";
  EXPECT_TRUE(app.log().contains("----SaleManager-----RoleModel* SaleManager::produceGuest()"));
}

TEST_F(SaleFixture, WalkAndGoLoopSadPlaysOnceAndTheStandbyFramesHold) {
  ASSERT_NE(placedGuest(2, Vec2(320, 100)), nullptr);
  std::map<std::string, std::vector<MovementEventType>> events;
  // The callback writes into a local map by reference, so the map must live for as long as this
  // guest is ticked.
  sale.getGuest()->movementCallback = [&events](Armature*, MovementEventType type, const std::string& name) {
    events[name].push_back(type);
  };
  sale.guestCome();
  app.tickSeconds(4.5f);  // past one 240-frame walk
  EXPECT_EQ(animation()->getCurrentMovementID(), "walk");
  EXPECT_TRUE(animation()->isPlaying());
  EXPECT_NE(std::count(events["walk"].begin(), events["walk"].end(), LOOP_COMPLETE), 0);

  // Each pose is paired with the frame it must stop at. The half second ticked after the call
  // shows that the frame is held and not merely passed.
  const std::pair<void (SaleManager::*)(), int> standbys[] = {{&SaleManager::guestStandby, 40},
                                                              {&SaleManager::guestStandbyPay, 65},
                                                              {&SaleManager::guestStandby2, 200}};
  for (const auto& [pose, frame] : standbys) {
    (sale.*pose)();
    app.tickSeconds(0.5f);
    EXPECT_TRUE(animation()->isPause());
    EXPECT_EQ(animation()->getCurrentFrameIndex(), frame);
  }

  // The last standby left the animation paused, so this also shows that a new movement starts from
  // a paused one.
  sale.guestBack();
  app.tickSeconds(2);
  EXPECT_EQ(animation()->getCurrentMovementID(), "go");
  EXPECT_TRUE(animation()->isPlaying()) << "go loops";

  sale.guestSad();
  app.tickSeconds(2);
  EXPECT_EQ(animation()->getCurrentMovementID(), "sad");
  EXPECT_TRUE(animation()->isComplete()) << "sad plays once";
  // Exactly one COMPLETE after two seconds means that the movement reached its end and did not
  // start over.
  EXPECT_EQ(std::count(events["sad"].begin(), events["sad"].end(), COMPLETE), 1);
}

TEST_F(SaleFixture, TheLeavingGuestOneCarriesTheFoodInFront) {
  for (int k : {0, 1, 2}) {
    ASSERT_NE(guestNumber(k), nullptr);
    // The order is read before guestBack because guests 0 and 2 must keep theirs; only guest 1's
    // drink bone is moved to kLeavingDrinkZ.
    const int before = bone("drink")->getLocalZOrder();
    sale.guestBack();
    EXPECT_EQ(bone("drink")->getLocalZOrder(), k == 1 ? SaleManager::kLeavingDrinkZ : before) << "guest " << k;
  }
}

TEST_F(SaleFixture, FoodCoinAndBubbleRideOnTheGuest) {
  ASSERT_NE(placedGuest(0, Vec2(180, 80)), nullptr);
  sale.getGuest()->setScale(0.6f);
  sale.guestCome();
  app.tickSeconds(0.3f);
  sale.guestStandby();

  Sprite* food = Sprite::create("content/category/drink/drink0.png");
  food->setScale(0.3f);
  // The 0.8 goes to the bone, not to the sprite, which came with a scale of its own. The call also
  // takes the guest out of the paused standby and into "go".
  sale.guestGetPizza(food, 0.8f);
  Bone* drink = bone("drink");
  EXPECT_EQ(drink->getDisplayRenderNode(), food);
  EXPECT_EQ(food->getParent(), drink);
  EXPECT_TRUE(drink->isIgnoreMovementBoneData());
  // Half a second of "go" gives the movement time to write its own scale to the bone, which the
  // ignore flag has to prevent.
  app.tickSeconds(0.5f);
  EXPECT_FLOAT_EQ(drink->getScale(), 0.8f) << "the movement leaves the carried food's size alone";
  EXPECT_EQ(animation()->getCurrentMovementID(), "go");

  Sprite* coin = Sprite::create("content/sale/coin.png");
  sale.guestGetCoint(coin);
  Bone* coinBone = bone("coin");
  EXPECT_EQ(coinBone->getLocalZOrder(), SaleManager::kCoinZ);
  EXPECT_EQ(coinBone->getDisplayRenderNode(), coin);

  Sprite* paid = Sprite::create("content/sale/coin.png");
  // guestPay sets the sprite to a world point, and that matches its position only because its
  // parent, the scene, lies at the origin.
  scene->addChild(paid);
  sale.guestPay(paid);
  EXPECT_FALSE(coinBone->isVisible());
  EXPECT_NE(coinBone->getDisplayRenderNode(), coin) << "an empty display instead";
  EXPECT_EQ(paid->getPosition(), ArmatureHelper::getBoneWorlPoint(sale.getGuest()->getArmature(), "coin"));

  // The price in the bubble: a coin in its middle.
  Sprite* word = Sprite::create("content/sale/coin.png");
  // This point is in the bubble's own space, since showDialog makes the sprite a child of the
  // bubble.
  word->setPosition(60, 56);
  sale.showDialog(word);
  Sprite* bubble = sale.getDialog();
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->getParent(), sale.getGuest());
  EXPECT_EQ(bubble->getPosition(), Vec2(300, 500));
  // The bubble is a child of the guest, so the scales multiply: 2.3 x 0.6 draws it at 1.38.
  EXPECT_FLOAT_EQ(bubble->getScale(), 2.3f);
  EXPECT_EQ(word->getParent(), bubble);
  app.tick();
  app.saveScreenshot("sale-guest.png");

  // Removal may release the last reference to the bubble; this one keeps it alive so that its
  // parent can still be read.
  RefPtr<Sprite> keep(bubble);
  sale.removeDialog();
  EXPECT_EQ(bubble->getParent(), nullptr);
  EXPECT_EQ(sale.getDialog(), nullptr);
  sale.removeDialog();  // nothing left to remove
}

TEST_F(SaleFixture, PosesBeforeTheFirstGuestDoNothing) {
  RefPtr<Sprite> food(Sprite::create("content/sale/dialog.png"));
  // The odd position makes a move visible: guestPay would otherwise place the sprite at the coin
  // bone. No pose adopts the sprite here, so the RefPtr is what keeps it alive.
  food->setPosition(7, 9);
  sale.guestCome();
  sale.guestStandby();
  sale.guestStandby2();
  sale.guestStandbyPay();
  sale.guestGetPizza(food.get(), 2);
  sale.guestBack();
  sale.guestGetCoint(food.get());
  sale.guestPay(food.get());
  sale.guestSad();
  sale.showDialog(food.get());
  sale.removeDialog();
  EXPECT_EQ(sale.getGuest(), nullptr);
  EXPECT_EQ(sale.getDialog(), nullptr);
  EXPECT_EQ(food->getParent(), nullptr);
  EXPECT_EQ(food->getPosition(), Vec2(7, 9));
}

TEST_F(SaleFixture, AGuestItsParentLetGoIsStillSafeToPose) {
  // The extra node stands in for a scene that goes away: removing it frees it, and with it goes
  // its hold on the guest.
  Node* stand = Node::create();
  scene->addChild(stand);
  RoleModel* guest = guestNumber(1);
  ASSERT_NE(guest, nullptr);
  stand->addChild(guest);
  sale.showDialog(Sprite::create("content/sale/dialog.png"));
  stand->removeFromParent();  // the stand and the guest on it go
  app.tick(3);                // and the autorelease pool has been drained
  EXPECT_EQ(sale.getGuest(), guest);
  EXPECT_EQ(guest->getReferenceCount(), 1u) << "only the manager still holds it";
  sale.guestCome();
  sale.guestGetPizza(Sprite::create("content/sale/dialog.png"), 1);
  sale.guestBack();
  sale.guestSad();
  sale.removeDialog();
  // The food hangs on a bone, not on the guest itself, so once the bubble is removed only the
  // armature is counted.
  EXPECT_EQ(guest->getChildrenCount(), 1u) << "the armature alone";
  EXPECT_EQ(animation()->getCurrentMovementID(), "sad");
}

TEST(PriceEditBox, OpensTextInputByItselfAfterEntering) {
  TestApp app;
  Scene* scene = Scene::create();
  app.director()->runWithScene(scene);
  PriceEditBox* box = PriceEditBox::create(Size(200, 60), Scale9Sprite::create("dialog/popup_bg.png"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getContentSize(), Size(200, 60));
  box->setInputMode(ui::EditBox::InputMode::NUMERIC);
  box->setPosition(320, 480);
  scene->addChild(box);
  // The two waits bracket the delay: still closed 0.1 s before it ends, open 0.1 s after.
  app.tickSeconds(PriceEditBox::kKeyboardDelay - 0.1f);
  EXPECT_FALSE(box->isEditing());
  app.tickSeconds(0.2f);
  EXPECT_TRUE(box->isEditing());
  EXPECT_EQ(GLView::getTextInputTarget(), box);
  GLView::dispatchTextInput("12a5");
  // The numeric mode drops the letter and keeps the digits on either side of it.
  EXPECT_EQ(box->getText(), "125");
  box->removeFromParent();
  // No tick comes in between: leaving the scene must clear the global input target at once, or it
  // would point at a box that may be freed.
  EXPECT_EQ(GLView::getTextInputTarget(), nullptr);
}
