/*
 * Runs the meal at the end of a round: it puts the food on a stage, turns touches into bites or
 * sips, and handles the photo and the ways out. EatLayer reports touches through two callbacks,
 * which pass them to the shared DecorateManager; that holder also knows when everything is eaten.
 * Because the holder outlives the scene, it must forget the edible layers before their stage is
 * emptied or left. Photos take a longer path: permission request, guarded answer, short delay,
 * then a render of the background and content layers that goes to the album or into a mail.
 */
#include "scenes/ShareScene.h"

#include <cstdlib>
#include <string>

#include "Depends/Extension/MyRenderTexture.h"
#include "app/AudioHelp.h"
#include "app/GameDataManager.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "bridges/Analytics.h"
#include "bridges/KVRFileUtility.h"
#include "bridges/KVRInternalLibManager.h"
#include "bridges/RuntimePermissionManager.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ActionsEase.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "scenes/ChoosePackageScene.h"
#include "scenes/DecGorvinScene.h"
#include "scenes/DecorateManager.h"
#include "scenes/EatLayer.h"
#include "scenes/HomeScene.h"
#include "scenes/MakeEatLayer.h"
#include "ui/Dialog.h"
#include "ui/GameUILayoutLayer.h"
#include "ui/RateUsManager.h"

using namespace engine;

int ShareScene::biteCount = 0;

namespace {
// Buttons no bar of this game shows, kept for the photo by mail and the
// background change.
constexpr int kTagEmail = 11;
constexpr int kTagBackground = 13;
// The slide-in of the food and the hint.
constexpr float kSlideDelay = 0.5f;
constexpr float kSlideTime = 1.0f;
constexpr float kTapVoiceDelay = 2.0f;
constexpr float kHintTop = 100;
constexpr float kBackButtonTop = 110;
// Eating.
constexpr int kBitesPerPraise = 7;
constexpr int kYummyChance = 51;  // in 100, else "tasty"
constexpr int kFireworksZ = 10;
// The Japanese snacks: three in a column, each saved picture a little above its base.
constexpr int kSnackCount = 3;
constexpr float kSnackGroupScale = 0.8f;
constexpr float kSnackBaseTop = 100;
constexpr float kSnackPictureTop = 110;
constexpr float kSnackStep = 100;
constexpr float kSnackPictureScaleY = 0.8f;
// The photo.
constexpr float kPhotoButtonPause = 1.0f;
constexpr float kPermissionAnswerDelay = 0.01f;
const char* const kAlbumName = "GorVin";
const Size kStartOverSize(451, 446);
const Size kRefusedSize(604.8f, 432);
const Size kFailedSize(541.2f, 535.2f);
const Size kSavedSize(451, 446);
const char* const kStartOverText = "Do you want to start over with a new food?";
const char* const kNoAccessText =
    "This app does not have access to your photos.You can enable access in Privacy Setting.";
const char* const kSaveFailedText = "Sorry, your image could not be saved. Please try again.";
const char* const kSavedText = "Your image has been saved to your Camera Roll!";
const char* const kMailSubject = "Gorvin!";
const char* const kMailText =
    "Look at the Gorvin I just made.Isn't it so lovely? There are still tons of tools and decorations in Gorvin "
    "you'll want to try!Stop hesitating! Download now!You are gonna love it!";

AudioHelp* audio() { return SingleTon<AudioHelp>::getInstance(); }

bool isRegular() { return SingleTon<GameDataManager>::getInstance()->packageStyle == PackageStyle::Regular; }

Vec2 screenCentre() { return Vec2(visibleSize.width / 2, visibleSize.height / 2); }

// Falls back to an empty sprite when the file gives none, so callers can position and add the
// result without a null check.
Sprite* picture(const std::string& path) {
  Sprite* s = Sprite::create(path);
  return s ? s : Sprite::create();
}

// The system removes itself when it has finished, so callers keep no pointer to it. A file that
// cannot be loaded just means no effect.
void addParticles(Node* parent, const char* file, const Vec2& at, int z) {
  if (ParticleSystem* p = ParticleSystem::create(file)) {
    p->setPosition(at);
    p->setAutoRemoveOnFinish(true);
    parent->addChild(p, z);
  }
}
}  // namespace

// --- Setting up --------------------------------------------------------------

void ShareScene::_initData() { setExPath("content/make/"); }

