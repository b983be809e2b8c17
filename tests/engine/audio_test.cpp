/*
 * Plays real sound files through the process-wide AudioEngine and checks what comes back from its
 * state queries, its event history, the captured log and SDL_mixer itself. The sound files are
 * made once for the suite, and the tests share their paths through static strings. The engine is a
 * singleton, so the fixture stops it and resets volumes and history around the tests. SDL reads
 * SDL_AUDIODRIVER while audio is being opened, so a test calls end() before it changes the driver.
 * The last test runs in a child process, because it measures what is left at process exit.
 */
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "StderrCapture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"

using engine::AudioEngine;
using engine::AudioEvent;
using engine::FileUtils;
namespace fs = std::filesystem;

namespace {

// Puts out the low bytes of v with the least significant first, the order RIFF files need on
// whatever host runs the test. For example 22050 (0x5622) in 4 bytes becomes 22 56 00 00. A count
// above 4 would shift a 32-bit value by 32 or more, which is undefined.
void putLE(std::ofstream& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A mono 16-bit sine tone.
void writeWav(const fs::path& path, double seconds, int rate = 22050) {
  // The cast drops a partial frame. Half a second at 22050 gives 11025 frames, and at 2 bytes per
  // mono frame that is 22050 data bytes.
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  const uint32_t dataBytes = frames * 2;
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and 8
  // of the data header make 36, plus the samples. The half-second tone gives 22086.
  putLE(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  putLE(out, 16, 4);
  putLE(out, 1, 2);  // PCM
  putLE(out, 1, 2);  // mono
  putLE(out, static_cast<uint32_t>(rate), 4);
  // Bytes per second, then bytes per frame and bits per sample. They must agree with each other
  // and with the two bytes written per sample below, or a decoder misreads the length or the
  // speed.
  putLE(out, static_cast<uint32_t>(rate) * 2, 4);
  putLE(out, 2, 2);
  putLE(out, 16, 2);
  out.write("data", 4);
  putLE(out, dataBytes, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    double s = std::sin(2.0 * M_PI * 440.0 * i / rate) * 0.3;
    // A negative sample is sign-extended on its way to 32 bits, so the mask cuts it back to its
    // 16-bit pattern: -1 becomes 0xffff. The factor 0.3 keeps the peak near 9830, well inside the
    // int16_t range.
    putLE(out, static_cast<uint32_t>(static_cast<int16_t>(s * 32767)) & 0xffff, 2);
  }
}

// Reduces a history to its order of kinds, so that one comparison covers both the sequence and the
// number of events. Ids and paths are checked separately where a test cares about them.
std::vector<AudioEvent::Kind> kinds(const std::vector<AudioEvent>& events) {
  std::vector<AudioEvent::Kind> k;
  for (auto& e : events) k.push_back(e.kind);
  return k;
}

}  // namespace

// The paths are static because making the files runs an outside encoder, which is too slow to
// repeat for each test. The tests read the files and leave them unchanged, so they can run in
// whatever order.
class Audio : public ::testing::Test {
 protected:
  static fs::path dir;
  static std::string wav, mp3, music, broken;

  static void SetUpTestSuite() {
    // mkdtemp overwrites the six X characters in place, so this has to be a writable array and not
    // a pointer to a literal. Afterwards it holds the real directory name.
    char tmpl[] = "/tmp/snack-audio-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    fs::create_directories(dir / "sound" / "basic");
    writeWav(dir / "sound" / "basic" / "ding.wav", 0.5);
    writeWav(dir / "tone.wav", 2.0);
    // The && passes on a failure of either encoding as a non-zero status, so one check after the
    // call covers both MP3 files.
    std::string cmd = "lame --quiet -b 64 '" + (dir / "sound/basic/ding.wav").string() + "' '" +
                      (dir / "sound/basic/ding.mp3").string() + "' && lame --quiet -b 64 '" +
                      (dir / "tone.wav").string() + "' '" + (dir / "sound/tune.mp3").string() +
                      "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "the lame encoder is needed (scripts/setup.sh)";
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // test opens it. The file exists but holds no audio, which sets it apart from a missing file.
    std::ofstream(dir / "sound" / "broken.mp3") << "this is not a sound at all\n";
    wav = (dir / "sound/basic/ding.wav").string();
    mp3 = (dir / "sound/basic/ding.mp3").string();
    music = (dir / "sound/tune.mp3").string();
    broken = (dir / "sound/broken.mp3").string();
  }

  static void TearDownTestSuite() {
    AudioEngine::getInstance()->end();
    // With an error_code, remove_all reports a failed deletion through ec instead of throwing, so
    // leftovers in /tmp do not fail the suite.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  void SetUp() override {
    audio = AudioEngine::getInstance();
    // Stopping first makes the next sound open the device afresh. The volumes are set by hand
    // because some tests leave others behind: VolumesClampAndReachTheMixer finishes with effects
    // at 0 and music at 0.25.
    audio->end();
    audio->setEffectsVolume(1.0f);
    audio->setBackgroundMusicVolume(1.0f);
    audio->clearHistory();
  }

  void TearDown() override { audio->end(); }

  AudioEngine* audio = nullptr;
};

fs::path Audio::dir;
std::string Audio::wav, Audio::mp3, Audio::music, Audio::broken;

// ALSA on a machine without a sound card writes its own lines to stderr; the
// player sees only the engine's one line, the rest is in the debug log.
TEST_F(Audio, WithoutASoundCardTheTerminalShowsOneAudioLine) {
  AudioEngine* audio = AudioEngine::getInstance();
  audio->end();
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  testing_support::LogCapture log;
  std::string terminal;
  {
    // The first sound after end() is what opens the device, so ALSA's complaints would come during
    // this one call. The capture is kept this narrow so that messages from the checks below stay
    // out of it.
    testing_support::StderrCapture stderrCapture;
    audio->playEffect(wav);
    terminal = stderrCapture.text();
  }
  // Has to be read before end(), after which hasDevice() is false whether or not ALSA could open a
  // card.
  bool opened = audio->hasDevice();
  audio->end();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(terminal.find("ALSA lib"), std::string::npos) << terminal;
  // With a working sound card there is nothing to complain about, so the engine's line and the
  // logged ALSA lines are expected just where opening failed.
  if (!opened) {
    EXPECT_NE(terminal.find("audio: no audio device"), std::string::npos) << terminal;
    EXPECT_GT(log.count("[alsa] "), 0) << "ALSA's lines are kept in the log";
  }
}

TEST_F(Audio, DecodesMp3AndWavThroughTheDummyDevice) {
  for (const std::string& file : {mp3, wav}) {
    SCOPED_TRACE(file);
    // Looping keeps the half-second sound from running out before its state is queried, so the
    // result does not depend on how fast the machine is. Most tests here that ask
    // isEffectPlaying() loop for the same reason.
    unsigned id = audio->playEffect(file, true);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(audio->hasDevice());
    EXPECT_TRUE(audio->isEffectPlaying(id));
  }
  audio->playBackgroundMusic(music, true);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(Audio, NamesResolveThroughSearchPaths) {
  FileUtils* fu = FileUtils::getInstance();
  // FileUtils is shared by the whole process. The old root and paths are put back before the
  // checks, because the ASSERT below would leave the test early and skip a later restore. Here
  // "basic/ding.mp3" is found as sound/basic/ding.mp3 under the temporary directory.
  std::string oldRoot = fu->getResourceRoot();
  std::vector<std::string> oldPaths = fu->getSearchPaths();
  fu->setResourceRoot(dir.string());
  fu->setSearchPaths({"sound/"});
  unsigned id = audio->playEffect("basic/ding.mp3", true);
  audio->playBackgroundMusic("tune.mp3", true);
  fu->setResourceRoot(oldRoot);
  fu->setSearchPaths(oldPaths);

  EXPECT_TRUE(audio->isEffectPlaying(id));
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  // History keeps the names as the caller wrote them.
  auto h = audio->history();
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0].path, "basic/ding.mp3");
  EXPECT_EQ(h[1].path, "tune.mp3");
}

TEST_F(Audio, IdsAreDistinctAndChannelsGrowWhenAllAreBusy) {
  // Far more looping voices than the mixer starts with: every one must sound.
  std::vector<unsigned> ids;
  // SDL_mixer starts with 8 channels by default, so 40 voices force the engine to add more. Even
  // positions play the WAV file and odd ones the MP3 file.
  for (int i = 0; i < 40; ++i) ids.push_back(audio->playEffect(i % 2 ? mp3 : wav, true));
  std::set<unsigned> unique(ids.begin(), ids.end());
  EXPECT_EQ(unique.size(), ids.size());
  EXPECT_EQ(unique.count(0u), 0u);
  for (unsigned id : ids) EXPECT_TRUE(audio->isEffectPlaying(id)) << id;

  // Stopping one frees its channel for the next sound without disturbing others.
  audio->stopEffect(ids[3]);
  // The new voice may land on the channel that was just freed. The stopped id must still read as
  // not playing, so an id has to stand for one sound and not for a channel.
  unsigned next = audio->playEffect(mp3, true);
  EXPECT_FALSE(audio->isEffectPlaying(ids[3]));
  EXPECT_TRUE(audio->isEffectPlaying(next));
  EXPECT_TRUE(audio->isEffectPlaying(ids[4]));
}

// Leads one voice through a chain of pauses, resumes and a stop. Each row starts from the state
// the row before it left, so the rows cannot be reordered on their own. The second voice loops
// throughout and shows that a call with one id leaves the others alone.
TEST_F(Audio, SingleEffectStates) {
  unsigned id = audio->playEffect(mp3, true);
  unsigned other = audio->playEffect(wav, true);
  enum Op { Pause, Resume, Stop };
  struct Step {
    const char* what;
    Op op;
    bool playing, paused;
  } steps[] = {
      {"pause", Pause, false, true},
      {"pause again", Pause, false, true},
      {"resume", Resume, true, false},
      {"resume again", Resume, true, false},
      {"pause before stop", Pause, false, true},
      {"stop while paused", Stop, false, false},
      {"resume after stop", Resume, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.op == Pause) audio->pauseEffect(id);
    if (s.op == Resume) audio->resumeEffect(id);
    if (s.op == Stop) audio->stopEffect(id);
    EXPECT_EQ(audio->isEffectPlaying(id), s.playing);
    EXPECT_EQ(audio->isEffectPaused(id), s.paused);
    EXPECT_TRUE(audio->isEffectPlaying(other));
  }
  // History holds requests and not changes of state: the repeated pause and the resume after the
  // stop are listed too. Two plays and seven steps make nine events.
  EXPECT_EQ(kinds(audio->history()),
            (std::vector<AudioEvent::Kind>{AudioEvent::PlayEffect, AudioEvent::PlayEffect,
                                           AudioEvent::PauseEffect, AudioEvent::PauseEffect,
                                           AudioEvent::ResumeEffect, AudioEvent::ResumeEffect,
                                           AudioEvent::PauseEffect, AudioEvent::StopEffect,
                                           AudioEvent::ResumeEffect}));
}

TEST_F(Audio, IdZeroAndUnknownIdsAreIgnored) {
  unsigned id = audio->playEffect(mp3, true);
  audio->clearHistory();
  // Ids rise and id is the newest, so id + 1 and id + 1000 have not been handed out. Such ids
  // leave no event, unlike the id of a stopped sound, which SingleEffectStates shows being
  // recorded.
  for (unsigned bad : {0u, id + 1, id + 1000}) {
    SCOPED_TRACE(bad);
    audio->stopEffect(bad);
    audio->pauseEffect(bad);
    audio->resumeEffect(bad);
    EXPECT_FALSE(audio->isEffectPlaying(bad));
    EXPECT_FALSE(audio->isEffectPaused(bad));
  }
  EXPECT_TRUE(audio->isEffectPlaying(id));
  EXPECT_TRUE(audio->history().empty());
}

TEST_F(Audio, AllEffectsPauseResumeAndStopTogether) {
  unsigned a = audio->playEffect(mp3, true);
  unsigned b = audio->playEffect(wav, true);
  // This voice is paused on its own before all are paused. The later resumeAllEffects() wakes it
  // as well, so the engine keeps no distinction between the two kinds of pause.
  audio->pauseEffect(b);

  audio->pauseAllEffects();
  EXPECT_TRUE(audio->isEffectPaused(a));
  EXPECT_TRUE(audio->isEffectPaused(b));
  // A sound started while everything is paused plays normally.
  unsigned c = audio->playEffect(mp3, true);
  EXPECT_TRUE(audio->isEffectPlaying(c));

  audio->resumeAllEffects();
  for (unsigned id : {a, b, c}) EXPECT_TRUE(audio->isEffectPlaying(id)) << id;

  audio->stopAllEffects();
  for (unsigned id : {a, b, c}) {
    EXPECT_FALSE(audio->isEffectPlaying(id)) << id;
    EXPECT_FALSE(audio->isEffectPaused(id)) << id;
  }
  auto h = audio->history();
  ASSERT_GE(h.size(), 3u);
  EXPECT_EQ(h.back().kind, AudioEvent::StopAll);
}

TEST_F(Audio, HistoryRecordsWhatWasAskedFor) {
  struct Case {
    bool loop;
    float pitch, pan, gain;
    // What the history is expected to hold after clamping. Pan is limited to -1..1, so 3 becomes 1
    // and -7 becomes -1. A negative gain becomes 0, but a gain of 2 is kept, and pitch is recorded
    // as given.
    float recordedPan, recordedGain;
  } cases[] = {
      {false, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f},
      {true, 1.5f, -0.5f, 0.25f, -0.5f, 0.25f},
      {false, 0.5f, 3.0f, 2.0f, 1.0f, 2.0f},
      {false, 1.0f, -7.0f, -1.0f, -1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    audio->clearHistory();
    unsigned id = audio->playEffect(mp3, c.loop, c.pitch, c.pan, c.gain);
    auto h = audio->history();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].kind, AudioEvent::PlayEffect);
    EXPECT_EQ(h[0].path, mp3);
    EXPECT_EQ(h[0].id, id);
    EXPECT_EQ(h[0].loop, c.loop);
    EXPECT_FLOAT_EQ(h[0].pitch, c.pitch);
    EXPECT_FLOAT_EQ(h[0].pan, c.recordedPan);
    EXPECT_FLOAT_EQ(h[0].gain, c.recordedGain);
  }
}

