#pragma once
// The engine's sound: one background-music stream and any number of numbered
// sound effects, mixed through SDL2_mixer.
//
// The audio device is opened on first use. When no device can be opened the
// service logs one line and goes on answering calls silently: effect ids are
// still handed out and the history still records what was asked for.
//
// File names are resolved through FileUtils; a name that resolves to nothing
// logs the missing-file line and plays nothing. Decoded data is cached by the
// resolved path. Main thread only.

#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// One call the service acted on, kept for tests and tools.
struct AudioEvent {
  enum Kind {
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    PlayEffect,
    StopEffect,
    PauseEffect,
    ResumeEffect,
    PauseAll,
    ResumeAll,
    StopAll
  };
  Kind kind = PlayMusic;
  std::string path;  // the name as the caller passed it (music and PlayEffect)
  unsigned id = 0;   // effect id (effect events)
  bool loop = false;
  float pitch = 1.0f;
  float pan = 0.0f;
  float gain = 1.0f;
};

class AudioEngine {
 public:
  static AudioEngine* getInstance();

  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // --- Background music (one stream) ---
  // Starts the piece from its beginning, replacing whatever music was playing.
  void playBackgroundMusic(const std::string& path, bool loop = false);
  // Stops the music; releaseData also drops the decoded piece from the cache.
  void stopBackgroundMusic(bool releaseData = false);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  // True while a piece is started and audible: not stopped, not ended, not paused.
  bool isBackgroundMusicPlaying() const;
  bool isBackgroundMusicPaused() const;
  // 0..1, clamped. Kept across end().
  void setBackgroundMusicVolume(float volume);
  float getBackgroundMusicVolume() const { return _musicVolume; }
  void preloadBackgroundMusic(const std::string& path);

  // --- Sound effects ---
  // Plays a sound and returns its id (never 0), or 0 when the file is missing
  // or cannot be decoded. pan: -1 (left) .. 1 (right); gain scales the effects
  // volume for this sound; pitch is recorded but not applied.
  unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                          float pan = 0.0f, float gain = 1.0f);
  // Id 0 and ids never handed out are ignored. An id whose sound has ended or
  // whose channel went to a later sound is accepted and changes nothing.
  void stopEffect(unsigned int id);
  void pauseEffect(unsigned int id);
  void resumeEffect(unsigned int id);
  void pauseAllEffects();
  // Resumes every paused effect, also the ones paused one by one.
  void resumeAllEffects();
  void stopAllEffects();
  // 0..1, clamped; applies to running effects too. Kept across end().
  void setEffectsVolume(float volume);
  float getEffectsVolume() const { return _effectsVolume; }
  void preloadEffect(const std::string& path);
  // Stops every voice playing the sound and drops its data.
  void unloadEffect(const std::string& path);

  // True while the sound of the id is audible: started, not ended, not stopped,
  // not paused. Always false without an audio device.
  bool isEffectPlaying(unsigned int id) const;
  bool isEffectPaused(unsigned int id) const;

  // Stops everything, frees all data and closes the device. The next call
  // opens it again. Ids keep counting up, so old ids never name new sounds.
  void end();

  // True once the device is open (false before first use and without a device).
  bool hasDevice() const { return _state == State::Open; }

  // The most recent events, oldest first; at most kHistoryLimit are kept.
  static constexpr std::size_t kHistoryLimit = 256;
  std::vector<AudioEvent> history() const { return {_history.begin(), _history.end()}; }
  void clearHistory() { _history.clear(); }

 private:
  AudioEngine() = default;
  // The instance lives until the process ends: what end() frees goes then.
  ~AudioEngine() { end(); }

  enum class State { Closed, Open, Failed };
  struct Voice {
    unsigned id = 0;  // 0: the channel is not ours to report on
    float gain = 1.0f;
  };

  // Opens the device on first use; true when sounds can really play.
  bool ensureOpen();
  void record(AudioEvent event);
  bool isKnownId(unsigned id) const;
  int channelOf(unsigned id) const;
  int acquireChannel();
  void applyChannelVolume(int channel);
  Mix_Chunk* loadChunk(const std::string& fullPath);
  _Mix_Music* loadMusic(const std::string& fullPath);

  State _state = State::Closed;
  float _musicVolume = 1.0f;
  float _effectsVolume = 1.0f;
  unsigned _nextId = 1;
  bool _idsWrapped = false;
  std::vector<Voice> _voices;  // one per mixing channel
  std::unordered_map<std::string, Mix_Chunk*> _chunks;
  std::unordered_map<std::string, _Mix_Music*> _music;
  std::string _currentMusic;  // resolved path of the piece last started
  std::deque<AudioEvent> _history;
};

}  // namespace engine
