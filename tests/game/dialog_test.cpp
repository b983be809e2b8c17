// The modal dialog as the game uses it: made with a panel size and a button
// type, given its message, put on the running scene under tag and z-order
// 9999 at the visible origin.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestApp.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Widget.h"
#include "ui/Dialog.h"

using engine::AudioEngine;
using engine::AudioEvent;
using engine::Color4B;
using engine::Node;
using engine::Rect;
using engine::Scene;
using engine::Size;
using engine::Vec2;
using testing_support::TestApp;

namespace {

// The tests work out positions as fractions of this size: 0.2 of the height is 64, where the
// buttons sit, and 0.6 is 192, the middle of the message.
const Size kPanel(480, 320);

// One dialog on its own app and scene, opened in the constructor. The lambdas capture this, so an
// Open has to stay where it was built; the tests keep it as a local.
struct Open {
  TestApp app;
  Scene* scene = nullptr;
  engine::ui::Widget* below = nullptr;  // a touchable area of the scene, under the dialog
  int belowTaps = 0;
  Dialog* dialog = nullptr;
  std::vector<std::string> calls;
  // Its address goes in as the dialog's user pointer and has to come back in both callbacks; the
  // value itself is not read.
  int payload = 42;

  explicit Open(int type, bool withCallbacks = true) {
    RWVisibleRect::setupVisibleRect(640, 960);
    visibleSize = app.director()->getVisibleSize();
    scene = Scene::create();
    // White below the dim layer makes the dimmed colour predictable for the pixel check.
    auto* white = engine::LayerColor::create(Color4B(255, 255, 255, 255));
    scene->addChild(white);
    below = engine::ui::Widget::create();
    below->setTouchEnabled(true);
    // Covers the whole screen, so a tap the dialog lets through anywhere adds to belowTaps.
    below->setContentSize(Size(640, 960));
    below->setPosition(Vec2(320, 480));
    below->addClickEventListener([this](engine::Ref*) { ++belowTaps; });
    scene->addChild(below, 200);
    app.director()->runWithScene(scene);
    app.tick();
    AudioEngine::getInstance()->clearHistory();

    dialog = Dialog::create(kPanel, &payload, type);
    dialog->setContentText("Do you want to start over?");
    // The same constant serves as z-order and as tag: the first keeps the dialog above the scene's
    // other children, the second is how it is found again.
    scene->addChild(dialog, Dialog::kDialogTag, Dialog::kDialogTag);
    dialog->setPosition(app.director()->getVisibleOrigin());
    if (withCallbacks) {
      dialog->onConfirm = [this](void* p) { calls.push_back(p == &payload ? "confirm" : "confirm, wrong pointer"); };
      dialog->onCancel = [this](void* p) { calls.push_back(p == &payload ? "cancel" : "cancel, wrong pointer"); };
    }
    app.tick();
  }
  std::vector<Node*> items() const { return dialog->getMenu()->getChildren(); }
  Rect worldBox(Node* n) const {
    // Two opposite corners are converted, so the panel's scale at that moment is included. This
    // holds as long as nothing is rotated.
    Vec2 a = n->convertToWorldSpace(Vec2::ZERO);
    Vec2 b = n->convertToWorldSpace(Vec2(n->getContentSize().width, n->getContentSize().height));
    return Rect(a, Size(b.x - a.x, b.y - a.y));
  }
  Vec2 centreOf(Node* n) const {
    Rect r = worldBox(n);
    return Vec2(r.getMidX(), r.getMidY());
  }
  // Panel coordinates to world points.
  Vec2 onPanel(Vec2 p) const { return dialog->getPanel()->convertToWorldSpace(p); }
  std::vector<std::string> sounds() const {
    std::vector<std::string> out;
    for (const AudioEvent& e : AudioEngine::getInstance()->history())
      if (e.kind == AudioEvent::PlayEffect) out.push_back(e.path);
    return out;
  }
  // Compares pointers only, without touching the dialog, so it may be asked after the dialog has
  // been destroyed.
  bool isOpen() const { return scene->getChildByTag(Dialog::kDialogTag) == dialog; }
};

}  // namespace