TEST_F(Audio, HistoryKeepsOnlyTheLatestEvents) {
  std::vector<unsigned> ids;
  for (int i = 0; i < 150; ++i) {
    ids.push_back(audio->playEffect(mp3));
    audio->stopEffect(ids.back());
  }
  // 300 events; the oldest 44 are gone.
  auto h = audio->history();
  ASSERT_EQ(h.size(), AudioEngine::kHistoryLimit);
  EXPECT_EQ(h.front().kind, AudioEvent::PlayEffect);
  // Each round adds a play and a stop. Dropping 44 events removes the rounds 0 to 21 whole, so the
  // history of 256 begins with the play of round 22.
  EXPECT_EQ(h.front().id, ids[22]);
  EXPECT_EQ(h.back().kind, AudioEvent::StopEffect);
  EXPECT_EQ(h.back().id, ids[149]);
  audio->clearHistory();
  EXPECT_TRUE(audio->history().empty());
}

TEST_F(Audio, MissingFilesLogOneLineEachAndPlayNothing) {
  testing_support::LogCapture logs;
  const std::string name = "sound/not-there.mp3";
  EXPECT_EQ(audio->playEffect(name), 0u);
  EXPECT_EQ(logs.count("missing file: " + name), 1);
  EXPECT_EQ(audio->playEffect(name, true), 0u);
  EXPECT_EQ(logs.count("missing file: " + name), 2);
  audio->playBackgroundMusic(name, true);
  EXPECT_EQ(logs.count("missing file: " + name), 3);
  audio->preloadEffect(name);
  audio->preloadBackgroundMusic(name);
  // Two effect plays, one music play and two preloads make five lines. A name that failed before
  // is reported again on each request, and none of these failed requests enters the history.
  EXPECT_EQ(logs.count("missing file: " + name), 5);
  audio->unloadEffect(name);  // nothing loaded, nothing to say
  EXPECT_EQ(logs.count("missing file: " + name), 5);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  EXPECT_TRUE(audio->history().empty());
}

