/*
 * Passes sound requests to the audio engine and remembers the ids it returns, so that a sound can
 * be stopped later. Ids are held in three places: a map by effect name, a single loop id, and
 * static ids for certain cooking sounds. In each, 0 means that nothing is held, and stopping that
 * one sound sets its id back to 0. On a scene change registerEffectScene moves the current names
 * to the last-scene list, which removeEffectScene then works through.
 */
#include "app/AudioHelp.h"

#include <random>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"

using engine::AudioEngine;
using engine::UserDefault;

uint32_t AudioHelp::drinkEffectId = 0;
uint32_t AudioHelp::fryEffectId = 0;
uint32_t AudioHelp::burnedEffectId = 0;
uint32_t AudioHelp::pourWaterEffectId = 0;
uint32_t AudioHelp::sodaMachineEffectId = 0;

namespace {

AudioEngine* audio() { return AudioEngine::getInstance(); }

unsigned playOnce(const std::string& path) { return audio()->playEffect(path, false, 1.0f, 0.0f, 1.0f); }
unsigned playLooped(const std::string& path) { return audio()->playEffect(path, true, 1.0f, 0.0f, 1.0f); }

unsigned randomDraw() {
  // Static, so it is seeded on the first draw only and later draws continue the same sequence.
  static std::mt19937 generator{std::random_device{}()};
  return static_cast<unsigned>(generator());
}

}  // namespace

AudioHelp::AudioHelp() {
  soundOpen = UserDefault::getInstance()->getBoolForKey("isSoundOpen", true);
  musicOpen = UserDefault::getInstance()->getBoolForKey("isMusicOpen", true);
  applyVolumes(0.8f);
}

// Derives both volumes from the current switches, so it has to run after a switch is read or
// changed. musicOnVolume matters only while music is on; effects know just 1 and 0.
void AudioHelp::applyVolumes(float musicOnVolume) {
  audio()->setBackgroundMusicVolume(musicOpen ? musicOnVolume : 0.0f);
  audio()->setEffectsVolume(soundOpen ? 1.0f : 0.0f);
}

// ---------------------------------------------------------------------------
// Music

void AudioHelp::playBackGroundMusic(const char* name) {
  // Null is replaced first, because building a std::string from a null pointer is undefined.
  std::string path = _getPath(name ? name : "");
  // musicPath starts as "nomusic", which cannot equal a path beginning with "sound/", so the first
  // request gets through.
  if (path == musicPath) return;
  musicPath = path;
  if (audio()->isBackgroundMusicPlaying()) audio()->stopBackgroundMusic(false);
  audio()->playBackgroundMusic(path, true);
}

void AudioHelp::pauseBackGroundMusic() { audio()->pauseBackgroundMusic(); }
void AudioHelp::resumeBackGroundMusic() { audio()->resumeBackgroundMusic(); }
void AudioHelp::stopBackGroundMusic() { audio()->stopBackgroundMusic(false); }

// ---------------------------------------------------------------------------
// Effects with bookkeeping

void AudioHelp::playEffect(std::string name) {
  unsigned id = _playEffect(name);
  engine::log("=%s==%s==%d", __PRETTY_FUNCTION__, name.c_str(), static_cast<int>(id));
  // Creates the entry on the first play and overwrites it on later ones. If two voices of one name
  // overlap, only the newer can be stopped by name.
  uint32_t& kept = effectIds[name];
  kept = id;
  engine::log("===%s==", std::to_string(kept).c_str());
  // A name played twice is listed twice. That does no harm in removeEffectScene, since the second
  // stopEffect finds the id already 0.
  sceneEffectNames.push_back(name);
  while (sceneEffectNames.size() > kSceneEffectLimit) sceneEffectNames.pop_front();
}

void AudioHelp::stopEffect(std::string name) {
  auto it = effectIds.find(name);
  if (it == effectIds.end()) return;
  engine::log("=%s==%s==%d", __PRETTY_FUNCTION__, name.c_str(), static_cast<int>(it->second));
  // A stopped name stays in the map with id 0, so a second stop ends here without reaching the
  // engine.
  if (it->second == 0) return;
  audio()->stopEffect(it->second);
  it->second = 0;
}

uint32_t AudioHelp::getEffectId(const std::string& name) const {
  auto it = effectIds.find(name);
  return it == effectIds.end() ? 0 : it->second;
}

void AudioHelp::playLoopEffect(const std::string& name) {
  if (loopEffectId != 0) return;  // one loop at a time: the running one keeps playing
  // Should the engine return 0, nothing counts as running and the next request tries again.
  loopEffectId = _playLoopEffect(name);
}

void AudioHelp::stopLoopEffect() { stopHeld(loopEffectId); }

void AudioHelp::pauseLoopEffect() {
  if (loopEffectId != 0) audio()->pauseEffect(loopEffectId);
}

void AudioHelp::resumeLoopEffect() {
  if (loopEffectId != 0) audio()->resumeEffect(loopEffectId);
}

void AudioHelp::pauseEffect() { audio()->pauseAllEffects(); }
void AudioHelp::resumeEffect() { audio()->resumeAllEffects(); }
void AudioHelp::stopAlleffect() { audio()->stopAllEffects(); }

void AudioHelp::resetEffect() { lastSceneEffectNames.clear(); }

void AudioHelp::registerEffectScene(std::string sceneName) {
  engine::log("===%s", sceneName.c_str());
  // A scene that played nothing through playEffect leaves the older list in place instead of
  // emptying it.
  if (!sceneEffectNames.empty())
    lastSceneEffectNames.assign(sceneEffectNames.begin(), sceneEffectNames.end());
  sceneEffectNames.clear();
}

