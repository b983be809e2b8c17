/*
 * Shows a modal popup: a dimmed screen over which a row of items bounces in from the right, one
 * after another. init builds the dimming and the touch barrier, and showChooseBlender adds the
 * items. The first accepted tap locks the choice, and after a short delay the layer reports the
 * item's index and removes itself.
 */
#include "ui/ChooseLayer.h"

#include <string>

#include "app/AudioHelp.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ActionsEase.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "ui/ChooserItem.h"

using namespace engine;

namespace {
const Color4B kDimColor(0, 0, 0, 160);
const char* const kItemPicturePrefix = "content/common/tip/btn_blender";
const char* const kChoiceParticle = "particle/click.plist";
const char* const kPopUpEffect = "pop_up.mp3";
}  // namespace

ChooseLayer* ChooseLayer::create() { return createObject<ChooseLayer>(); }

ChooseLayer::~ChooseLayer() {
  if (touchListener) getEventDispatcher()->removeEventListener(touchListener);
}

bool ChooseLayer::init() {
  if (!Layer::init()) return false;
  Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(kDimColor, win.width, win.height));
  // Claims and swallows every touch: the popup is modal.
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  // In scene-graph order, nodes drawn above this layer are asked first, so the barrier stops
  // touches for what lies beneath it.
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  touchListener = listener;
  return true;
}

void ChooseLayer::showChooseBlender() {
  AudioHelp::getInstance()->playEffect(kPopUpEffect);
  for (int i = 0; i < kItemCount; ++i) {
    ChooserItem* item = ChooserItem::create();
    item->initWithName(kItemPicturePrefix + std::to_string(i) + ".png");
    addChild(item);
    item->setScale(kItemScale);
    item->tapCallback = [this](ChooserItem* tapped) { _onItemCallback(tapped); };
    // Starts one screen width to the right of its place; the MoveBy below covers exactly that
    // width.
    RWVisibleRect::setPosition(item, kFirstItemX + kItemSpacingX * i + visibleSize.width, kItemY, kBorderNone,
                               kBorderNone);
    // Taps count only once the item has arrived.
    item->setItemTouchEnable(false);
    item->runAction(Sequence::create(DelayTime::create(kFirstEntryDelay + kEntryDelayStep * i),
                                     EaseBounceOut::create(MoveBy::create(kEntryTime, Vec2(-visibleSize.width, 0))),
                                     CallFunc::create([item] { item->setItemTouchEnable(true); })));
    // The tag carries the index that _onItemCallback later reports.
    item->setTag(i);
  }
}

void ChooseLayer::_onItemCallback(ChooserItem* item) {
  // Several items may be tappable during the delay; without this guard a second tap would report
  // twice.
  if (chosen) return;
  chosen = true;
  AudioHelp::getInstance()->playSelectedEffect();
  if (ParticleSystem* sparkle = ParticleSystem::create(kChoiceParticle)) {
    sparkle->setPosition(Vec2::ZERO);
    item->addChild(sparkle);
  }
  const int index = item->getTag();
  runAction(Sequence::create(DelayTime::create(kChoiceDelay), CallFunc::create([this, index] {
                               // The callback goes first, because removal may destroy this layer
                               // and with it the stored callback.
                               if (chooseCallback) chooseCallback(index);
                               removeFromParent();
                             })));
}
