/*
 * Builds a dim layer, a frame and an empty label in init, and fills and times them in showTip. The
 * frame runs the whole action sequence, whose last step removes the layer that owns it, so the tip
 * needs no update method and no call to close it.
 */
#include "ui/TipLayer.h"


#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ActionsEase.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"

using namespace engine;

namespace {
const char* const kFrameImage = "content/common/frame.png";
const char* const kFont = "fonts/Chewy.ttf";
const Color4B kDimColor(0, 0, 0, 150);
const Color4B kTextColor(230, 56, 154, 255);
constexpr float kFontSize = 30;
const Size kTextBox(335, 175);
const Vec2 kTextPosition(480, 155);  // inside the frame
// Anchored at the middle of its left edge, so the x values below give where the box begins.
const Vec2 kFrameAnchor(0, 0.5f);
constexpr float kRestX = 110, kRestY = 320;  // design point of the shown box
constexpr float kCreatedX = 480, kCreatedY = 200;  // before showTip, x taken off the visible width
constexpr float kFirstWait = 0.5f;
constexpr float kSlideTime = 3.0f;
constexpr float kStayAfterSlide = 1.0f;
constexpr float kStayStill = 3.0f;
}  // namespace

TipLayer* TipLayer::create() { return createObject<TipLayer>(); }

bool TipLayer::init() {
  if (!Layer::init()) return false;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

  addChild(LayerColor::create(kDimColor));

  tipFrame = Sprite::create(kFrameImage);
  // An empty sprite takes the place of a missing picture, so the label still has a parent and the
  // timed removal still has a node to run on.
  if (!tipFrame) tipFrame = Sprite::create();
  addChild(tipFrame);
  tipFrame->setAnchorPoint(kFrameAnchor);
  RWVisibleRect::setPositionAdapted(tipFrame, kCreatedX - visibleSize.width, kCreatedY, kBorderNone, kBorderNone);

  // Only the letters double in size here; the text box keeps its dimensions.
  const float fontSize = resourceType == 1 ? kFontSize * 2 : kFontSize;
  tipLabel = Label::createWithTTF("", kFont, fontSize, kTextBox, TextHAlignment::CENTER, TextVAlignment::CENTER);
  tipLabel->setDimensions(kTextBox.width, kTextBox.height);
  tipLabel->setTextColor(kTextColor);
  tipLabel->setPosition(kTextPosition);
  tipFrame->addChild(tipLabel);
  return true;
}

void TipLayer::onEnter() { Layer::onEnter(); }

bool TipLayer::onTouchBegan(Touch*, Event*) { return true; }

void TipLayer::showTip(const std::string& text, bool slide) {
  tipLabel->setString(text);
  auto removeLayer = CallFunc::create([this] { removeFromParent(); });
  if (slide) {
    RWVisibleRect::setPositionAdapted(tipFrame, kRestX - visibleSize.width, kRestY, kBorderNone, kBorderNone);
    // The box starts one visible width left of its resting place and moves right by the same
    // width. At a width of 960 it goes from 110 - 960 = -850 to 110; the back ease carries it
    // slightly past that point before it settles.
    tipFrame->runAction(Sequence::create(DelayTime::create(kFirstWait),
                                         EaseBackOut::create(MoveBy::create(kSlideTime, Vec2(visibleSize.width, 0))),
                                         DelayTime::create(kStayAfterSlide), removeLayer));
  } else {
    RWVisibleRect::setPositionAdapted(tipFrame, kRestX, kRestY, kBorderNone, kBorderNone);
    tipFrame->runAction(
        Sequence::create(DelayTime::create(kFirstWait), DelayTime::create(kStayStill), removeLayer));
  }
}