void AudioHelp::removeEffectScene(std::string) {
  // Reads the list that registerEffectScene filled, so that call must come first. The scene name
  // passed in plays no part, and the list itself is kept.
  for (const std::string& name : lastSceneEffectNames) stopEffect(name);
}

const char* AudioHelp::praiseVoiceFor(unsigned r) {
  // Remainders 31 to 99 pick the first voice, 69 cases in 100, and 0 to 30 the second. A draw of
  // 130 leaves 30 and so gives "vo_well_done.mp3".
  return r % 100 > 30 ? "vo_nice_work.mp3" : "vo_well_done.mp3";
}

// Goes through playEffect, not _playEffect, so the voice is listed for the scene and can be
// stopped by name.
void AudioHelp::_playEffectNiceWork() { playEffect(praiseVoiceFor(randomDraw())); }

unsigned AudioHelp::_playEffect(std::string name) {
  engine::log("========Volume=====%f=======", static_cast<double>(audio()->getEffectsVolume()));
  return playOnce(_getPath(name));
}

unsigned AudioHelp::_playLoopEffect(std::string name) { return playLooped(_getPath(name)); }

// Takes the id by reference so that the caller's own variable is cleared. Without the reset, the
// guards in the play methods would refuse every later start.
void AudioHelp::stopHeld(uint32_t& id) {
  if (id == 0) return;
  audio()->stopEffect(id);
  id = 0;
}

// ---------------------------------------------------------------------------
// Interface sounds

void AudioHelp::playSelectedEffect() { playOnce("sound/basic/select.mp3"); }
void AudioHelp::playHomeEffect() { playOnce("sound/basic/select.mp3"); }
void AudioHelp::playStartEffect() { playOnce("sound/basic/start.mp3"); }
void AudioHelp::playNextEffect() { playOnce("sound/basic/next.mp3"); }
void AudioHelp::playPreviousEffect() { playOnce("sound/basic/previous.mp3"); }
void AudioHelp::playResetEffect() { playOnce("sound/basic/reset.mp3"); }
void AudioHelp::playCameraEffect() { playOnce("sound/basic/camera.mp3"); }
void AudioHelp::playDeleteEffect() { playOnce("sound/basic/delete.mp3"); }
void AudioHelp::playAddEffect() { playOnce("sound/basic/add.mp3"); }

// ---------------------------------------------------------------------------
// Cooking sounds

void AudioHelp::playPourMilkEffect() { _playEffect("add_water.mp3"); }

void AudioHelp::playPourWaterEffect() {
  // playPourMilkEffect uses the same sound file but keeps no id, so stopPourWaterEffect ends only
  // a sound started here.
  if (pourWaterEffectId == 0) pourWaterEffectId = _playEffect("add_water.mp3");
}

void AudioHelp::stopPourWaterEffect() { stopHeld(pourWaterEffectId); }
void AudioHelp::playPourPowderEffect() { _playEffect("add_powder.mp3"); }
void AudioHelp::playAddEggEffect() { _playEffect("add_egg.mp3"); }

bool AudioHelp::playFryBurnedEffect() {
  // The voice plays once without looping, yet its id stays held after it has ended. Repeated calls
  // therefore give a single voice until stopFryBurnedEffect runs.
  if (burnedEffectId != 0) return false;
  burnedEffectId = _playEffect("vo_burned.mp3");
  return true;
}

void AudioHelp::stopFryBurnedEffect() { stopHeld(burnedEffectId); }

void AudioHelp::playFryEffect() {
  if (fryEffectId == 0) fryEffectId = _playLoopEffect("fry.mp3");
}

void AudioHelp::stopFryEffect() { stopHeld(fryEffectId); }

void AudioHelp::playDrinkEffect() {
  // Uses playLooped because the path is already complete; _playLoopEffect would put a second
  // "sound/" in front.
  if (drinkEffectId == 0) drinkEffectId = playLooped("sound/basic/drink.mp3");
}

void AudioHelp::stopDrinkEffect() { stopHeld(drinkEffectId); }

void AudioHelp::playSodaMachineEffect() {
  if (sodaMachineEffectId == 0) sodaMachineEffectId = playLooped("sound/soda2.mp3");
}

void AudioHelp::stopSodaMachineEffect() { stopHeld(sodaMachineEffectId); }
void AudioHelp::playMapButtonEffect() { _playEffect("button.mp3"); }
void AudioHelp::playWrongEffect() { _playEffect("puzzle_wrong.mp3"); }
void AudioHelp::playRightEffect() { _playEffect("puzzle_right.mp3"); }
void AudioHelp::playBabyEatEffect() { _playEffect("baby_eat.mp3"); }
void AudioHelp::playOKEffect() { _playEffect("corndogOK.mp3"); }
void AudioHelp::playCutEffect() { _playEffect("cut.mp3"); }

// ---------------------------------------------------------------------------
// Switches

void AudioHelp::switchMusic() {
  musicOpen = !musicOpen;
  UserDefault::getInstance()->setBoolForKey("isMusicOpen", musicOpen);
  // Written out at once, so the choice does not depend on a later flush.
  UserDefault::getInstance()->flush();
  applyVolumes(0.5f);
}

void AudioHelp::switchSound() {
  soundOpen = !soundOpen;
  UserDefault::getInstance()->setBoolForKey("isSoundOpen", soundOpen);
  UserDefault::getInstance()->flush();
  applyVolumes(0.5f);
}

void AudioHelp::switchVolume() {
  // Flips each switch on its own instead of setting both alike: music on with sound off becomes
  // music off with sound on.
  switchMusic();
  switchSound();
}