TEST_F(Audio, UndecodableFileLogsAndPlaysNothing) {
  testing_support::LogCapture logs;
  EXPECT_EQ(audio->playEffect(broken), 0u);
  EXPECT_EQ(logs.count("audio: cannot decode " + broken), 1);
  audio->playBackgroundMusic(broken);
  EXPECT_EQ(logs.count("audio: cannot decode " + broken), 2);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  // The file was found, so the decode error must be the one reported. Callers see the same result
  // as for a missing file: id 0 and no event.
  EXPECT_EQ(logs.count("missing file"), 0);
  EXPECT_TRUE(audio->history().empty());
  // The service is still fine afterwards.
  EXPECT_TRUE(audio->isEffectPlaying(audio->playEffect(mp3, true)));
}

TEST_F(Audio, UnloadStopsItsVoicesAndLoadsAgainOnDemand) {
  audio->preloadEffect(mp3);
  unsigned a = audio->playEffect(mp3, true);
  unsigned w = audio->playEffect(wav, true);
  // A channel must not go on reading samples that are being freed, so the voices of this file end
  // with it. The WAV voice uses other data and keeps playing.
  audio->unloadEffect(mp3);
  EXPECT_FALSE(audio->isEffectPlaying(a));
  EXPECT_TRUE(audio->isEffectPlaying(w));
  unsigned b = audio->playEffect(mp3, true);
  EXPECT_NE(b, 0u);
  EXPECT_TRUE(audio->isEffectPlaying(b));
}

