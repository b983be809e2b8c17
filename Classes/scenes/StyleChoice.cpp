/*
 * Builds a pop-up with two style buttons, animates it open and, on the first tap, plays out the
 * choice and moves on to the matching cooking scene. The nodes are made hidden and small by make,
 * and open must run to show and grow them. The tap handlers work on copies of the object, so the
 * chosen value is shared between copies: a negative value means that nothing has been picked yet.
 * After a tap, control passes through a chain of timed actions, each starting the next.
 */
#include "scenes/StyleChoice.h"

#include "app/AudioHelp.h"
#include "app/ExtensionScene.h"
#include "app/GameDataManager.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "app/SceneManager.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ActionsEase.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/AdsManager.h"
#include "scenes/DecGorvinScene.h"
#include "scenes/GrillSausageScene.h"
#include "scenes/HomeCart.h"
#include "scenes/MixFlourScene.h"

using namespace engine;

namespace {
AudioHelp* audio() { return SingleTon<AudioHelp>::getInstance(); }

// A picture, or an empty sprite when the file gives none, so the choice still runs.
Sprite* picture(const std::string& path) {
  Sprite* sprite = Sprite::create(path);
  return sprite ? sprite : Sprite::create();
}

// The button is a child of the frame, so its position is in the frame's space and it grows and
// shrinks along with it. It starts hidden at a fifth of its size, ready for open to enlarge.
ui::Button* makeStyleButton(Sprite* frame, const std::string& image, int tag, Vec2 at) {
  ui::Button* button = ui::Button::create(image);
  frame->addChild(button);
  button->setTag(tag);
  button->setPosition(at);
  button->setScale(0.2f);
  button->setVisible(false);
  return button;
}
}  // namespace

StyleChoice StyleChoice::make(ExtensionScene* scene, HomeCart* cart) {
  StyleChoice choice;
  choice.scene = scene;
  choice.cart = cart;
  choice.mask = picture(scene->localPath("mask.png"));
  choice.mask->setPosition(visibleSize.width / 2, visibleSize.height / 2);
  choice.mask->setScale(1.2f, 1.5f);
  choice.mask->setVisible(false);
  scene->addChildToUILayer(choice.mask);

  choice.frame = picture(scene->localPath("choose_frame.png"));
  // Scaling works around the anchor, so the frame grows from its left edge, a fifth of the way up,
  // and later shrinks back to that point.
  choice.frame->setAnchorPoint(Vec2(0, 0.2f));
  RWVisibleRect::setPosition(choice.frame, 80, 600, kBorderNone, kBorderNone);
  choice.frame->setVisible(false);
  choice.frame->setScale(0.1f);
  scene->addChildToUILayer(choice.frame);

  choice.regularButton =
      makeStyleButton(choice.frame, scene->localPath("btn_regorvin.png"), PackageStyle::Regular, Vec2(150, 300));
  choice.japaneseButton =
      makeStyleButton(choice.frame, scene->localPath("btn_jagorvin.png"), PackageStyle::Japanese, Vec2(400, 300));

  for (ui::Button* button : {choice.regularButton, choice.japaneseButton}) {
    // The choice is copied into the handler: the nodes and the shared flag.
    button->addTouchEventListener([choice, button](Ref*, ui::Widget::TouchEventType type) {
      if (type == ui::Widget::TouchEventType::ENDED) choice._choose(button);
    });
  }
  return choice;
}

