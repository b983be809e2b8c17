/*
 * Builds the on-screen buttons and the coin counter on first demand, then reuses them whenever a
 * layout asks again. A show method fetches its button through _ensureButton or _prepareButton,
 * places it against the screen edges or at a design point, and may start an entrance or idle
 * animation. Finished taps reach the owner through _onButtonCallback and buttonCallback, with the
 * button's tag as its identity. Layouts add to what is on screen and do not clear one another, so
 * the owner hides what it no longer wants.
 */
#include "ui/GameUILayoutLayer.h"

#include <sstream>

#include "app/GameDataManager.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "bridges/KVRMoreGameManager.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ActionsEase.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/KVRMoreGameButton.h"

using namespace engine;
using engine::ui::Button;

namespace {

const char* const kStartImage = "content/start/btn_start.png";
const char* const kRateImage = "content/start/btn_rate.png";
const char* const kPrivacyImage = "content/start/btn_pp.png";
const char* const kNextImage = "content/common/button/btn_next.png";
const char* const kBackImage = "content/common/button/btn_back.png";
const char* const kResetImage = "content/common/button/btn_reset.png";
const char* const kEatImage = "content/common/button/btn_eat.png";
const char* const kServeImage = "content/common/button/btn_serve.png";
const char* const kEatAgainImage = "content/common/button/btn_eatagain.png";
const char* const kSaleAgainImage = "content/common/button/btn_saleagain.png";
const char* const kPhotoImage = "content/common/button/btn_photo.png";
const char* const kHomeImage = "content/common/button/btn_home.png";
const char* const kCoinFrameImage = "content/common/heart_frame.png";

// Scale to 1.1 and back, then rest 2 s; forever.
Action* idlePulse() {
  // Both scale steps name absolute sizes, so the 3-second cycle ends where it began and does not
  // drift over many repeats.
  return RepeatForever::create(Sequence::create(EaseBounceIn::create(ScaleTo::create(0.5f, 1.1f)),
                                                ScaleTo::create(0.5f, 1.0f), DelayTime::create(2.0f)));
}

}  // namespace

GameUILayoutLayer* GameUILayoutLayer::create() { return createObject<GameUILayoutLayer>(); }

bool GameUILayoutLayer::init() { return Node::init(); }

// --- Buttons -----------------------------------------------------------------

Button* GameUILayoutLayer::_createButton(const char* image) {
  // One picture serves all three button states, so a button that is disabled during its entrance
  // shows no separate picture for it.
  Button* button = Button::create(image, image, image);
  button->addTouchEventListener(
      [this](Ref* sender, ui::Widget::TouchEventType type) { _onButtonCallback(sender, static_cast<int>(type)); });
  return button;
}

void GameUILayoutLayer::_onButtonCallback(Ref* sender, int eventType) {
  // Began, moved and cancelled touches stop here; the owner hears of a press once, when the finger
  // lifts on the button.
  if (eventType != static_cast<int>(ui::Widget::TouchEventType::ENDED)) return;
  auto* button = dynamic_cast<Button*>(sender);
  if (!button) return;
  // The receiver may leave the scene (and so free the bar) before it returns.
  RefPtr<GameUILayoutLayer> keep(this);
  // Calling a copy keeps the function alive if the owner replaces buttonCallback while it runs.
  if (auto callback = buttonCallback) callback(button);
}

// The pointer is taken by reference so that a new button is stored in the caller's field. Later
// calls ignore image and refresh only the tag; visibility, enabled state and running actions stay
// as they were, which is what sets this apart from _prepareButton.
Button* GameUILayoutLayer::_ensureButton(Button*& member, const char* image, int tag) {
  if (!member) {
    member = _createButton(image);
    addChild(member);
  }
  member->setTag(tag);
  return member;
}

// Brings a button back from _hide and ready for a new animation.
Button* GameUILayoutLayer::_prepareButton(Button*& member, const char* image, int tag) {
  _ensureButton(member, image, tag);
  member->setVisible(true);
  member->setEnabled(true);
  // Without this, showing a button twice would leave two endless animations running on it. An
  // action stopped halfway can leave the button tilted, hence the rotation reset.
  member->stopAllActions();
  member->setRotation(0);
  return member;
}