TEST_F(Audio, BackgroundMusicStates) {
  audio->preloadBackgroundMusic(music);
  audio->playBackgroundMusic(music, true);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  audio->pauseBackgroundMusic();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  EXPECT_TRUE(audio->isBackgroundMusicPaused());
  audio->resumeBackgroundMusic();
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  // A new piece replaces the old one.
  audio->playBackgroundMusic(mp3, true);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  audio->stopBackgroundMusic(true);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  EXPECT_FALSE(audio->isBackgroundMusicPaused());
  // Released data is loaded again when asked for.
  audio->playBackgroundMusic(mp3, true);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  // Effects and music are separate.
  audio->stopAllEffects();
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());

  auto h = audio->history();
  // The preload leaves no event, so the seven entries begin with the first play. Index 3 is the
  // piece that replaced it, and index 5 the play after the data was released.
  EXPECT_EQ(kinds(h), (std::vector<AudioEvent::Kind>{
                          AudioEvent::PlayMusic, AudioEvent::PauseMusic, AudioEvent::ResumeMusic,
                          AudioEvent::PlayMusic, AudioEvent::StopMusic, AudioEvent::PlayMusic,
                          AudioEvent::StopAll}));
  EXPECT_TRUE(h[0].loop);
  EXPECT_EQ(h[3].path, mp3);
  EXPECT_TRUE(h[5].loop);
}

