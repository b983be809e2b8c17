#pragma once
// The one place through which the game plays sound. Names are relative to
// "sound/" unless an operation says otherwise.
//
// - Background music is not restarted when the piece already started is
//   asked for again.
// - One loop effect at a time: a loop request while one runs is dropped.
// - The last id of every effect name is kept so a scene can stop a voice by
//   name; the names played since the last registerEffectScene are listed
//   (the newest kSceneEffectLimit of them).
// - The music and sound switches are kept in the store ("isMusicOpen",
//   "isSoundOpen", both true by default) and act through the volumes: with a
//   switch off, sounds still start, at volume 0.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/SingleTon.h"

class AudioHelp : public SingleTon<AudioHelp> {
 public:
  // At most this many names are listed per scene; the oldest go first.
  static constexpr std::size_t kSceneEffectLimit = 64;

  // Reads the switches and sets the volumes (music 0.8, effects 1.0, or 0).
  AudioHelp();
  virtual ~AudioHelp() = default;

  // --- Music ---
  void playBackGroundMusic(const char* name);
  void pauseBackGroundMusic();
  void resumeBackGroundMusic();
  // Keeps the piece loaded; the remembered piece stays, so asking for it
  // again does not restart it.
  void stopBackGroundMusic();

  // --- Effects with bookkeeping ---
  void playEffect(std::string name);
  // Stops the sound last started under the name, once.
  void stopEffect(std::string name);
  void playLoopEffect(const std::string& name);
  void stopLoopEffect();
  void pauseLoopEffect();
  void resumeLoopEffect();
  // Every effect (the app going to the background and back).
  void pauseEffect();
  void resumeEffect();
  void stopAlleffect();
  // Forgets the previous scene's names.
  void resetEffect();
  void registerEffectScene(std::string sceneName);
  // Stops every effect the previous scene started through playEffect.
  void removeEffectScene(std::string sceneName);

  // A praise voice at random: "vo_nice_work.mp3" or "vo_well_done.mp3".
  void _playEffectNiceWork();
  // The praise voice of a draw r (taken modulo 100): above 30 "vo_nice_work.mp3",
  // else "vo_well_done.mp3".
  static const char* praiseVoiceFor(unsigned r);

  // Straight plays without bookkeeping; return the engine's id.
  unsigned _playEffect(std::string name);
  unsigned _playLoopEffect(std::string name);
  static std::string _getPath(std::string name) { return "sound/" + name; }

  // --- Interface sounds (full paths) ---
  void playSelectedEffect();
  void playHomeEffect();
  void playStartEffect();
  void playNextEffect();
  void playPreviousEffect();
  void playResetEffect();
  void playCameraEffect();
  void playDeleteEffect();
  void playAddEffect();

  // --- Cooking sounds; the held ones start again only after their stop ---
  void playPourMilkEffect();
  void playPourWaterEffect();
  void stopPourWaterEffect();
  void playPourPowderEffect();
  void playAddEggEffect();
  // True when it started the voice, false while the previous one is held.
  bool playFryBurnedEffect();
  void stopFryBurnedEffect();
  void playFryEffect();
  void stopFryEffect();
  void playDrinkEffect();
  void stopDrinkEffect();
  void playSodaMachineEffect();
  void stopSodaMachineEffect();
  void playMapButtonEffect();
  void playWrongEffect();
  void playRightEffect();
  void playBabyEatEffect();
  void playOKEffect();
  void playCutEffect();

  // --- Switches (persisted, the store flushed) ---
  void switchMusic();
  void switchSound();
  void switchVolume();
  bool isMusicOpen() const { return musicOpen; }
  bool isSoundOpen() const { return soundOpen; }

  // --- State, for tools and tests ---
  uint32_t getLoopEffectId() const { return loopEffectId; }
  const std::string& getMusicPath() const { return musicPath; }
  // The id of the last start of a name; 0 when stopped or never played.
  uint32_t getEffectId(const std::string& name) const;
  std::vector<std::string> getSceneEffectNames() const {
    return {sceneEffectNames.begin(), sceneEffectNames.end()};
  }
  const std::vector<std::string>& getLastSceneEffectNames() const { return lastSceneEffectNames; }

 private:
  void applyVolumes(float musicOnVolume);
  // Stops a held id (when it is not 0) and clears it.
  static void stopHeld(uint32_t& id);

  uint32_t loopEffectId = 0;
  std::string musicPath = "nomusic";
  bool musicOpen = true;
  bool soundOpen = true;
  std::unordered_map<std::string, uint32_t> effectIds;
  std::deque<std::string> sceneEffectNames;
  std::vector<std::string> lastSceneEffectNames;

  // One per process: the held cooking sounds.
  static uint32_t drinkEffectId;
  static uint32_t fryEffectId;
  static uint32_t burnedEffectId;
  static uint32_t pourWaterEffectId;
  static uint32_t sodaMachineEffectId;
};