// The button stays a child and keeps its field, so a later show call reuses it. Null means it was
// never shown, and there is nothing to hide.
void GameUILayoutLayer::_hide(Button* button) {
  if (!button) return;
  button->setVisible(false);
  button->setEnabled(false);
}

void GameUILayoutLayer::hideNext() { _hide(nextButton); }
void GameUILayoutLayer::hideReset() { _hide(resetButton); }
void GameUILayoutLayer::hideBack() { _hide(backButton); }

// Finds hidden buttons too; null when no layout has made that button yet.
Node* GameUILayoutLayer::getButton(int tag) const { return getChildByTag(tag); }

bool GameUILayoutLayer::eatAgainIsShow() const { return eatAgainButton && eatAgainButton->isVisible(); }

// --- Layouts -----------------------------------------------------------------

void GameUILayoutLayer::showNormalLayout(bool) {
  _ensureButton(homeButton, kHomeImage, kTagHome);
  RWVisibleRect::setPosition(homeButton, 10, 10, kBorderLeft, kBorderTop);
  showKVRMore();
}

void GameUILayoutLayer::showKVRMore() {
  // A repeated call keeps the existing button. If creation gave null, the field stays null and the
  // next call tries again.
  if (moreGamesButton) return;
  moreGamesButton = KVRMoreGameButton::create(true);
  if (!moreGamesButton) return;
  moreGamesButton->setClickCall([](KVRMoreGameButton*) { KVRMoreGameManager::getInstance()->show(2, nullptr); });
  moreGamesButton->showButton(this, false);
  // Without its picture yet the button has no size, so this puts its centre
  // 160 points from the left edge and 60 below the top.
  RWVisibleRect::setPosition(moreGamesButton, 160, 60, kBorderLeft, kBorderTop);
}

void GameUILayoutLayer::showNextLayout(bool animated, bool atTop) {
  // Preparing comes before the pulse starts, since it stops all actions on the button.
  _prepareButton(nextButton, kNextImage, kTagNext);
  if (atTop)
    RWVisibleRect::setPosition(nextButton, 10, 10, kBorderRight, kBorderTop);
  else
    RWVisibleRect::setPosition(nextButton, 10, 110, kBorderRight, kBorderBottom);
  if (animated) nextButton->runAction(idlePulse());
}

void GameUILayoutLayer::showBackLayout(bool animated, bool atTop) {
  _prepareButton(backButton, kBackImage, kTagBack);
  if (atTop)
    RWVisibleRect::setPosition(backButton, 10, 10, kBorderLeft, kBorderTop);
  else
    RWVisibleRect::setPosition(backButton, 10, 110, kBorderLeft, kBorderBottom);
  if (animated) backButton->runAction(idlePulse());
}

void GameUILayoutLayer::showResetLayout(bool animated, bool atTop) {
  _prepareButton(resetButton, kResetImage, kTagReset);
  // Sits 100 points further from the edge than the next button, 110 against 10 at the top and 210
  // against 110 at the bottom, so both can share the right-hand side.
  if (atTop)
    RWVisibleRect::setPosition(resetButton, 10, 110, kBorderRight, kBorderTop);
  else
    RWVisibleRect::setPosition(resetButton, 10, 210, kBorderRight, kBorderBottom);
  // A jump by a zero vector lands where it started, so the button hops for 3 s, rests for 5 s and
  // never wanders.
  if (animated)
    resetButton->runAction(RepeatForever::create(Sequence::create(
        EaseBounceIn::create(JumpBy::create(3.0f, Vec2::ZERO, 10, 1)), DelayTime::create(5.0f))));
}

void GameUILayoutLayer::_showEatEntrance(Button* button, float x, float y) {
  RWVisibleRect::setPositionAdapted(button, x, y, kBorderNone, kBorderNone);
  // The endless pulse is started from a callback because a repeat-forever action has no end and
  // cannot be a step of a sequence. The bare pointer holds, as the action runs on that same
  // button.
  button->runAction(Sequence::create(EaseBackOut::create(JumpBy::create(1.0f, Vec2::ZERO, 50, 1)),
                                     CallFunc::create([button] { button->runAction(idlePulse()); })));
}

