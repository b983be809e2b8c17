/*
 * Takes raw items from a left plate over a heat source to a serving plate, with a hidden clock per
 * cooking item. The touch hooks branch on the item's state: 0 leads to _dropRaw, which reserves a
 * slot and flies the item to _doFry, any other value to _dropGolden. _doFry creates the clock,
 * whose marks return through _onProgressCallback and lead to _turnGolden, _startBurning and _burn.
 * Served or burnt, the item passes through _leaveHeat, which frees its slot and may end the loop
 * sound. The bookkeeping is keyed by item tag: cookingItems holds an item from the drop on, landed
 * from its arrival.
 */
#include "scenes/TimedCooking.h"

#include "app/AudioHelp.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ActionsEase.h"
#include "engine/particles/ParticleSystem.h"
#include "scenes/CookingStep.h"
#include "ui/GuideLayer.h"
#include "ui/ProgressBarNew.h"

using namespace engine;

namespace {
AudioHelp* audio() { return SingleTon<AudioHelp>::getInstance(); }

constexpr float kWobbleStepSeconds = 0.1f;
constexpr float kWarningVoiceDelay = 3.0f;
constexpr float kGoldenHintDelay = 0.5f;
constexpr float kBurnedVoiceSeconds = 4.0f;
constexpr float kBurntFadeSeconds = 0.5f;
constexpr float kBurntReturnDelay = 1.0f;
constexpr float kFallSeconds = 1.0f;
constexpr float kSmokeDelay = 2.0f;
const Vec2 kTimerOffset(0, 80);
const Vec2 kSmokeOffset(0, -50);
const Vec2 kAshOffset(0, -30);
const Color3B kRawColour(255, 180, 0), kGoldenColour(50, 228, 71), kBurningColour(228, 71, 50);

// Endless: by (d, d) in 0.1 s, back by (-d, -d) in 0.1 s.
Action* wobble(float d) {
  // One cycle adds up to zero, so the item does not drift. Stopped in mid-cycle, though, it stays
  // up to d points off in x and y.
  return RepeatForever::create(Sequence::create(MoveBy::create(kWobbleStepSeconds, Vec2(d, d)),
                                                MoveBy::create(kWobbleStepSeconds, Vec2(-d, -d))));
}



Sprite* addSprite(Node* parent, const std::string& file) {
  Sprite* sprite = spriteOf(file);
  parent->addChild(sprite);
  return sprite;
}

void addParticles(Node* layer, const std::string& file, Vec2 at, int z, const std::string& name = "") {
  ParticleSystem* particles = ParticleSystem::create(file);
  // A particle file that fails to load costs just the effect; the callers carry on without it.
  if (!particles) return;
  particles->setPosition(at);
  particles->setAutoRemoveOnFinish(true);
  if (!name.empty()) particles->setName(name);
  layer->addChild(particles, z);
}
}  // namespace

// --- Set-up --------------------------------------------------------------------

Vec2 TimedCookingScene::restingPlace(int index) const {
  // With the default figures, items 0, 1 and 2 rest at y 730, 690 and 650 before the adaptation to
  // the screen.
  const Vec2 design = figures.firstRestingPlace + Vec2(0, (index % kItemCount) * figures.restingStepY);
  return RWVisibleRect::getPositionAdapted(design, kBorderNone, kBorderNone);
}

void TimedCookingScene::_showPlate() {
  const float W = visibleSize.width;
  // Must be sized before the first drop, because _dropRaw indexes it up to the capacity.
  slotUsed.assign(static_cast<size_t>(figures.capacity), false);
  leftPlate = addSprite(contentLayer, localPath(figures.leftPlatePicture));
  slideInTo(leftPlate, figures.leftPlatePlace, -W);
  for (int i = 0; i < kItemCount; ++i) {
    DragNode* item = _createDrageNode(localPath(figures.rawPicture), true);
    if (!item) continue;
    // The z-order equals the tag, so later items overlap earlier ones; _returnBurnt restores this
    // order from the tag.
    contentLayer->addChild(item, i);
    item->setTag(i);
    item->*figures.stateField = 0;
    items.push_back(item);
    item->getDragSprite()->setScale(figures.rawScale);
    slideInTo(item, figures.firstRestingPlace + Vec2(0, i * figures.restingStepY), -W);
  }
}