// The frame spins for 0.2 s while it grows for 1 s; the buttons wait out that second and then grow
// for another, so unlocking comes about 2 s after the call. With touchAfterGrowth false, their
// touch state is left as it was.
void StyleChoice::open(bool touchAfterGrowth) const {
  mask->setVisible(true);
  frame->setVisible(true);
  frame->runAction(Spawn::create(
      RotateBy::create(0.2f, 360),
      Sequence::create(EaseBounceOut::create(ScaleTo::create(1.0f, 1.0f)),
                       CallFunc::create([] { audio()->playEffect("choose_pop.mp3"); }))));

  std::shared_ptr<int> flag = chosen;
  for (ui::Button* button : {regularButton, japaneseButton}) {
    // Both buttons run the same sequence, so the voice is tied to one of them and plays once.
    bool first = button == regularButton;
    auto* appear = CallFunc::create([button, first] {
      if (first) audio()->playEffect("vo_choose_page.mp3");
      button->setVisible(true);
    });
    // A tap during the growth has already locked the buttons: the enable
    // at the end of the growth must not unlock them again.
    auto* unlock = CallFunc::create([button, flag, touchAfterGrowth] {
      if (touchAfterGrowth && *flag < 0) button->setTouchEnabled(true);
    });
    button->runAction(
        Sequence::create(DelayTime::create(1.0f), appear, EaseBackOut::create(ScaleTo::create(1.0f, 1.0f)), unlock));
  }
}

void StyleChoice::_choose(ui::Button* tapped) const {
  // The first tap wins: the shared value is set at once, so a tap on the other button, handled by
  // another copy, ends here.
  if (*chosen >= 0) return;
  const int tag = tapped->getTag();
  *chosen = tag;
  regularButton->setTouchEnabled(false);
  japaneseButton->setTouchEnabled(false);
  audio()->playSelectedEffect();

  Sprite* mark = picture(scene->localPath("chosen.png"));
  mark->setPosition(tapped->getPosition() + Vec2(70, -50));
  frame->addChild(mark);
  audio()->playEffect(tag == PackageStyle::Japanese ? "vo_choose_japanese.mp3" : "vo_nice_choice.mp3");

  // Tag 0 gives +100 and tag 1 gives -100. The mark and the tapped button use the same delay and
  // slide, so they travel together.
  const Vec2 slide(100.0f - 200.0f * tag, 0);
  mark->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.5f, slide)));

  // The steps below run long after this method has returned, so they take plain copies of the
  // pointers instead of reaching through this object.
  Sprite* box = frame;
  Sprite* dim = mask;
  HomeCart* truck = cart;
  ExtensionScene* owner = scene;
  // 2.5 s after the tap: the frame is gone, the style is stored and the truck
  // drives off; 3 s later the first step of the chosen line takes over.
  auto leave = [box, dim, truck, owner, tag] {
    box->setVisible(false);
    dim->setVisible(false);
    if (truck) truck->runCar();
    // The style is stored before the next scene is created. ShareScene reads the same field later
    // to decide which food to serve.
    SingleTon<GameDataManager>::getInstance()->packageStyle = tag;
    audio()->playLoopEffect("driving.mp3");
    auto* arrive = CallFunc::create([tag] {
      audio()->stopLoopEffect();
      AdsManager::getInstance()->showAds(kTypeCrosspromoAds);
      if (tag == PackageStyle::Regular) {
        SceneManager::replaceTheScene<GrillSausageScene>(true, -1);
      } else {
        // A batch left through home or the back key must not shorten this one.
        DecGorvinScene::startNewBatch();
        SceneManager::replaceTheScene<MixFlourScene>(true, -1);
      }
    });
    // The truck carries the timer when there is one; otherwise the scene waits the same 3 s, so
    // the next step begins about 5.5 s after the tap either way.
    if (truck)
      truck->runAction(Sequence::create(MoveBy::create(3.0f, Vec2(-visibleSize.width, -400)), arrive));
    else
      owner->runAction(Sequence::create(DelayTime::create(3.0f), arrive));
  };
  auto* close = CallFunc::create(
      [box, leave] { box->runAction(Sequence::create(ScaleTo::create(1.0f, 0.1f), CallFunc::create(leave))); });
  // The waits and the slide take 0.5 s each, 1.5 s together; the 1 s shrink of the frame then
  // brings it to 2.5 s before leave runs.
  tapped->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.5f, slide), DelayTime::create(0.5f),
                                     close));
  (tag == regularButton->getTag() ? japaneseButton : regularButton)->setVisible(false);
}