bool ShareScene::init() {
  if (!ExtensionScene::init()) return false;
  // The content path has to be set before the first localPath call below, which builds on it.
  _initData();
  emailFlag = false;
  backgroundCounter = 1;

  background = picture(localPath("bg/bg3.jpg"));
  background->setPosition(screenCentre());
  addChildToBGLayer(background);

  _showEatScene();

  uiLayout->showShareUILayout(false);
  uiLayout->showKVRMore();
  uiLayout->showNextLayout(true, true);
  // The back button is shown for the regular style alone. The cast guards the repositioning in
  // case the layout returns no such button.
  if (isRegular()) {
    uiLayout->showBackLayout(true, true);
    if (ui::Button* back = dynamic_cast<ui::Button*>(uiLayout->getButton(kTagBack)))
      RWVisibleRect::setPosition(back, 10, kBackButtonTop, kBorderLeft, kBorderTop);
  }
  audio()->playBackGroundMusic("background.mp3");
  return true;
}

void ShareScene::onEnter() {
  ExtensionScene::onEnter();
  Analytics::getInstance()->sendScreenEvent("yumbo0.0_gorvin_eat");
}

void ShareScene::onExit() {
  ExtensionScene::onExit();
  // An answer to a photo request of this scene must not reach it any more.
  permissionGuard.reset();
  // The edible pictures go away with the scene; the holder must not bite them.
  DecorateManager::getInstance()->forgetEdibleLayersIn(eatStage);
}

// Wires the touch layer, builds the food and starts two slides in step. Stage and hint both wait
// 0.5 s and then travel one screen width in 1 s, from opposite sides.
void ShareScene::_showEatScene() {
  const float W = visibleSize.width;
  eatStage = Layer::create();
  addChildToContentLayer(eatStage);
  eatLayer = EatLayer::create();
  addChildToUILayer(eatLayer);
  eatLayer->eatBeginCallback = [this](Vec2 p, bool inDrink) { onEatBeinCallback(p, inDrink); };
  eatLayer->eatEndCallback = [this](Vec2 p) { onEatEndCallback(p); };

  decorateManager = DecorateManager::getInstance();
  _buildFood();
  // The food is built first and the whole stage is then shifted, so one action carries everything
  // on it. It starts at x = -W and ends at 0, where touch points and food line up with the screen
  // again.
  eatStage->setPosition(-W, 0);
  eatStage->runAction(Sequence::create(DelayTime::create(kSlideDelay), MoveBy::create(kSlideTime, Vec2(W, 0))));

  hint = picture("content/common/tte.png");
  addChildToUILayer(hint);
  // The hint starts one width to the right of its resting x: W + 320 - W = 320. Its voice follows
  // 0.5 + 1 + 2 = 3.5 s after the scene is set up.
  RWVisibleRect::setPosition(hint, W + 320, kHintTop, kBorderNone, kBorderTop);
  hint->runAction(Sequence::create(DelayTime::create(kSlideDelay), MoveBy::create(kSlideTime, Vec2(-W, 0)),
                                   DelayTime::create(kTapVoiceDelay),
                                   CallFunc::create([] { audio()->playEffect("vo_tap_enjoy.mp3"); })));
}

// Used for the first serving and again by _eatAgain, so it expects an empty stage that the holder
// has already been told to forget. In both branches the holder ends up in charge of what can be
// bitten.
void ShareScene::_buildFood() {
  if (isRegular()) {
    decorateManager->showFinishedFood(eatStage);
    return;
  }
  // The plate is added before the snacks and so lies beneath them. It is a child of its own, not
  // drawn into the edible texture.
  Sprite* plate = picture("content/make/japanese/decoration/plate.png");
  plate->setPosition(screenCentre());
  eatStage->addChild(plate);
  MakeEatLayer* snacks = _createGorvinLayer();
  decorateManager->setEatableLayer(snacks);
  eatStage->addChild(snacks);
}