void GameUILayoutLayer::showEatLayout(bool animated) {
  // The flag picks the place as well as the motion: animated puts the button at a design point
  // with an entrance, otherwise it rests near the top right corner.
  _prepareButton(eatButton, kEatImage, kTagEat);
  if (animated)
    _showEatEntrance(eatButton, 420, 750);
  else
    RWVisibleRect::setPosition(eatButton, 10, 120, kBorderRight, kBorderTop);
}

void GameUILayoutLayer::showSaleLayout(bool animated) {
  _prepareButton(serveButton, kServeImage, kTagServe);
  // Shares its height of 750 with the eat button, 200 points to its left; at rest the two are
  // stacked on the right, at 120 and 260 from the top.
  if (animated)
    _showEatEntrance(serveButton, 220, 750);
  else
    RWVisibleRect::setPosition(serveButton, 10, 260, kBorderRight, kBorderTop);
}

void GameUILayoutLayer::_showAgainLayout(Button*& member, const char* image, bool animated, float startAbove) {
  // Either of the two buttons handled here gets the tag kTagEatAgain.
  Button* button = _prepareButton(member, image, kTagEatAgain);
  if (!animated) {
    RWVisibleRect::setPositionAdapted(button, 480, 420, kBorderNone, kBorderNone);
    return;
  }
  // Above the top of the screen, sliding down; no taps until it has arrived.
  button->setEnabled(false);
  // The slide takes off the same visible height that is added here, so startAbove is the resting
  // height: with a visible height of 960 and startAbove 600, y goes from 1560 to 600, if
  // setPositionAdapted leaves the point unshifted.
  RWVisibleRect::setPositionAdapted(button, 320, visibleSize.height + startAbove, kBorderNone, kBorderNone);
  // Taps and the 3-second pulse both begin on arrival. A new call during the slide stops it
  // through _prepareButton, so this step then belongs to the new slide.
  auto* arrived = CallFunc::create([button] {
    button->setEnabled(true);
    button->runAction(RepeatForever::create(Sequence::create(EaseBounceIn::create(ScaleTo::create(1.0f, 1.1f)),
                                                             DelayTime::create(1.0f), ScaleTo::create(1.0f, 1.0f))));
  });
  button->runAction(
      Sequence::create(EaseBackOut::create(MoveBy::create(2.0f, Vec2(0, -visibleSize.height))), arrived));
}

void GameUILayoutLayer::showEatAgainLayout(bool, bool animated) {
  // The resting height is 600 here and 500 for the sale button, both at x 320, so the two do not
  // land on the same point.
  _showAgainLayout(eatAgainButton, kEatAgainImage, animated, 600);
}

void GameUILayoutLayer::showSaleAgainLayout(bool, bool animated) {
  _showAgainLayout(saleAgainButton, kSaleAgainImage, animated, 500);
}

void GameUILayoutLayer::showShareUILayout(bool) {
  _ensureButton(photoButton, kPhotoImage, kTagPhoto);
  _ensureButton(homeButton, kHomeImage, kTagHome);
  RWVisibleRect::setPosition(photoButton, 10, 110, kBorderRight, kBorderTop);
  // There is one home button for all layouts; showServeUILayout moves this same button to the
  // right, so the layout called last decides its side.
  RWVisibleRect::setPosition(homeButton, 10, 10, kBorderLeft, kBorderTop);
}

void GameUILayoutLayer::showServeUILayout(bool) {
  _ensureButton(photoButton, kPhotoImage, kTagPhoto);
  _ensureButton(homeButton, kHomeImage, kTagHome);
  RWVisibleRect::setPosition(photoButton, 10, 110, kBorderRight, kBorderTop);
  RWVisibleRect::setPosition(homeButton, 10, 10, kBorderRight, kBorderTop);
}

void GameUILayoutLayer::showDecorateUILayout(bool) {}

void GameUILayoutLayer::showMakeUILayout(bool animated) {
  // Next goes to the top right and back to the top left, with the same pulse timing when animated.
  showNextLayout(animated, true);
  showBackLayout(animated, true);
}

void GameUILayoutLayer::_showHomeButtonAnimation(Button* button, float fadeTime, float delay) {
  // Expects the button to be transparent already. Enabling comes last, so a disabled button takes
  // taps once it is fully visible: with a delay and a fade of 0.5 s each, after one second.
  button->runAction(Sequence::create(DelayTime::create(delay), EaseBounceOut::create(FadeIn::create(fadeTime)),
                                     CallFunc::create([button] { button->setEnabled(true); })));
}