TEST(Dialog, ButtonTypesAndWhatEachButtonDoes) {
  struct Case {
    int type;
    int press;  // which item of the menu
    int items;
    std::vector<std::string> calls;
    std::vector<std::string> sounds;  // after the press
  } cases[] = {
      {1, 0, 1, {"confirm"}, {}},
      {2, 0, 2, {"confirm"}, {}},
      {2, 1, 2, {"cancel"}, {"sound/popup_dismiss.mp3"}},
      {5, 1, 2, {"cancel"}, {"sound/popup_dismiss.mp3"}},  // any type but 1 asks YES / NO
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", item " << c.press);
    Open o(c.type);
    EXPECT_EQ(o.sounds(), std::vector<std::string>{"sound/popup_show.mp3"});
    ASSERT_EQ(o.items().size(), size_t(c.items));
    EXPECT_EQ(o.dialog->getNegativeLabel() != nullptr, c.items == 2);

    // The row is centred at (W/2, 0.2 H) of the panel, 30 points between buttons.
    Rect first = o.worldBox(o.items().front()), last = o.worldBox(o.items().back());
    Vec2 rowCentre((first.getMinX() + last.getMaxX()) / 2, first.getMidY());
    // On the 480 x 320 panel this is (240, 64); with one button or two, the row stays centred
    // there.
    Vec2 expected = o.onPanel(Vec2(kPanel.width / 2, 0.2f * kPanel.height));
    EXPECT_NEAR(rowCentre.x, expected.x, 0.01f);
    EXPECT_NEAR(rowCentre.y, expected.y, 0.01f);
    if (c.items == 2) {
      EXPECT_NEAR(last.getMinX() - first.getMaxX(), 30, 0.01f);
    }

    // Clears away the opening sound, so that only what the press causes is compared.
    AudioEngine::getInstance()->clearHistory();
    o.app.tap(o.centreOf(o.items()[c.press]));
    // The callback runs when the panel has shrunk (0.3 s), then the dialog goes.
    o.app.tickSeconds(0.2f);
    // 0.2 s is inside the 0.3 s shrink, so neither callback nor removal may have happened yet;
    // after 0.4 s both must have.
    EXPECT_TRUE(o.calls.empty());
    EXPECT_TRUE(o.isOpen());
    o.app.tickSeconds(0.2f);
    EXPECT_EQ(o.calls, c.calls);
    EXPECT_EQ(o.sounds(), c.sounds);
    EXPECT_FALSE(o.isOpen());
    EXPECT_EQ(o.belowTaps, 0);
  }
}

TEST(Dialog, OnlyTheFirstPressCounts) {
  for (int second : {0, 1}) {
    SCOPED_TRACE(second ? "YES then NO" : "YES twice");
    Open o(2);
    o.app.tap(o.centreOf(o.items()[0]));
    o.app.tickSeconds(0.1f);
    // The second press comes 0.1 s into the shrink. Its target is worked out again because the
    // buttons move and shrink with the panel.
    o.app.tap(o.centreOf(o.items()[second]));
    o.app.tickSeconds(1);
    EXPECT_EQ(o.calls, std::vector<std::string>{"confirm"});
    EXPECT_EQ(o.belowTaps, 0);
  }
}