TEST_F(Audio, VolumesClampAndReachTheMixer) {
  struct Case {
    float in, out;
  } cases[] = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {0.0f, 0.0f}, {NAN, 0.0f}};
  // Starting music opens the device, so that the mixer has a volume to compare with in the loop.
  audio->playBackgroundMusic(music, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    audio->setEffectsVolume(c.in);
    audio->setBackgroundMusicVolume(c.in);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.out);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.out);
    // Passing -1 asks the mixer for its volume without changing it. MIX_MAX_VOLUME is 128, so 0.5
    // must arrive as 64, and NaN must arrive as 0 like a negative value.
    EXPECT_EQ(Mix_VolumeMusic(-1), static_cast<int>(std::lround(c.out * MIX_MAX_VOLUME)));
  }
  // A volume set before the device opens is applied when it does.
  audio->end();
  audio->setBackgroundMusicVolume(0.25f);
  audio->playBackgroundMusic(music, true);
  EXPECT_EQ(Mix_VolumeMusic(-1), 32);
}

TEST_F(Audio, EndFreesEverythingAndStartsAgain) {
  unsigned before = audio->playEffect(mp3, true);
  audio->playBackgroundMusic(music, true);
  audio->end();
  EXPECT_FALSE(audio->hasDevice());
  EXPECT_FALSE(audio->isEffectPlaying(before));
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  // Old ids are never reused for new sounds, and a stale stop harms nothing.
  unsigned after = audio->playEffect(mp3, true);
  // The id counter carries on across end(). If it started over, the stale stop below could hit the
  // new sound.
  EXPECT_GT(after, before);
  audio->stopEffect(before);
  EXPECT_TRUE(audio->hasDevice());
  EXPECT_TRUE(audio->isEffectPlaying(after));
}

