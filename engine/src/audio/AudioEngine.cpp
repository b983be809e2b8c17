/*
 * Plays one music track and many overlapping effects through SDL_mixer, and records accepted
 * requests in a bounded history. The device is opened by the first play or preload; if that fails,
 * the engine stays silent until end() but still hands out effect ids and records events. _voices
 * runs parallel to the mixer's channels: the Voice at index i holds the id and gain of the sound
 * last started on channel i, with id 0 for none. Decoded sounds and music are cached by full path,
 * owned by the two maps, and freed on unload, on a releasing stop or in end().
 */
#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;
constexpr int kInitialChannels = 16;
// Past this many simultaneous voices the oldest one gives way.
constexpr int kMaxChannels = 1024;

// NaN is caught first because std::clamp would pass it through, and rounding it to an integer
// later has no defined result.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

int toMixVolume(float v) { return static_cast<int>(std::lround(clamp01(v) * MIX_MAX_VOLUME)); }

// On a machine without a sound card ALSA writes its own error lines to stderr
// before SDL gives up on it, and SDL has its own log; both go to the debug log,
// and the one "audio: no audio device" line says what a player needs to know.
void alsaToLog(const char* file, int line, const char* function, int err, const char* format, ...) {
  // Longer messages are cut to 511 characters; vsnprintf still terminates them.
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  logTagged(LogLevel::Debug, "alsa", "%s:%d:(%s) %s", file ? file : "?", line, function ? function : "?", text);
}

void sdlToLog(void*, int, SDL_LogPriority, const char* message) {
  logTagged(LogLevel::Debug, "sdl", "%s", message ? message : "");
}

void routeLibraryChatterToLog() {
  static bool routed = false;
  if (routed) return;
  // Set before the attempt, so a machine without the ALSA library is not searched again at each
  // opening.
  routed = true;
  SDL_LogSetOutputFunction(&sdlToLog, nullptr);
  // The library SDL loads for ALSA; kept open so that the handler stays set.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  // If the library lacks this symbol, its handler is left as it was; only the SDL output is then
  // redirected.
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&alsaToLog);
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
  static AudioEngine instance;
  return &instance;
}

// Opens the device on first use and remembers the outcome. A failure is not retried on each sound,
// only after end() has put the state back to Closed. False means "carry on silently", not an error
// for the caller to report.
bool AudioEngine::ensureOpen() {
  if (_state == State::Open) return true;
  if (_state == State::Failed) return false;
  // Must run before SDL is initialised, as probing for a device is what makes the libraries write
  // their messages.
  routeLibraryChatterToLog();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logInfo("audio: no audio device (%s); sounds stay silent", SDL_GetError());
    _state = State::Failed;
    return false;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
    logInfo("audio: no audio device (%s); sounds stay silent", Mix_GetError());
    // Undoes the two initialisations above, since end() cleans up only when the state is Open.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _state = State::Failed;
    return false;
  }
  _state = State::Open;
  // Sized by what the mixer really allocated, so that each channel has its Voice.
  _voices.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), Voice{});
  // A volume set before the device was open has only been stored; it takes effect here.
  Mix_VolumeMusic(toMixVolume(_musicVolume));
  return true;
}

void AudioEngine::record(AudioEvent event) {
  _history.push_back(std::move(event));
  while (_history.size() > kHistoryLimit) _history.pop_front();
}

// True for ids that have been handed out, whether or not the sound still plays: with _nextId at 5,
// id 4 is known and 5 is not. Once the counter has wrapped, any id but 0 may have been used and is
// accepted.
bool AudioEngine::isKnownId(unsigned id) const { return id != 0 && (_idsWrapped || id < _nextId); }

// Id 0 is refused because it marks voices without a sound and would match the first of them. A
// sound that ended by itself keeps its id here until the channel is reused, so a result of 0 or
// more does not mean that it is still audible.
int AudioEngine::channelOf(unsigned id) const {
  if (id == 0) return -1;
  for (size_t i = 0; i < _voices.size(); ++i)
    if (_voices[i].id == id) return static_cast<int>(i);
  return -1;
}