TEST(Dialog, NothingBelowIsReachedAndTheDialogStaysOpen) {
  Open o(2);
  const Vec2 points[] = {
      Vec2(20, 20),                                                     // dimmed area
      Vec2(620, 940),                                                   // dimmed area
      o.onPanel(Vec2(kPanel.width / 2, 0.6f * kPanel.height)),          // the message
      o.onPanel(Vec2(10, 0.2f * kPanel.height)),                        // panel, beside the buttons
  };
  for (Vec2 p : points) {
    o.app.tap(p);
    o.app.drag(p, p + Vec2(0, -100));
  }
  o.app.tickSeconds(1);
  EXPECT_EQ(o.belowTaps, 0);
  EXPECT_TRUE(o.calls.empty());
  EXPECT_TRUE(o.isOpen());

  // The screen is dimmed with black at alpha 160 outside the panel.
  Color4B dim = o.app.screenPixel(20, 20);
  // Black at alpha 160 over white leaves 255 * (1 - 160 / 255) = 95 in each channel.
  EXPECT_NEAR(dim.r, 95, 2);
  EXPECT_NEAR(dim.g, 95, 2);
  EXPECT_NEAR(dim.b, 95, 2);
}

TEST(Dialog, MessageWrapsInItsBoxAboveTheButtons) {
  Open o(1);
  o.dialog->setContentText(
      "A long message about the photo album that cannot fit on one line of the panel at all");
  engine::Label* text = o.dialog->getContentLabel();
  // This gives a box of 336 x 160 points, in which the long text has to break.
  EXPECT_EQ(text->getDimensions(), Size(0.7f * kPanel.width, 0.5f * kPanel.height));
  EXPECT_GT(text->getStringNumLines(), 1);
  EXPECT_EQ(text->getPosition(), Vec2(kPanel.width / 2, 0.6f * kPanel.height));
  EXPECT_EQ(text->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(text->getColor(), engine::Color3B(236, 50, 2));
  EXPECT_EQ(text->getFontSize(), 40);
  EXPECT_EQ(o.dialog->getTitleLabel()->getString(), "");
  EXPECT_EQ(o.dialog->getTitleLabel()->getFontSize(), 50);
  EXPECT_EQ(o.dialog->getPositiveLabel()->getFontSize(), 30);
  EXPECT_EQ(o.dialog->getPanel()->getContentSize(), kPanel);
  // Texts on a type-1 dialog's missing NO button change nothing.
  o.dialog->setNegativeBtnText("NO");
  o.dialog->setPositiveBtnText("OK!");
  EXPECT_EQ(o.dialog->getPositiveLabel()->getString(), "OK!");
}

TEST(Dialog, ClosesWithoutCallbacksAndRunsNoneWhenRemovedFromOutside) {
  {
    Open o(2, false);
    o.app.tap(o.centreOf(o.items()[1]));
    o.app.tickSeconds(0.5f);
    EXPECT_FALSE(o.isOpen());
  }
  {
    // The back key's way: the running scene's child with tag 9999 goes.
    Open o(2);
    // Pressing NO first starts the closing, so the removal happens with the callback still
    // pending; the 1 s wait then outlasts the shrink and would reveal a late call.
    o.app.tap(o.centreOf(o.items()[1]));
    o.app.tickSeconds(0.1f);
    AudioEngine::getInstance()->clearHistory();
    o.scene->removeChildByTag(Dialog::kDialogTag);
    o.app.tickSeconds(1);
    EXPECT_TRUE(o.calls.empty());
    EXPECT_TRUE(o.sounds().empty());
    o.app.tap(Vec2(320, 480));
    EXPECT_EQ(o.belowTaps, 1) << "the scene takes touches again";
  }
}

TEST(Dialog, CallbackMayReplaceTheScene) {
  Open o(1);
  // Takes the place of the callback set by Open. It runs while the dialog is still closing, so the
  // dialog must cope with its scene being replaced under it.
  o.dialog->onConfirm = [&o](void*) {
    o.calls.push_back("confirm");
    o.app.director()->replaceScene(Scene::create());
  };
  o.app.tap(o.centreOf(o.items()[0]));
  o.app.tickSeconds(1);
  EXPECT_EQ(o.calls, std::vector<std::string>{"confirm"});
  // Only the address of the old scene is compared, as the scene itself may be gone by now.
  EXPECT_NE(o.app.director()->getRunningScene(), o.scene);
}