// Flattens the snacks into one texture that can be bitten as a whole. The group is a temporary
// arrangement: it is drawn once into the texture and is not added to the scene.
MakeEatLayer* ShareScene::_createGorvinLayer() {
  const Size s = visibleSize;
  Node* group = Node::create();
  group->setPosition(screenCentre());
  group->setScale(kSnackGroupScale);
  for (int i = 1; i <= kSnackCount; ++i) {
    const float k = static_cast<float>(i - 1);
    Sprite* base = picture("content/make/japanese/decoration/gorvin.png");
    // Positions are relative to the group's centre: the bases sit at y = 100, 0 and -100, the
    // saved pictures at 110, 10 and -90. The group scale of 0.8 brings the rows 80 points apart on
    // screen.
    base->setPosition(0, kSnackBaseTop - kSnackStep * k);
    group->addChild(base);
    // The pictures of this batch, not those of an earlier one in the cache.
    Sprite* snack = DecGorvinScene::loadSavedSnack(i);
    if (!snack) {
      log("share scene: no saved snack picture %s", DecGorvinScene::savedSnackPath(i).c_str());
      // A missing picture costs just that snack its topping; its base is already in the group and
      // the remaining snacks keep their places.
      continue;
    }
    snack->setScale(1.0f, kSnackPictureScaleY);
    snack->setPosition(0, kSnackPictureTop - kSnackStep * k);
    group->addChild(snack);
  }

  MakeEatLayer* edible = MakeEatLayer::create();
  MyRenderTexture* outer = MakeEatLayer::createFoodTexture(static_cast<int>(s.width), static_cast<int>(s.height));
  // Without a texture the layer is still returned, so _buildFood can register and add it as usual,
  // though with nothing drawn on it.
  if (!outer) return edible;
  outer->setPosition(screenCentre());
  outer->begin();
  group->visit();
  outer->end();
  // The drawing has to be carried out before the next step, because the veiled copy takes this
  // texture as its source.
  Renderer::getInstance()->flush();
  edible->setRenderTexture(outer);
  if (MyRenderTexture* inner = MakeEatLayer::createVeiledCopy(outer)) edible->setRenderTextureInner(inner);
  return edible;
}

// --- Eating ------------------------------------------------------------------

void ShareScene::onEatBeinCallback(Vec2, bool inDrink) {
  // Food is bitten when the touch ends, so a touch that begins on food does nothing yet. A touch
  // in the drink starts the sip and its sound, and onEatEndCallback stops both.
  if (!inDrink) return;
  DecorateManager::getInstance()->doDrink();
  audio()->playDrinkEffect();
}

// Each finished touch counts as a bite, including one that began in the drink. The bite is applied
// before finishedEat is asked, so the last bite itself can set off the celebration.
void ShareScene::onEatEndCallback(Vec2 point) {
  if (hint) {
    hint->runAction(Sequence::create(MoveBy::create(kSlideTime, Vec2(-visibleSize.width, 0)), RemoveSelf::create()));
    // The sprite removes itself after sliding out, so the pointer is cleared at once; later bites
    // then skip this block instead of using a removed node.
    hint = nullptr;
  }
  // The count is raised before the test, so praise comes with bites 7, 14, 21 and so on, and not
  // with the first one.
  if (++biteCount % kBitesPerPraise == 0) _playEffectNice();
  audio()->playEffect("basic/eat.mp3");
  addParticles(contentLayer, "particle/biting.plist", point, 0);
  DecorateManager* holder = DecorateManager::getInstance();
  holder->doEat(point);
  holder->stopDrink();
  audio()->stopDrinkEffect();
  // Further touches on an empty plate still report it as finished. The check on the button keeps
  // the cheer and fireworks from repeating while it is on show.
  if (holder->finishedEat() && !uiLayout->eatAgainIsShow()) {
    uiLayout->showEatAgainLayout(false, true);
    audio()->playEffect("cheer_star.mp3");
    addParticles(uiLayer, "particle/finish.plist", screenCentre(), kFireworksZ);
  }
}

void ShareScene::_playEffectNice() {
  // The remainder lies in 0..99, so the values 0 to 50 choose "yummy" (51 in 100) and 51 to 99
  // choose "tasty" (49 in 100).
  audio()->playEffect(std::rand() % 100 < kYummyChance ? "vo_yummy.mp3" : "vo_tasty.mp3");
}

void ShareScene::_eatAgain() {
  if (ui::Button* again = dynamic_cast<ui::Button*>(uiLayout->getButton(kTagEatAgain))) again->setVisible(false);
  // The holder must let go before the children are removed, or it would be left with layers that
  // are gone. The stage keeps its position, so the new serving appears in place with no second
  // slide.
  decorateManager->forgetEdibleLayersIn(eatStage);
  eatStage->removeAllChildren();
  _buildFood();
}

// --- Buttons -----------------------------------------------------------------