void GameUILayoutLayer::showHomeUILayout(bool animated) {
  _ensureButton(startButton, kStartImage, kTagStart);
  _ensureButton(rateButton, kRateImage, kTagRate);
  _ensureButton(privacyButton, kPrivacyImage, kTagPrivacy);
  RWVisibleRect::setPositionAdapted(startButton, 320, 400, kBorderNone, kBorderNone);

  if (!animated) {
    RWVisibleRect::setPosition(rateButton, 15, 15, kBorderLeft, kBorderTop);
    RWVisibleRect::setPosition(privacyButton, 5, 5, kBorderLeft, kBorderBottom);
    // Undoes the transparent and disabled state that the animated branch sets, as the same buttons
    // are reused.
    for (Button* b : {startButton, rateButton, privacyButton}) {
      b->setEnabled(true);
      b->setOpacity(255);
    }
    return;
  }

  // The corners differ from the still layout: privacy moves to the top left, where rate sits
  // there, and rate to the top right.
  RWVisibleRect::setPosition(privacyButton, 5, 5, kBorderLeft, kBorderTop);
  RWVisibleRect::setPosition(rateButton, 15, 15, kBorderRight, kBorderTop);
  // The privacy-policy button takes taps at once, while still transparent.
  startButton->setEnabled(false);
  rateButton->setEnabled(false);
  for (Button* b : {startButton, rateButton, privacyButton}) b->setOpacity(0);

  _showHomeButtonAnimation(rateButton, 0.5f, 0.5f);
  _showHomeButtonAnimation(privacyButton, 0.5f, 0.5f);

  Button* start = startButton;
  // Starts as a speck and grows to full size during two full turns, 720 degrees, which leave it
  // upright.
  start->setScale(0.01f);
  auto* ready = CallFunc::create([start] {
    start->setEnabled(true);
    start->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(3.0f), JumpBy::create(0.5f, Vec2::ZERO, 10, 2))));
  });
  // The steps inside Spawn run together and it lasts as long as the longest, 1 s, so the button
  // takes taps after 1.5 s, although the fade is done at 1.1 s.
  start->runAction(Sequence::create(
      DelayTime::create(0.5f),
      Spawn::create(FadeIn::create(0.6f), RotateBy::create(1.0f, 720), ScaleTo::create(1.0f, 1.0f)), ready));
}

// --- Coins -------------------------------------------------------------------

void GameUILayoutLayer::showCointLayout(bool) {
  // Made once: a second call shows the same frame again.
  if (!coinFrame) {
    coinFrame = Sprite::create(kCoinFrameImage);
    // A missing picture gives an empty sprite, so the label still has a parent and the number is
    // shown.
    if (!coinFrame) coinFrame = Sprite::create();
    addChild(coinFrame);
    // Created empty; the updateCoint call below fills in the number.
    coinLabel = Label::createWithTTF("", kDefaultFont, 30, Size(160, 50), TextHAlignment::CENTER,
                                     TextVAlignment::CENTER);
    coinLabel->setPosition(125, 50);
    coinLabel->setTextColor(Color4B(250, 94, 123, 255));
    coinFrame->addChild(coinLabel);
  }
  coinCount = GameDataManager::getInstance()->getCoint();
  updateCoint();
  coinFrame->setVisible(true);
  coinLabel->setVisible(true);
  coinLabel->setTag(kTagCoinLabel);
  coinFrame->setTag(kTagCoinFrame);
  RWVisibleRect::setPosition(coinFrame, 10, 15, kBorderLeft, kBorderTop);
}

void GameUILayoutLayer::updateCoint() {
  // The count is read afresh from GameDataManager, so a change must be stored there before this is
  // called.
  coinCount = GameDataManager::getInstance()->getCoint();
  // Before showCointLayout there is no label or frame; the call then updates coinCount alone.
  if (coinLabel) {
    std::ostringstream text;
    text << coinCount;
    coinLabel->setString(text.str());
  }
  // Swells to 1.2 and returns to an absolute 1.0, one second in all, so the frame ends at normal
  // size after any number of updates.
  if (coinFrame)
    coinFrame->runAction(
        Sequence::create(ScaleTo::create(0.5f, 1.2f), EaseBackOut::create(ScaleTo::create(0.5f, 1.0f))));
}