TEST_F(Audio, WithoutADeviceCallsStillAnswer) {
  audio->end();
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // The name is copied because setenv may invalidate the pointer getenv returned. After that the
  // pointer serves just to tell an unset variable from an empty one when the environment is put
  // back.
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing_support::LogCapture logs;

  unsigned a = audio->playEffect(mp3, true);
  unsigned b = audio->playEffect(wav);
  audio->playBackgroundMusic(music, true);
  audio->preloadEffect(mp3);
  audio->pauseEffect(a);
  audio->stopEffect(a);
  audio->pauseAllEffects();
  audio->resumeAllEffects();
  audio->stopAllEffects();
  audio->setEffectsVolume(0.5f);
  audio->unloadEffect(mp3);
  audio->stopBackgroundMusic(true);

  EXPECT_EQ(logs.count("audio: no audio device"), 1);
  // Without a device a sound still gets its own non-zero id, so callers can pause or stop it as
  // usual. Id 0 stays reserved for files that cannot be played.
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_FALSE(audio->hasDevice());
  EXPECT_FALSE(audio->isEffectPlaying(a));
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.5f);
  // Play, pause and stop requests are recorded although nothing sounds. Preloading, unloading and
  // setting the volume leave no event, so the twelve calls give nine entries.
  EXPECT_EQ(kinds(audio->history()),
            (std::vector<AudioEvent::Kind>{
                AudioEvent::PlayEffect, AudioEvent::PlayEffect, AudioEvent::PlayMusic,
                AudioEvent::PauseEffect, AudioEvent::StopEffect, AudioEvent::PauseAll,
                AudioEvent::ResumeAll, AudioEvent::StopAll, AudioEvent::StopMusic}));
  // A missing file is still reported as missing.
  EXPECT_EQ(audio->playEffect("sound/not-there.wav"), 0u);
  EXPECT_EQ(logs.count("missing file: sound/not-there.wav"), 1);

  // Once a device can be opened again, sounds are real again.
  audio->end();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_TRUE(audio->isEffectPlaying(audio->playEffect(mp3, true)));
  audio->end();
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

// The engine's audio lives until the process ends; by then every cached sound
// must be freed and the device closed, or the leak checker reports them.
// Threadsafe death-test style: the child starts afresh, so the engine is made
// after the check below is registered and goes away before it runs.
namespace {
// What SDL itself keeps after a first open and end() (hints, decoders).
int g_allocationsAfterEnd = 0;
void checkAudioFreedAtExit() {
  bool closed = SDL_WasInit(SDL_INIT_AUDIO) == 0;
  // Compared with a baseline taken after a first open and end(), since SDL's own leftovers would
  // make a comparison with zero fail.
  bool freed = SDL_GetNumAllocations() <= g_allocationsAfterEnd;
  std::fprintf(stderr, "audio at exit: %s, %s\n", closed ? "closed" : "still open",
               freed ? "freed" : "sounds left in memory");
  std::fflush(stderr);
  // This runs as an exit handler, where calling exit() again is undefined, so _Exit ends the
  // process at once with its own status. _Exit need not flush streams, hence the fflush before it.
  std::_Exit(closed && freed ? 0 : 3);
}
}  // namespace

TEST(AudioAtExit, CachedSoundsAreFreedWhenTheProcessEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child must both exit with 0 and print the expected line. It loads a sound and calls end()
  // once to take the allocation baseline, then loads again and leaves a looping voice running.
  // That second sound is what the engine has to free by itself at exit.
  EXPECT_EXIT(
      {
        fs::path dir = fs::temp_directory_path() / ("snack-audio-exit-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        writeWav(dir / "tone.wav", 2.0);
        std::atexit(&checkAudioFreedAtExit);
        AudioEngine* audio = AudioEngine::getInstance();
        audio->preloadEffect((dir / "tone.wav").string());
        audio->end();
        g_allocationsAfterEnd = SDL_GetNumAllocations();
        audio->preloadEffect((dir / "tone.wav").string());
        audio->playEffect((dir / "tone.wav").string(), true);
        fs::remove_all(dir);
        std::exit(audio->hasDevice() ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "audio at exit: closed, freed");
}