void ShareScene::onButtonCallback(ui::Button* button) {
  switch (button->getTag()) {
    case kTagNext: {
      button->setEnabled(false);
      DecorateManager::getInstance()->reset();
      audio()->resetEffect();
      RateUsManager* rate = SingleTon<RateUsManager>::getInstance();
      rate->showRateUs();
      // The decoration scene below goes too, so that no meal stays alive behind the next one.
      rate->resultCallback = [](int) {
        SceneManager::leaveTo<ChoosePackageScene>();
      };
      return;
    }
    case kTagHome: {
      button->setEnabled(false);
      Dialog* dialog = Dialog::showOnRunningScene(kStartOverSize, 2, kStartOverText);
      // The button is usable again whether or not a dialog came up. This matters for the back key
      // too: onKeyBackClicked removes an open dialog without calling onConfirm or onCancel itself,
      // so neither can be relied on for unlocking.
      button->setEnabled(true);
      if (!dialog) return;
      dialog->onConfirm = [this, button](void*) {
        // The scene stops listening for keys before the change of scene begins.
        KeypadDispatchCenter::getInstance()->removeDelegate(this);
        button->setEnabled(true);
        _startOverToHome();
      };
      dialog->onCancel = [button](void*) { button->setEnabled(true); };
      return;
    }
    case kTagEatAgain:
      _eatAgain();
      break;
    case kTagPhoto:
      button->setEnabled(false);
      audio()->playCameraEffect();
      // Blocks a second photo request for 1 s. The timer runs on the scene and does not wait for
      // the permission answer or the save.
      runAction(Sequence::create(DelayTime::create(kPhotoButtonPause),
                                 CallFunc::create([button] { button->setEnabled(true); })));
      _askPhotoPermission(false);
      break;
    case kTagEmail:
      _askPhotoPermission(true);
      break;
    case kTagBackground:
      _changeBackground(button);
      break;
    default:
      break;
  }
  ExtensionScene::onButtonCallback(button);
}

void ShareScene::_startOverToHome() {
  DecorateManager::getInstance()->reset();
  audio()->resetEffect();
  SceneManager::leaveTo<HomeScene>();
}

// The key first closes an open dialog and opens the start-over question only when there is none,
// so questions do not stack up. After a confirmed exit, the leaving flag makes further presses do
// nothing.
void ShareScene::onKeyBackClicked() {
  Scene* running = Director::getInstance()->getRunningScene();
  if (!running) return;
  if (Node* open = running->getChildByTag(Dialog::kDialogTag)) {
    open->removeFromParent();
    return;
  }
  if (leaving) return;
  log("========ShareScene::onKeyBackClicked");
  Dialog* dialog = Dialog::showOnRunningScene(kStartOverSize, 2, kStartOverText);
  if (!dialog) return;
  dialog->onConfirm = [this](void*) {
    DecorateManager::getInstance()->reset();
    leaving = true;
    SceneManager::leaveTo<HomeScene>();
  };
}

// Alternates two seasons by the parity of the counter. It starts at 1, so the first press makes it
// 2 and brings summer, and the second makes it 3 and brings winter. The button's icon shows the
// season that the next press would bring.
void ShareScene::_changeBackground(ui::Button* button) {
  button->setEnabled(false);
  ++backgroundCounter;
  const bool summer = backgroundCounter % 2 == 0;
  const std::string file = localPath(summer ? "bg_summer.jpg" : "bg_winter.jpg");
  const std::string nextIcon =
      summer ? "content/common/button/btn_winter.png" : "content/common/button/btn_summer.png";
  Sprite* drop = picture(file);
  // The new picture starts centred at 1.5 screen heights, just above the visible area, and falls
  // by one height to the centre at 0.5.
  drop->setPosition(visibleSize.width / 2, 1.5f * visibleSize.height);
  addChildToBGLayer(drop);
  drop->runAction(Sequence::create(EaseBounceOut::create(MoveBy::create(1.0f, Vec2(0, -visibleSize.height))),
                                   CallFunc::create([this, button, file, nextIcon] {
                                     // The real background takes the new texture once the fall is
                                     // over, when the dropped picture already covers it, so the
                                     // swap is not seen. Unlocking last keeps a second drop from
                                     // starting during the first.
                                     button->loadTextures(nextIcon, nextIcon, nextIcon);
                                     background->setTexture(file);
                                     button->setEnabled(true);
                                   })));
}