void TimedCookingScene::_showPlateRight() {
  // Called for every item that turns golden; the pointer keeps later calls from adding a second
  // plate.
  if (rightPlate) return;
  const float W = visibleSize.width;
  rightPlate = addSprite(contentLayer, localPath(figures.rightPlatePicture));
  slideInTo(rightPlate, figures.rightPlatePlace, W);
}

Sprite* TimedCookingScene::_addContentSprite(const std::string& file, Vec2 place) {
  Sprite* sprite = addSprite(contentLayer, localPath(file));
  RWVisibleRect::setPositionAdapted(sprite, place.x, place.y, kBorderNone, kBorderNone);
  return sprite;
}

void TimedCookingScene::_playOpening(float delay, const std::string& voice, Node* hintTarget) {
  // Both positions are read when the delay ends, not at the call, so the finger follows where the
  // nodes are by then. With a delay of 1 s the voice comes at 1 s and the warning at 4 s.
  runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this, voice, hintTarget] {
                               audio()->playEffect(voice);
                               if (guideLayer && leftPlate && hintTarget)
                                 guideLayer->showGuideMove(leftPlate->getPosition(), hintTarget->getPosition(), 0);
                             }),
                             DelayTime::create(kWarningVoiceDelay),
                             CallFunc::create([] { audio()->playEffect("vo_not_burned.mp3"); })));
}

void TimedCookingScene::onExit() {
  _releaseBurnedVoice();
  ExtensionScene::onExit();
}

// --- Lifting and dropping --------------------------------------------------------

void TimedCookingScene::dragNodeTouchBegin(DragNode* item, Vec2) {
  if (guideLayer) guideLayer->removeGuide();
  item->setLocalZOrder(kHeldZOrder);
  // Ends a wobble or a flight still under way, which would otherwise go on moving the item against
  // the finger. The picture's own actions are stopped below for the same reason, before its scale
  // is set to full size.
  item->stopAllActions();
  if (Sprite* picture = item->getDragSprite()) {
    picture->stopAllActions();
    picture->setScale(1);
  }
  if (stateOf(item) != 0) {
    if (ProgressBarNew* timer = timerOf(item)) timer->pauseProgress();
  }
}

void TimedCookingScene::dragNodeTouchEnded(DragNode* item, Vec2) {
  if (guideLayer) guideLayer->removeGuide();
  if (stateOf(item) != 0)
    _dropGolden(item);
  else
    _dropRaw(item);
}

void TimedCookingScene::_dropRaw(DragNode* item) {
  // Any overlap of the picture with the heat source counts as a hit. Without a heat source the
  // item simply goes home.
  const bool onHeat = heatSource && worldPictureBox(item).intersectsRect(worldBoundingBox(heatSource));
  // Finds the lowest free slot: with a capacity of 3 and slots 0 and 2 taken, it stops at 1.
  // Reaching the capacity means none is free.
  int slot = 0;
  while (slot < figures.capacity && slotUsed[static_cast<size_t>(slot)]) ++slot;
  // Without a free slot the drop fails: the item goes home.
  const bool room = static_cast<int>(cookingItems.size()) < figures.capacity && slot < figures.capacity;
  if (onHeat && room) {
    slotUsed[static_cast<size_t>(slot)] = true;
    item->*figures.slotField = slot;
    // Taken at once, so that a second item dropped during the flight finds
    // the place occupied.
    cookingItems[item->getTag()] = item;
    item->stopAllActions();
    // Touch stays off from here until _turnGolden, so a raw item cannot be pulled off the heat.
    item->setTouchEnabled(false);
    item->runAction(Sequence::create(MoveTo::create(kMoveSeconds, _slotPlace(slot)), CallFunc::create([this, item] {
                                       // Stores the slot as the item's origin before _doFry starts
                                       // the wobble; _turnGolden puts the item back on this point.
                                       item->setOrgPositionDefault();
                                       _doFry(item);
                                     })));
    return;
  }
  if (figures.touchOffWhileReturning) {
    item->setTouchEnabled(false);
    item->back(item->getTag(), [item] { item->setTouchEnabled(true); });
  } else {
    item->back(item->getTag());
  }
  // Lifting set the picture to full size; this shrinks it again while the item flies home.
  if (Sprite* picture = item->getDragSprite()) picture->runAction(ScaleTo::create(kMoveSeconds, figures.rawScale));
}

