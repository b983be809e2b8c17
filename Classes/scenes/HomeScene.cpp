/*
 * Builds the start screen and plays its intro: the truck drives in, the view zooms, the girl
 * appears, and the logo flies to its place before the home buttons show. One action sequence on
 * the truck times these steps and starts actions on the other nodes. The start button undoes the
 * zoom, clears the screen and opens the style choice at the truck. The other buttons and the back
 * key lead to more games, the privacy policy or the quit dialog.
 */
#include "scenes/HomeScene.h"

#include <cstdlib>
#include <random>

#include "app/AnimationHelp.h"
#include "app/AudioHelp.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "bridges/Analytics.h"
#include "bridges/KVRInternalLibManager.h"
#include "bridges/KVRMoreGameManager.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ActionsEase.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "framework/AdsManager.h"
#include "framework/KVRMoreGameButton.h"
#include "scenes/DecorateManager.h"
#include "scenes/HomeCart.h"
#include "scenes/StyleChoice.h"
#include "ui/Dialog.h"
#include "ui/GameUILayoutLayer.h"

using namespace engine;

namespace {
AudioHelp* audio() { return SingleTon<AudioHelp>::getInstance(); }

// A picture that fails to load becomes an empty sprite, so callers can position and animate the
// result without a null check.
Sprite* picture(const std::string& path) {
  Sprite* sprite = Sprite::create(path);
  return sprite ? sprite : Sprite::create();
}
}  // namespace

// --- The girl ----------------------------------------------------------------

bool HomeGirl::init() {
  if (!Node::init()) return false;
  body = picture("content/start/1.png");
  addChild(body);
  head = picture("content/start/head1.png");
  addChild(head);
  // The head loops on its own sprite with a 1.5 second rest between rounds, so waving the arm,
  // which animates the body, does not interrupt it.
  head->runAction(RepeatForever::create(Sequence::create(
      AnimationHelp::createAnimate("content/start/head", 1, 2, true, true, 0.2f, 1), DelayTime::create(1.5f))));
  return true;
}

void HomeGirl::waveArm() { body->runAction(AnimationHelp::createAnimate("content/start/", 1, 2, false, true, 0.5f, 1)); }

// --- The home scene ----------------------------------------------------------

std::string HomeScene::privacyPolicyURL() {
  // The environment variable wins only if it is set and not empty; otherwise the built-in address
  // is used.
  const char* configured = std::getenv("SNACK_PRIVACY_URL");
  return configured && *configured ? configured : kDefaultPrivacyURL;
}

void HomeScene::_initData() { setExPath("content/start/"); }

bool HomeScene::init() {
  if (!ExtensionScene::init()) return false;
  const float W = visibleSize.width, H = visibleSize.height;
  _initData();
  // No snack of an earlier game survives a return to the start.
  DecorateManager::getInstance()->reset();

  background = picture(localPath("start_bg.jpg"));
  background->setPosition(W / 2, H / 2);
  addChildToBGLayer(background);

  cart = HomeCart::create();
  // The start is chosen to match the drive of (-W, -500) below. With W = 640 the truck goes from x
  // = 1010 to 370, that is W / 2 + 50, and ends at half the height.
  cart->setPosition(1.5f * W + 50, H / 2 + 500);
  cart->setLocalZOrder(1);
  addChildToContentLayer(cart);
  cart->runCar();
  cart->setName("cart");

  girl = HomeGirl::create();
  girl->setLocalZOrder(2);
  addChildToContentLayer(girl);
  RWVisibleRect::setPositionAdapted(girl, 490, 370, kBorderNone, kBorderNone);
  girl->setVisible(false);
  girl->setName("girl");

  logo = picture(localPath("logo.png"));
  // The box is read after the girl has been placed, because the logo starts from its upper left
  // corner.
  Rect girlBox = girl->getBoundingBox();
  logo->setPosition(girlBox.getMinX(), girlBox.getMaxY());
  addChildToUILayer(logo);
  logo->setVisible(false);
  logo->setScale(0.1f);
  logo->setName("logo");

  // The intro, all on the truck's clock.
  Sprite* bg = background;
  HomeCart* truck = cart;
  HomeGirl* figure = girl;
  Sprite* title = logo;
  GameUILayoutLayer* bar = uiLayout;
  auto* flyLogo = CallFunc::create([figure, title, bar] {
    figure->waveArm();
    title->setVisible(true);
    Vec2 place = RWVisibleRect::getPositionAdapted(Vec2(320, 830), kBorderNone, kBorderNone);
    title->runAction(Sequence::create(
        DelayTime::create(0.5f),
        Spawn::create(RotateBy::create(1.0f, 360), ScaleTo::create(1.0f, 1.0f),
                      EaseBackOut::create(MoveTo::create(1.0f, place))),
        CallFunc::create([bar] {
          if (bar) bar->showHomeUILayout(true);
        })));
  });
  // Counted from the start, the truck begins to move at 0.5 s, stops at 3.5 s and begins to zoom
  // at 5.5 s. The girl appears at 7 s, the logo sequence starts at 8 s, and the home buttons show
  // at 9.5 s. Changing one delay shifts everything after it.
  cart->runAction(Sequence::create(
      DelayTime::create(0.5f), CallFunc::create([] { audio()->playLoopEffect("driving.mp3"); }),
      EaseBackOut::create(MoveBy::create(3.0f, Vec2(-W, -500))), CallFunc::create([truck] {
        audio()->stopLoopEffect();
        audio()->playEffect("car_stop.mp3");
        truck->stopRunCar();
      }),
      DelayTime::create(2.0f), CallFunc::create([bg, truck] {
        audio()->playEffect("vo_start_page.mp3");
        // The background needs its own action, with the same length and scale as the truck's next
        // step, so that both grow together like one camera zoom.
        bg->runAction(ScaleTo::create(1.0f, 1.9f));
        truck->stopCartAction();
      }),
      ScaleTo::create(1.0f, 1.9f), DelayTime::create(0.5f), CallFunc::create([figure] { figure->setVisible(true); }),
      DelayTime::create(1.0f), flyLogo));

  moreGameButton = KVRMoreGameButton::create(false);
  if (moreGameButton) {
    moreGameButton->showButton(contentLayer, true);
    moreGameButton->setClickCall([this](KVRMoreGameButton*) { clickedMoreGameButton(); });
    RWVisibleRect::setPosition(moreGameButton, 80, 155, kBorderRight, kBorderBottom);
  }

  audio()->playBackGroundMusic("background.mp3");
  return true;
}