// Finds a channel in three steps: the first idle one, then a new one by doubling the channel count
// up to kMaxChannels, and last the one with the oldest sound. Paused sounds count as playing to
// the mixer, so they keep their channel in the first step.
int AudioEngine::acquireChannel() {
  int count = static_cast<int>(_voices.size());
  for (int i = 0; i < count; ++i)
    if (!Mix_Playing(i)) return i;
  if (count < kMaxChannels) {
    int grown = Mix_AllocateChannels(std::min(count * 2, kMaxChannels));
    _voices.resize(static_cast<size_t>(grown), Voice{});
    // The old count is the index of the first new channel. If the mixer could not add any, the
    // search goes on to replace a sound.
    if (grown > count) return count;
  }
  // Every channel is busy: the oldest sound gives way to the new one.
  int oldest = 0;
  // Age is read from the ids, which rise with each sound until the counter wraps.
  for (int i = 1; i < count; ++i)
    if (_voices[static_cast<size_t>(i)].id < _voices[static_cast<size_t>(oldest)].id) oldest = i;
  Mix_HaltChannel(oldest);
  return oldest;
}

void AudioEngine::applyChannelVolume(int channel) {
  const Voice& v = _voices[static_cast<size_t>(channel)];
  // A gain above 1 can make up for a low effects volume, but the product is limited: 0.5 times 1.5
  // gives 0.75, or 96, while 0.5 times 3 is cut to 1, or 128.
  Mix_Volume(channel, toMixVolume(_effectsVolume * v.gain));
}

// Returns a chunk that stays owned by _chunks; callers must not free it. Failures are not cached,
// so a file that cannot be decoded is tried and reported again on the next call.
Mix_Chunk* AudioEngine::loadChunk(const std::string& fullPath) {
  auto it = _chunks.find(fullPath);
  if (it != _chunks.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
  if (!chunk) {
    logWarning("audio: cannot decode %s (%s)", fullPath.c_str(), Mix_GetError());
    return nullptr;
  }
  _chunks.emplace(fullPath, chunk);
  return chunk;
}

Mix_Music* AudioEngine::loadMusic(const std::string& fullPath) {
  auto it = _music.find(fullPath);
  if (it != _music.end()) return it->second;
  Mix_Music* music = Mix_LoadMUS(fullPath.c_str());
  if (!music) {
    logWarning("audio: cannot decode %s (%s)", fullPath.c_str(), Mix_GetError());
    return nullptr;
  }
  _music.emplace(fullPath, music);
  return music;
}

// ---------------------------------------------------------------------------
// Background music

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  std::string full = FileUtils::getInstance()->fullPathForFilename(path);
  if (full.empty()) {
    FileUtils::logMissingFile(path);
    return;
  }
  if (ensureOpen()) {
    Mix_Music* music = loadMusic(full);
    // Leaving before the halt below lets the current music play on when the new file cannot be
    // decoded.
    if (!music) return;
    Mix_HaltMusic();
    // The mixer takes -1 as "repeat without end" and 0 as a single pass.
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
      logWarning("audio: cannot play %s (%s)", full.c_str(), Mix_GetError());
      return;
    }
    Mix_VolumeMusic(toMixVolume(_musicVolume));
  }
  // Also reached without a device, so the request is remembered and recorded even though nothing
  // sounds.
  _currentMusic = full;
  AudioEvent e;
  e.kind = AudioEvent::PlayMusic;
  e.path = path;
  e.loop = loop;
  record(std::move(e));
}

// Without releaseData the decoded track stays in the cache and can start again without loading.
// With it, only the track played last is freed; other preloaded tracks remain.
void AudioEngine::stopBackgroundMusic(bool releaseData) {
  if (_state == State::Open) {
    Mix_HaltMusic();
    if (releaseData && !_currentMusic.empty()) {
      auto it = _music.find(_currentMusic);
      if (it != _music.end()) {
        Mix_FreeMusic(it->second);
        _music.erase(it);
      }
    }
  }
  if (releaseData) _currentMusic.clear();
  AudioEvent e;
  e.kind = AudioEvent::StopMusic;
  record(std::move(e));
}