void TimedCookingScene::_dropGolden(DragNode* item) {
  // Unlike the drop on the heat, this needs the item's position itself inside the plate's box.
  // Both nodes are children of the content layer, so their coordinates compare directly.
  if (rightPlate && rightPlate->getBoundingBox().containsPoint(item->getPosition())) {
    audio()->playEffect("fall.mp3");
    _finishFry(item);
    return;
  }
  // The clock resumes on arrival, so neither the time in the hand nor the flight back brings the
  // item closer to burning. The wobble was stopped by the lift and has to be started anew.
  item->back(0, [this, item] {
    if (ProgressBarNew* timer = timerOf(item)) {
      timer->resumeProgress();
      timer->setVisible(false);
    }
    item->runAction(wobble(figures.goldenWobble));
  });
}

Vec2 TimedCookingScene::_slotPlace(int slot) const {
  // With firstSlot (10, 0) and slotStep (50, 0), slot 2 has the offset (110, 0).
  const Vec2 offset = figures.firstSlot + figures.slotStep * static_cast<float>(slot);
  if (figures.slotsFromHeatPosition) return heatSource->getPosition() + offset;
  // Going through world space applies the heat source's own scale and rotation to the offset,
  // which the plain addition above does not. The heat source must exist here; _dropRaw has checked
  // it.
  return contentLayer->convertToNodeSpace(heatSource->convertToWorldSpace(offset));
}

// --- Cooking ---------------------------------------------------------------------

void TimedCookingScene::_doFry(DragNode* item) {
  if (guideLayer) guideLayer->removeGuide();
  audio()->playLoopEffect(figures.loopEffect);
  cookingItems[item->getTag()] = item;
  // Must come before the start delay is worked out, which counts this item too.
  landed.insert(item->getTag());
  if (!figures.secondLoopEffect.empty()) audio()->playLoopEffect(figures.secondLoopEffect);
  if (!figures.cookingPicture.empty()) _setPicture(item, localPath(figures.cookingPicture), 1);

  ProgressBarNew* timer = ProgressBarNew::create("content/common/progress/progress.png",
                                                 "content/common/progress/progress_bar.png",
                                                 "content/common/progress/p_mask.png", ProgressBarNew::kHorizontal);
  if (timer) {
    timer->setFlag(figures.firstStageEnd, figures.secondStageEnd, figures.firstStageMarks, figures.secondStageMarks,
                   figures.thirdStageMarks);
    timer->setColorSegment(kRawColour, kGoldenColour, kBurningColour);
    timer->targetNode = item;
    timer->progressCallback = [this](ProgressBarNew* bar, int step) { _onProgressCallback(bar, step); };
    timer->setPosition(item->getPosition() + kTimerOffset);
    contentLayer->addChild(timer, kTimerZOrder);
    // The bar is never shown: it is only the item's clock.
    timer->setVisible(false);
    if (figures.startDelayPerItem > 0) {
      // With 1.5 s per item and 0.1 s extra, an item landing beside one already cooking waits 2 x
      // 1.5 + 0.1 = 3.1 s.
      const float delay = static_cast<float>(landed.size()) * figures.startDelayPerItem + figures.startDelayExtra;
      const float duration = figures.timerDuration;
      timer->runAction(Sequence::create(DelayTime::create(delay),
                                        CallFunc::create([timer, duration] { timer->beginProgress(duration); })));
    } else {
      timer->beginProgress(figures.timerDuration);
    }
  }
  // A bare pointer: the content layer owns the timer. If creation failed this stores null, which
  // timerOf passes on and its callers check.
  item->setUserData(timer);
  item->setLocalZOrder(kCookingZOrder);

  if (!figures.cookingSmoke.empty()) {
    const int tag = item->getTag();
    // Runs on the scene, not on the item, because _turnGolden stops the item's actions and would
    // cancel the smoke with them.
    runAction(Sequence::create(DelayTime::create(kSmokeDelay), CallFunc::create([this, item, tag] {
                                 // Only while it still cooks: served or burnt by then, no smoke.
                                 auto it = cookingItems.find(tag);
                                 if (it == cookingItems.end() || it->second != item || smokes.count(tag)) return;
                                 ParticleSystem* smoke = ParticleSystem::create(figures.cookingSmoke);
                                 if (!smoke) return;
                                 smoke->setPosition(item->getPosition() + kSmokeOffset);
                                 smoke->setName("smoke");
                                 contentLayer->addChild(smoke, 2);
                                 smokes[tag] = smoke;
                               })));
  }
  item->runAction(wobble(figures.cookingWobble));
}