void HomeScene::onEnter() {
  ExtensionScene::onEnter();
  Analytics::getInstance()->sendScreenEvent("yumbo0.0_gorvin_home");
}

void HomeScene::onEnterTransitionDidFinish() {
  ExtensionScene::onEnterTransitionDidFinish();
  AdsManager::getInstance()->showAds(kTypeCrosspromoAds);
}

void HomeScene::onButtonCallback(ui::Button* button) {
  ExtensionScene::onButtonCallback(button);
  if (!button) return;
  // One tap per half second on each button.
  button->setEnabled(false);
  runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([button] { button->setEnabled(true); })));
  switch (button->getTag()) {
    case kTagStart:
      audio()->playStartEffect();
      _onStart();
      break;
    case 2:
      KVRInternalLibManager::getInstance()->showMoreGames();
      break;
    case kTagPrivacy:
      Device::openURL(privacyPolicyURL());
      break;
    default:
      break;
  }
}

void HomeScene::clickedMoreGameButton() { KVRMoreGameManager::getInstance()->show(2, nullptr); }

// Back closes a dialog that is already open, found by its tag, so a second press does not stack
// another one on top. Only a confirmed dialog quits.
void HomeScene::onKeyBackClicked() {
  Scene* running = Director::getInstance()->getRunningScene();
  if (!running) return;
  if (Node* open = running->getChildByTag(Dialog::kDialogTag)) {
    open->removeFromParent();
    return;
  }
  Dialog* dialog = Dialog::showOnRunningScene(Size(451, 446), 2, "Are you sure you want to quit the game?");
  if (!dialog) return;
  dialog->onConfirm = [](void*) {
    // The session is ended before the director is told to shut the game down.
    Analytics::getInstance()->endSession();
    Director::getInstance()->end();
  };
}

// The result is only logged; nothing on this screen depends on the permission.
void HomeScene::onPermissionGrantedResult(int requestCode, bool granted) {
  if (requestCode == RuntimePermission::kRequestCodePhotos) {
    if (granted)
      log("-------->anroid runtime permisson was granted,requestcode = %d", requestCode);
    else
      log("-------->anroid runtime permisson was not  granted,requestcode = %d", requestCode);
  } else {
    log("-------->anroid runtime permisson was not granted ,%d,requestcode = %d", granted ? 1 : 0, requestCode);
  }
}

void HomeScene::_showParticle() {
  ParticleSystem* stars = ParticleSystem::create("particle/powerStar.plist");
  if (!stars) return;
  // The generator is static, so it is seeded once and later calls continue its sequence.
  static std::mt19937 source{std::random_device{}()};
  std::uniform_int_distribution<int> draw(0, 19);
  int b = draw(source);
  int a = draw(source);
  // The two draws pick a point on a 20 by 20 grid, x from 100 to 1050 and y from 20 to 590. For
  // example, a = 4 and b = 10 give (300, 320).
  stars->setPosition(RWVisibleRect::getPosition(100 + 50.0f * a, 20 + 30.0f * b, kBorderNone, kBorderNone));
  contentLayer->addChild(stars, 5);
}

void HomeScene::_onStart() {
  const float H = visibleSize.height;
  if (moreGameButton) {
    moreGameButton->removeFromParent();
    // Clearing the pointer keeps a later call from touching the removed button.
    moreGameButton = nullptr;
  }
  logo->runAction(EaseBackIn::create(MoveBy::create(0.5f, Vec2(0, 1000))));
  if (uiLayout) {
    for (Node* child : uiLayout->getChildren()) {
      // Each control leaves by the nearer edge: those in the upper half go up, the rest go down.
      Vec2 away = child->getPositionY() >= H / 2 ? Vec2(0, 500) : Vec2(0, -1000);
      child->runAction(EaseBackIn::create(MoveBy::create(0.5f, away)));
    }
  }
  // The choice is made now but opened only when the truck has finished shrinking, 1.5 seconds
  // later. The callback holds its own copy, because this local is gone by then.
  StyleChoice choice = StyleChoice::make(this, cart);
  girl->setVisible(false);
  background->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(1.0f, 1.0f)));
  HomeCart* truck = cart;
  cart->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(1.0f, 1.0f), CallFunc::create([truck, choice] {
                                     // The intro left the truck's animation stopped, so the
                                     // standing loop is started again before the choice opens.
                                     truck->stopRunCar();
                                     choice.open(true);
                                   })));
}