void ShareScene::onBgCallback(int index) {
  background->setTexture(localPath("bg_winter.jpg"));
  SingleTon<GameDataManager>::getInstance()->backgroundIndex = index;
  addParticles(uiLayer, "particle/finish.plist", screenCentre(), 0);
}

// --- The photo ---------------------------------------------------------------

void ShareScene::_askPhotoPermission(bool forEmail) {
  emailFlag = forEmail;
  // The shared pointer owns a small cell holding the scene's address, not the scene itself, so it
  // neither prolongs nor ends the scene's life. The callback keeps a weak reference, which fails
  // to lock once onExit has reset the guard.
  permissionGuard = std::make_shared<ShareScene*>(this);
  std::weak_ptr<ShareScene*> guard = permissionGuard;
  RuntimePermissionManager* permissions = RuntimePermissionManager::getInstance();
  permissions->permissionResultCallback = [guard](int requestCode, bool granted) {
    if (auto scene = guard.lock()) {
      (*scene)->onPermissionGrantedResult(requestCode, granted);
    } else {
      log("share scene: a photo permission answer came after the scene had gone; dropped");
    }
  };
  permissions->requestRuntimePermissions(RuntimePermission::kRequestCodePhotos, RuntimePermission::kPermissionPhotos);
}

void ShareScene::onPermissionGrantedResult(int requestCode, bool granted) {
  if (requestCode != RuntimePermission::kRequestCodePhotos) {
    log("-------->anroid runtime permisson was not granted ,%d,requestcode = %d", granted ? 1 : 0, requestCode);
    return;
  }
  if (granted) {
    log("-------->anroid runtime permisson was granted,requestcode = %d", requestCode);
    // The work is put into an action on the scene, so it happens shortly after the permission
    // callback has returned and not inside it. emailFlag is read when the action fires.
    runAction(Sequence::create(DelayTime::create(kPermissionAnswerDelay), CallFunc::create([this] {
                                 if (emailFlag)
                                   _sendEmail();
                                 else
                                   _savePhoto();
                               })));
    return;
  }
  log("-------->anroid runtime permisson was not  granted,requestcode = %d", requestCode);
  runAction(Sequence::create(DelayTime::create(kPermissionAnswerDelay),
                             CallFunc::create([] { Dialog::showOnRunningScene(kRefusedSize, 1, kNoAccessText); })));
}

// Draws the background and content layers but not the interface layer, so buttons and the hint
// stay out of the picture. Returns null when no texture can be made; both callers check for that.
RenderTexture* ShareScene::getResultRender() {
  RenderTexture* rt =
      MakeEatLayer::createFoodTexture(static_cast<int>(visibleSize.width), static_cast<int>(visibleSize.height));
  if (!rt) return nullptr;
  rt->beginWithClear(0, 0, 0, 0);
  bgLayer->visit();
  contentLayer->visit();
  rt->end();
  // The layers must be fully drawn before a caller reads the pixels back through newImage.
  Renderer::getInstance()->flush();
  return rt;
}

void ShareScene::_savePhoto() {
  RenderTexture* rt = getResultRender();
  Image* image = rt ? rt->newImage(true) : nullptr;
  // The image may be null here, and the call is made all the same so that the result arrives
  // through one path. A real image is released in the callback, which keeps it alive while the
  // save is under way.
  KVRInternalLibManager::getInstance()->saveToAlbum(
      image,
      [this, image](bool saved) {
        _onPhotoSaved(saved);
        if (image) image->release();
      },
      kAlbumName);
}

void ShareScene::_onPhotoSaved(bool saved) {
  if (saved)
    Dialog::showOnRunningScene(kSavedSize, 1, kSavedText);
  else
    Dialog::showOnRunningScene(kFailedSize, 1, kSaveFailedText);
}

void ShareScene::_sendEmail() {
  const std::string storage = KVRFileUtility::getStoragePath();
  if (storage.empty()) {
    // Never write the picture at the root of the file system.
    log("share scene: no storage folder for the e-mail picture");
    return;
  }
  RenderTexture* rt = getResultRender();
  Image* image = rt ? rt->newImage(true) : nullptr;
  if (!image) return;
  const std::string path = storage + "/shotscreen.png";
  // The mail call receives a path and not the image, so the file has to be written first. After
  // that the image is no longer needed and its reference is handed to the autorelease pool.
  image->saveToFile(path, false);
  image->autorelease();
  KVRInternalLibManager::getInstance()->sendEmailAndFilePic(kMailSubject, kMailText, path);
}