void AudioEngine::pauseBackgroundMusic() {
  if (_state == State::Open) Mix_PauseMusic();
  AudioEvent e;
  e.kind = AudioEvent::PauseMusic;
  record(std::move(e));
}

void AudioEngine::resumeBackgroundMusic() {
  if (_state == State::Open) Mix_ResumeMusic();
  AudioEvent e;
  e.kind = AudioEvent::ResumeMusic;
  record(std::move(e));
}

bool AudioEngine::isBackgroundMusicPlaying() const {
  // The mixer reports paused music as playing, so both states have to be asked for to tell the two
  // apart.
  return _state == State::Open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

bool AudioEngine::isBackgroundMusicPaused() const {
  return _state == State::Open && Mix_PlayingMusic() && Mix_PausedMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
  _musicVolume = clamp01(volume);
  if (_state == State::Open) Mix_VolumeMusic(toMixVolume(_musicVolume));
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
  std::string full = FileUtils::getInstance()->fullPathForFilename(path);
  if (full.empty()) {
    FileUtils::logMissingFile(path);
    return;
  }
  if (ensureOpen()) loadMusic(full);
}

// ---------------------------------------------------------------------------
// Sound effects

unsigned int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                     float gain) {
  std::string full = FileUtils::getInstance()->fullPathForFilename(path);
  if (full.empty()) {
    FileUtils::logMissingFile(path);
    return 0;
  }
  pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
  // Only the lower end is limited here; applyChannelVolume caps the final product.
  gain = std::isnan(gain) ? 0.0f : std::max(gain, 0.0f);

  int channel = -1;
  if (ensureOpen()) {
    Mix_Chunk* chunk = loadChunk(full);
    if (!chunk) return 0;
    // Must come before the reference to the Voice is taken, because growing the channels resizes
    // _voices and would leave that reference dangling.
    channel = acquireChannel();
    // The id is taken only once the sound is certain to be handed out.
    Voice& v = _voices[static_cast<size_t>(channel)];
    // Clears the id of the channel's previous sound, so that the old id can no longer stop or
    // pause the new one. If playing fails below, the voice simply stays without an id.
    v = Voice{};
    v.gain = gain;
    applyChannelVolume(channel);
    // Panning only lowers the far side and never raises the near one. At pan 0.5 the left gets
    // 127.5, rounded to 128, and the right stays at 255; at 0 both are 255. Volume and panning are
    // set before the start so that the first samples already have them.
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
      logWarning("audio: cannot play %s (%s)", full.c_str(), Mix_GetError());
      return 0;
    }
  }

  unsigned id = _nextId++;
  // Zero is skipped on overflow because it means failure to the caller and "no sound" in a Voice.
  if (_nextId == 0) {
    _nextId = 1;
    _idsWrapped = true;
  }
  // Without a device there is no channel to tie the id to, but the caller still gets a valid one.
  if (channel >= 0) _voices[static_cast<size_t>(channel)].id = id;

  AudioEvent e;
  e.kind = AudioEvent::PlayEffect;
  e.path = path;
  e.id = id;
  e.loop = loop;
  e.pitch = pitch;
  e.pan = pan;
  e.gain = gain;
  record(std::move(e));
  return id;
}

void AudioEngine::stopEffect(unsigned int id) {
  // Ids that were never handed out are ignored and leave no event. An id whose sound has already
  // ended is still recorded, as is one from a silent run.
  if (!isKnownId(id)) return;
  int channel = channelOf(id);
  if (channel >= 0) {
    Mix_HaltChannel(channel);
    _voices[static_cast<size_t>(channel)].id = 0;
  }
  AudioEvent e;
  e.kind = AudioEvent::StopEffect;
  e.id = id;
  record(std::move(e));
}