void TimedCookingScene::_onProgressCallback(ProgressBarNew* bar, int step) {
  auto* item = dynamic_cast<DragNode*>(bar ? bar->targetNode : nullptr);
  if (!item) return;
  // Tested first, since the last mark would also match the final branch. With marks 4, 3, 3: marks
  // 1 to 3 show pictures 2 to 4, mark 4 turns golden with picture 5, marks 5 and 6 change nothing,
  // mark 7 starts burning, 8 and 9 go on with it, and mark 10 burns the item.
  if (step == lastMark()) {
    // The timer removes itself in this update: forget it now.
    if (item->getUserData() == bar) item->setUserData(nullptr);
    _burn(item);
  } else if (step < goldenMark()) {
    _setPicture(item, _stagePicture(step + 1), 1);
  } else if (step == goldenMark()) {
    _turnGolden(item);
  } else if (step == burningMark()) {
    _startBurning(item);
  } else if (step > burningMark()) {
    _setPicture(item, _stagePicture(step + figures.burningPictureOffset), 1);
  }
}

void TimedCookingScene::_turnGolden(DragNode* item) {
  _setPicture(item, _stagePicture(goldenMark() + 1), 1);
  // Set before touch is enabled: the touch hooks read this state to pause the clock and to choose
  // the kind of drop.
  item->*figures.stateField = 1;
  item->setTouchEnabled(true);
  _showPlateRight();
  runAction(Sequence::create(DelayTime::create(kGoldenHintDelay), CallFunc::create([this, item] {
                               if (guideLayer && rightPlate)
                                 guideLayer->showGuideMove(item->getPosition(), rightPlate->getPosition(), 0);
                             })));
  audio()->playEffect("fry_ok.mp3");
  item->stopAllActions();
  // The stopped wobble may have left the item off its spot; without this reset the stronger wobble
  // would swing around the shifted point.
  item->setPosition(item->getOrgPosition());
  item->runAction(wobble(figures.goldenWobble));
}

void TimedCookingScene::_startBurning(DragNode* item) {
  _setPicture(item, _stagePicture(burningMark() + figures.burningPictureOffset), 1);
  item->*figures.stateField = 0;
  item->setTouchEnabled(false);
  if (guideLayer) guideLayer->removeGuide();
  item->stopAllActions();
  item->runAction(wobble(figures.cookingWobble));
  // On false this scene has not taken the voice, so the flag stays clear and nothing is released
  // later.
  if (!audio()->playFryBurnedEffect()) return;
  holdsBurnedVoice = true;
  runAction(Sequence::create(DelayTime::create(kBurnedVoiceSeconds), CallFunc::create([this] { _releaseBurnedVoice(); })));
}

void TimedCookingScene::_releaseBurnedVoice() {
  // Reached from the delayed action and from onExit; the flag lets whichever comes first stop the
  // voice and turns the other into a no-op.
  if (!holdsBurnedVoice) return;
  holdsBurnedVoice = false;
  audio()->stopFryBurnedEffect();
}

void TimedCookingScene::_burn(DragNode* item) {
  audio()->playEffect("fry_failed.mp3");
  if (Sprite* picture = item->getDragSprite()) picture->runAction(FadeOut::create(kBurntFadeSeconds));
  addParticles(contentLayer, "particle/smoke2.plist", item->getPosition(), kSmokeZOrder);
  // The fade takes 0.5 s and the return comes after 1 s, so for about half a second just the smoke
  // marks the spot. The slot stays taken until then.
  runAction(Sequence::create(DelayTime::create(kBurntReturnDelay),
                             CallFunc::create([this, item] { _returnBurnt(item); })));
}

