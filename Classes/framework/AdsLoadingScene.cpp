/*
 * Builds the overlay's nodes once, in init, and ties the effects on music and banner to onEnter
 * and onExit instead. An instance that is created but never entered therefore leaves both alone.
 * The two hooks mirror each other, so what entering switches off is switched on again when the
 * node leaves.
 */
#include "framework/AdsLoadingScene.h"


#include "app/AudioHelp.h"
#include "app/GameDefines.h"
#include "engine/armature/Armature.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
// Subtracted from y, which grows upwards: a visible height of 1136 puts the centre at 568 and both
// armatures at 368.
constexpr float kArmatureDrop = 200;  // below the centre of the visible area
}  // namespace

AdsLoadingScene* AdsLoadingScene::create() { return createObject<AdsLoadingScene>(); }

AdsLoadingScene::~AdsLoadingScene() = default;

bool AdsLoadingScene::init() {
  if (!AdLoadingLayerBase::init()) return false;
  loading();
  return true;
}

void AdsLoadingScene::loading() {
  const Vec2 centre(visibleSize.width / 2, visibleSize.height / 2);
  // A picture that cannot be created is skipped, and the armatures still appear. It is added first
  // so that they draw over it.
  if (Sprite* picture = Sprite::create("loading/loading.jpg")) {
    picture->setPosition(centre);
    addChild(picture);
  }
  auto* data = ArmatureDataManager::getInstance();
  // The armature data has to be registered before Armature::create looks it up by name. Both
  // texture pages belong to the same export file.
  data->addArmatureFileInfo("loading/loading0.png", "loading/loading0.plist", "loading/loading.ExportJson");
  data->addArmatureFileInfo("loading/loading1.png", "loading/loading1.plist", "loading/loading.ExportJson");
  const Vec2 armatureAt(centre.x, centre.y - kArmatureDrop);
  if (Armature* chef = Armature::create("loading")) {
    chef->setPosition(armatureAt);
    addChild(chef);
    chef->getAnimation()->playWithIndex(0, -1, 0);
  }
  data->addArmatureFileInfo("loading/loadingletter0.png", "loading/loadingletter0.plist",
                            "loading/loadingletter.ExportJson");
  if (Armature* dots = Armature::create("loadingletter")) {
    dots->setPosition(armatureAt);
    addChild(dots);
    dots->getAnimation()->playWithIndex(0, -1, 1);
  }
}

void AdsLoadingScene::onEnter() {
  AdLoadingLayerBase::onEnter();
  SingleTon<AudioHelp>::getInstance()->pauseBackGroundMusic();
  // Goes straight to the view: it is not counted in bannerPauseCount and leaves bannerShown as it
  // was.
  AdsManager::getInstance()->setVisiable(kTypeBannerAds, false);
}

void AdsLoadingScene::onExit() {
  SingleTon<AudioHelp>::getInstance()->resumeBackGroundMusic();
  AdsManager::getInstance()->setVisiable(kTypeBannerAds, true);
  AdLoadingLayerBase::onExit();
}