void AudioEngine::pauseEffect(unsigned int id) {
  if (!isKnownId(id)) return;
  int channel = channelOf(id);
  if (channel >= 0) Mix_Pause(channel);
  AudioEvent e;
  e.kind = AudioEvent::PauseEffect;
  e.id = id;
  record(std::move(e));
}

void AudioEngine::resumeEffect(unsigned int id) {
  if (!isKnownId(id)) return;
  int channel = channelOf(id);
  if (channel >= 0) Mix_Resume(channel);
  AudioEvent e;
  e.kind = AudioEvent::ResumeEffect;
  e.id = id;
  record(std::move(e));
}

void AudioEngine::pauseAllEffects() {
  // Channel -1 addresses all channels at once.
  if (_state == State::Open) Mix_Pause(-1);
  AudioEvent e;
  e.kind = AudioEvent::PauseAll;
  record(std::move(e));
}

void AudioEngine::resumeAllEffects() {
  if (_state == State::Open) Mix_Resume(-1);
  AudioEvent e;
  e.kind = AudioEvent::ResumeAll;
  record(std::move(e));
}

void AudioEngine::stopAllEffects() {
  if (_state == State::Open) Mix_HaltChannel(-1);
  // The ids stay known to isKnownId, so a later stop or pause of one of them is still recorded but
  // finds no channel.
  for (Voice& v : _voices) v.id = 0;
  AudioEvent e;
  e.kind = AudioEvent::StopAll;
  record(std::move(e));
}

void AudioEngine::setEffectsVolume(float volume) {
  _effectsVolume = clamp01(volume);
  if (_state != State::Open) return;
  // Each volume is worked out afresh from the stored gain, so repeated changes do not add up
  // rounding errors. Idle channels are included, which does no harm since playEffect sets the
  // volume again.
  for (size_t i = 0; i < _voices.size(); ++i) applyChannelVolume(static_cast<int>(i));
}

void AudioEngine::preloadEffect(const std::string& path) {
  std::string full = FileUtils::getInstance()->fullPathForFilename(path);
  if (full.empty()) {
    FileUtils::logMissingFile(path);
    return;
  }
  if (ensureOpen()) loadChunk(full);
}

void AudioEngine::unloadEffect(const std::string& path) {
  std::string full = FileUtils::getInstance()->fullPathForFilename(path);
  auto it = _chunks.find(full);
  if (it == _chunks.end()) return;
  for (size_t i = 0; i < _voices.size(); ++i) {
    int channel = static_cast<int>(i);
    // The mixer still names the last chunk of a channel that has finished, hence the second test.
    // Channels playing this chunk are stopped and lose their id before its memory is freed.
    if (Mix_GetChunk(channel) == it->second && Mix_Playing(channel)) {
      Mix_HaltChannel(channel);
      _voices[i].id = 0;
    }
  }
  Mix_FreeChunk(it->second);
  _chunks.erase(it);
}

bool AudioEngine::isEffectPlaying(unsigned int id) const {
  int channel = channelOf(id);
  // A voice may hold the id of a sound that has ended, so the channel itself is asked too. Unknown
  // ids give false.
  return channel >= 0 && Mix_Playing(channel) && !Mix_Paused(channel);
}

bool AudioEngine::isEffectPaused(unsigned int id) const {
  int channel = channelOf(id);
  return channel >= 0 && Mix_Playing(channel) && Mix_Paused(channel);
}

// ---------------------------------------------------------------------------

void AudioEngine::end() {
  // Playback is halted first, then the decoded data is freed while the mixer is still open, and
  // only then are the mixer and SDL's audio shut down.
  if (_state == State::Open) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : _chunks) Mix_FreeChunk(chunk);
    for (auto& [path, music] : _music) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  _chunks.clear();
  _music.clear();
  _voices.clear();
  _currentMusic.clear();
  // Also leaves the Failed state, so the next sound tries the device again. Volumes, the history
  // and the id counter are kept, so ids from before are not handed out a second time straight
  // away.
  _state = State::Closed;
}

}  // namespace engine