// Falls from one screen height above its place on the left plate, raw again.
void TimedCookingScene::_returnBurnt(DragNode* item) {
  const float H = visibleSize.height;
  // Reads the position before the next statement moves the item away.
  addParticles(contentLayer, "particle/smoke.plist", item->getPosition() + kAshOffset, kSmokeZOrder);
  item->setPosition(restingPlace(item->getTag()) + Vec2(0, H));
  _setPicture(item, localPath(figures.rawPicture), figures.rawScale);
  _removeSmoke(item);
  // The burning wobble repeats endlessly and would otherwise run on through the fall.
  item->stopAllActions();
  item->runAction(Sequence::create(EaseBackOut::create(MoveBy::create(kFallSeconds, Vec2(0, -H))),
                                   CallFunc::create([item] {
                                     // The origin still points to the slot on the heat; stored
                                     // anew after landing, it sends later failed drops back to the
                                     // plate.
                                     item->setOrgPositionDefault();
                                     item->setTouchEnabled(true);
                                     item->setLocalZOrder(item->getTag());
                                   })));
  // Runs when the fall begins, not when it ends, so another item can take the slot meanwhile.
  _leaveHeat(item);
}

void TimedCookingScene::_setPicture(DragNode* item, const std::string& file, float scale) {
  Sprite* picture = Sprite::create(file);
  // If the file cannot be loaded, the item keeps its former picture and scale.
  if (!picture) return;
  item->setDragSprite(picture);
  picture->setScale(scale);
}

std::string TimedCookingScene::_stagePicture(int number) const {
  return localPath(figures.picturePrefix + std::to_string(number) + ".png");
}

void TimedCookingScene::_removeSmoke(DragNode* item) {
  auto it = smokes.find(item->getTag());
  // Having no smoke is normal: the figures may name none, or the item left the heat before it
  // appeared.
  if (it == smokes.end()) return;
  it->second->removeFromParent();
  smokes.erase(it);
}

// Frees the item's slot; the loop sound ends with the last item on the heat.
void TimedCookingScene::_leaveHeat(DragNode* item) {
  const int slot = slotOf(item);
  if (slot >= 0 && slot < static_cast<int>(slotUsed.size())) slotUsed[static_cast<size_t>(slot)] = false;
  cookingItems.erase(item->getTag());
  landed.erase(item->getTag());
  // Items still flying to the heat count as well, so the sound is not cut just before one lands.
  if (cookingItems.empty()) audio()->stopLoopEffect();
}

ProgressBarNew* TimedCookingScene::timerOf(DragNode* item) {
  return item ? static_cast<ProgressBarNew*>(item->getUserData()) : nullptr;
}

// --- Serving ---------------------------------------------------------------------

void TimedCookingScene::_finishFry(DragNode* item) {
  if (guideLayer) guideLayer->removeGuide();
  // Taken before the item is added, so n counts from 0 and the third item, n = 2, ends the step.
  // By default the three lie at y 670, 700 and 730.
  const int n = static_cast<int>(servedItems.size());
  item->setTouchEnabled(false);
  if (!figures.servedPicture.empty()) _setPicture(item, localPath(figures.servedPicture), 1);
  _removeSmoke(item);
  RWVisibleRect::setPositionAdapted(item, figures.firstServedPlace.x,
                                    figures.firstServedPlace.y + (n % 4) * figures.servedStepY, kBorderNone,
                                    kBorderNone);
  servedItems.push_back(item);
  // Comes after the possible picture change, since a new picture brings its own scale.
  if (item->getDragSprite()) item->getDragSprite()->setScale(figures.servedScale);
  // Its timer stays paused (it was paused when the item was lifted).
  if (n == kItemCount - 1) _finishStep();
  _leaveHeat(item);
}

void TimedCookingScene::_finishStep() {
  finishCookingStep(this, [this] { _startNextStep(); });
}
