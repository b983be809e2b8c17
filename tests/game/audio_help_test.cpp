/*
 * Drives the game's sound helper against the real audio engine and checks what reached the engine
 * by reading its event history. The suite makes one temporary folder, encodes a generated tone to
 * MP3 and copies it under each sound name, then points the file lookup there. Before each test the
 * engine is ended, its history cleared and a fresh settings file opened, so ids, events and
 * switches do not carry over. Tests call the helper and compare the recorded paths, ids, loop
 * flags and volumes.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "app/AudioHelp.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

using engine::AudioEngine;
using engine::AudioEvent;
using engine::FileUtils;
using engine::UserDefault;
namespace fs = std::filesystem;

namespace {

// Writes the low byte first, as the WAV format requires, whatever the byte order of the host.
// 22050 is 0x5622, so with 4 bytes it goes out as 22 56 00 00.
void putLE(std::ofstream& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

// One second of a mono 16-bit tone.
void writeWav(const fs::path& path) {
  // As many frames as the rate gives one second; at 2 bytes a frame the samples take 44100 bytes.
  const uint32_t rate = 22050, frames = rate;
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  // The RIFF size counts what follows this field: 36 header bytes plus the samples, here 44136. It
  // must change together with the frame count or the sample width.
  putLE(out, 36 + frames * 2, 4);
  out.write("WAVEfmt ", 8);
  // The format block: 16 bytes long, format 1 (plain PCM), one channel, then the sample rate,
  // bytes per second, bytes per frame and bits per sample.
  putLE(out, 16, 4);
  putLE(out, 1, 2);
  putLE(out, 1, 2);
  putLE(out, rate, 4);
  putLE(out, rate * 2, 4);
  putLE(out, 2, 2);
  putLE(out, 16, 2);
  out.write("data", 4);
  putLE(out, frames * 2, 4);
  // A peak of 8000 stays well inside the 16-bit range. Going through int16_t and then uint16_t
  // keeps the two's complement bits of negative samples, so -1 is written as ff ff.
  for (uint32_t i = 0; i < frames; ++i)
    putLE(out, static_cast<uint16_t>(static_cast<int16_t>(std::sin(i * 0.125) * 8000)), 2);
}

// Paths below the "sound/" folder that are given a real file. A test that needs a sound to load
// has to find it here; since the copies share one tone, tests tell sounds apart by path and id,
// not by content.
const char* const kSounds[] = {
    "background.mp3", "bg_make.mp3", "grill.mp3", "fry_Bread.mp3", "cut.mp3", "fry.mp3",
    "vo_burned.mp3", "vo_nice_work.mp3", "vo_well_done.mp3", "vo_done.mp3", "add_water.mp3",
    "soda2.mp3", "basic/drink.mp3", "basic/select.mp3", "basic/start.mp3", "basic/next.mp3",
    "basic/previous.mp3", "basic/reset.mp3", "basic/camera.mp3",
};

// The folder, the saved lookup settings and the store counter are static because they serve the
// whole suite, while the settings file path belongs to a single test.
class Sound : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/snack-sound-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    fs::create_directories(dir / "sound" / "basic");
    writeWav(dir / "tone.wav");
    std::string cmd = "lame --quiet -b 64 '" + (dir / "tone.wav").string() + "' '" +
                      (dir / "tone.mp3").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "the lame encoder is needed (scripts/setup.sh)";
    for (const char* name : kSounds) fs::copy_file(dir / "tone.mp3", dir / "sound" / name);
    FileUtils* fu = FileUtils::getInstance();
    // Kept so that teardown can give back the lookup settings to other suites in the same process.
    oldRoot = fu->getResourceRoot();
    oldPaths = fu->getSearchPaths();
    fu->setResourceRoot(dir.string());
    fu->setSearchPaths({});
  }
  static void TearDownTestSuite() {
    // The engine is ended first, before the lookup settings change and the sound files are
    // deleted.
    AudioEngine::getInstance()->end();
    FileUtils::getInstance()->setResourceRoot(oldRoot);
    FileUtils::getInstance()->setSearchPaths(oldPaths);
    UserDefault::resetInstanceForPath("");
    std::error_code ec;
    // The error_code form reports a failed cleanup through ec instead of throwing out of teardown.
    fs::remove_all(dir, ec);
  }

  void SetUp() override {
    // The counter gives each test its own name, store-1.plist, store-2.plist and so on, so a
    // switch saved by one test is not read by the next.
    store = (dir / ("store-" + std::to_string(++storeCount) + ".plist")).string();
    UserDefault::resetInstanceForPath(store);
    audio()->end();
    audio()->clearHistory();
  }

  static AudioEngine* audio() { return AudioEngine::getInstance(); }

  // The events of the given kinds since the last clear.
  static std::vector<AudioEvent> events(std::initializer_list<AudioEvent::Kind> kinds) {
    std::vector<AudioEvent> out;
    // The history is the outer loop, so the result keeps the order of the events even when several
    // kinds are asked for. The music test relies on this when it looks at positions in a mixed
    // list of plays and stops.
    for (const AudioEvent& e : audio()->history())
      for (AudioEvent::Kind k : kinds)
        if (e.kind == k) out.push_back(e);
    return out;
  }
  static std::vector<std::string> played() {
    std::vector<std::string> paths;
    for (const AudioEvent& e : events({AudioEvent::PlayEffect})) paths.push_back(e.path);
    return paths;
  }
  static std::vector<unsigned> stopped() {
    std::vector<unsigned> ids;
    for (const AudioEvent& e : events({AudioEvent::StopEffect})) ids.push_back(e.id);
    return ids;
  }
  // Gives 0 when nothing was played since the last clear. Call it right after a play, because a
  // later one replaces the answer.
  static unsigned lastPlayedId() {
    std::vector<AudioEvent> e = events({AudioEvent::PlayEffect});
    return e.empty() ? 0 : e.back().id;
  }

  static fs::path dir;
  static std::string oldRoot;
  static std::vector<std::string> oldPaths;
  static int storeCount;
  std::string store;
};

fs::path Sound::dir;
std::string Sound::oldRoot;
std::vector<std::string> Sound::oldPaths;
int Sound::storeCount = 0;

}  // namespace

TEST_F(Sound, TheSamePieceOfMusicIsNotRestarted) {
  AudioHelp help;
  help.playBackGroundMusic("background.mp3");
  help.playBackGroundMusic("background.mp3");
  EXPECT_EQ(events({AudioEvent::PlayMusic, AudioEvent::StopMusic}).size(), 1u);
  EXPECT_EQ(help.getMusicPath(), "sound/background.mp3");
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());

  help.playBackGroundMusic("bg_make.mp3");
  help.playBackGroundMusic("background.mp3");
  // The first play is one event, and each of the two changes adds a stop and a play: 1 + 2 + 2 =
  // 5. The stops are therefore at positions 1 and 3, the new pieces at 2 and 4.
  std::vector<AudioEvent> music = events({AudioEvent::PlayMusic, AudioEvent::StopMusic});
  ASSERT_EQ(music.size(), 5u);
  EXPECT_EQ(music[1].kind, AudioEvent::StopMusic);
  EXPECT_EQ(music[2].path, "sound/bg_make.mp3");
  EXPECT_EQ(music[4].path, "sound/background.mp3");
  EXPECT_TRUE(music[4].loop);

  // A stopped piece is not started again by asking for it.
  help.stopBackGroundMusic();
  help.playBackGroundMusic("background.mp3");
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

TEST_F(Sound, OneLoopEffectAtATime) {
  AudioHelp help;
  help.playLoopEffect("grill.mp3");
  const unsigned grill = lastPlayedId();
  help.playLoopEffect("fry_Bread.mp3");
  // While a loop is held, a request for another one is dropped, not queued: the grill keeps its id
  // and goes on playing.
  EXPECT_EQ(played(), std::vector<std::string>{"sound/grill.mp3"});
  EXPECT_EQ(help.getLoopEffectId(), grill);
  EXPECT_TRUE(audio()->isEffectPlaying(grill));

  // The first stop sets the held id to 0, so the second one has nothing to pass on and the engine
  // sees a single stop.
  help.stopLoopEffect();
  help.stopLoopEffect();
  EXPECT_EQ(stopped(), std::vector<unsigned>{grill});
  EXPECT_EQ(help.getLoopEffectId(), 0u);

  // Nothing held: pause and resume of the loop do not reach the engine.
  help.pauseLoopEffect();
  help.resumeLoopEffect();
  EXPECT_TRUE(events({AudioEvent::PauseEffect, AudioEvent::ResumeEffect}).empty());

  help.playLoopEffect("fry_Bread.mp3");
  EXPECT_EQ(played().back(), "sound/fry_Bread.mp3");
  EXPECT_TRUE(events({AudioEvent::PlayEffect}).back().loop);
  help.stopLoopEffect();
}

TEST_F(Sound, PauseAndResumeReachTheRunningLoop) {
  AudioHelp help;
  help.playLoopEffect("grill.mp3");
  const unsigned grill = help.getLoopEffectId();
  // The general pause and resume reach the loop as well as the calls made for the loop alone, so
  // both pairs are tried on the same id.
  help.pauseEffect();
  EXPECT_TRUE(audio()->isEffectPaused(grill));
  help.resumeEffect();
  EXPECT_TRUE(audio()->isEffectPlaying(grill));
  help.pauseLoopEffect();
  EXPECT_TRUE(audio()->isEffectPaused(grill));
  help.resumeLoopEffect();
  EXPECT_TRUE(audio()->isEffectPlaying(grill));
  help.stopLoopEffect();
}

TEST_F(Sound, EffectsAreStoppedByNameOnce) {
  AudioHelp help;
  help.playEffect("cut.mp3");
  const unsigned first = lastPlayedId();
  help.playEffect("cut.mp3");
  const unsigned second = lastPlayedId();
  ASSERT_NE(first, second);
  // A name leads to its latest id only. The second play replaces the first, so stopping by name
  // ends the second sound and leaves the first one alone.
  EXPECT_EQ(help.getEffectId("cut.mp3"), second);
  help.stopEffect("cut.mp3");
  help.stopEffect("cut.mp3");
  EXPECT_EQ(stopped(), std::vector<unsigned>{second});
  EXPECT_EQ(help.getEffectId("cut.mp3"), 0u);

  testing_support::LogCapture log;
  help.stopEffect("never.mp3");
  EXPECT_TRUE(log.lines().empty());
  // The one stop counted here is the earlier "cut.mp3"; an unknown name adds neither a stop nor a
  // log line.
  EXPECT_EQ(stopped().size(), 1u);
}

TEST_F(Sound, SceneEffectNamesStayBounded) {
  game_testing::allowMissingAssets();  // asks for files that do not exist on purpose
  AudioHelp help;
  // With 6 names over the limit, x0 to x5 are pushed out and x6 becomes the oldest one left. The
  // names are remembered although the files are missing.
  const size_t extra = 6;
  for (size_t i = 0; i < AudioHelp::kSceneEffectLimit + extra; ++i)
    help.playEffect("x" + std::to_string(i) + ".mp3");
  std::vector<std::string> names = help.getSceneEffectNames();
  ASSERT_EQ(names.size(), AudioHelp::kSceneEffectLimit);
  EXPECT_EQ(names.front(), "x" + std::to_string(extra) + ".mp3");
  EXPECT_EQ(names.back(), "x" + std::to_string(AudioHelp::kSceneEffectLimit + extra - 1) + ".mp3");
}

TEST_F(Sound, ThePreviousSceneEffectsCanBeStopped) {
  AudioHelp help;
  help.playEffect("cut.mp3");
  const unsigned cut = lastPlayedId();
  help.playEffect("grill.mp3");
  const unsigned grill = lastPlayedId();
  // Registering a scene moves the current names to the previous list and starts an empty one.
  // Doing it again with no names must not overwrite the previous list, or its sounds could no
  // longer be stopped.
  help.registerEffectScene("next");
  help.registerEffectScene("empty");  // nothing played: the previous list stays
  EXPECT_TRUE(help.getSceneEffectNames().empty());
  EXPECT_EQ(help.getLastSceneEffectNames(), (std::vector<std::string>{"cut.mp3", "grill.mp3"}));
  // The name given here matches no registered scene, yet the previous scene's sounds are stopped,
  // in the order they were played.
  help.removeEffectScene("ignored");
  EXPECT_EQ(stopped(), (std::vector<unsigned>{cut, grill}));
  help.resetEffect();
  EXPECT_TRUE(help.getLastSceneEffectNames().empty());
}

TEST_F(Sound, HeldCookingSoundsStartAgainOnlyAfterTheirStop) {
  AudioHelp help;
  // One held sound with its expected path and loop flag. The closures give the differently named
  // methods one shape, so the same steps run for each row.
  struct Held {
    const char* path;
    bool loop;
    std::function<void()> play, stop;
  };
  const Held held[] = {
      {"sound/add_water.mp3", false, [&] { help.playPourWaterEffect(); }, [&] { help.stopPourWaterEffect(); }},
      {"sound/vo_burned.mp3", false, [&] { help.playFryBurnedEffect(); }, [&] { help.stopFryBurnedEffect(); }},
      {"sound/fry.mp3", true, [&] { help.playFryEffect(); }, [&] { help.stopFryEffect(); }},
      {"sound/basic/drink.mp3", true, [&] { help.playDrinkEffect(); }, [&] { help.stopDrinkEffect(); }},
      {"sound/soda2.mp3", true, [&] { help.playSodaMachineEffect(); }, [&] { help.stopSodaMachineEffect(); }},
  };
  for (const Held& h : held) {
    SCOPED_TRACE(h.path);
    audio()->clearHistory();
    h.stop();  // nothing held: id 0 is not passed on
    h.play();
    h.play();
    ASSERT_EQ(played(), std::vector<std::string>{h.path});
    const unsigned id = lastPlayedId();
    EXPECT_EQ(events({AudioEvent::PlayEffect}).back().loop, h.loop);
    h.stop();
    h.stop();
    EXPECT_EQ(stopped(), std::vector<unsigned>{id});
    h.play();
    // Two plays since the history was cleared for this row: the first start and the one after the
    // stop. The repeated request in between left no event.
    EXPECT_EQ(played().size(), 2u);
    h.stop();
  }
  // The burned voice tells its callers whether it started.
  EXPECT_TRUE(help.playFryBurnedEffect());
  EXPECT_FALSE(help.playFryBurnedEffect());
  help.stopFryBurnedEffect();
  EXPECT_TRUE(help.playFryBurnedEffect());
  help.stopFryBurnedEffect();
}

TEST_F(Sound, ShortcutsPlayTheirFiles) {
  AudioHelp help;
  help.playSelectedEffect();
  help.playHomeEffect();
  help.playStartEffect();
  help.playNextEffect();
  help.playPreviousEffect();
  help.playResetEffect();
  help.playCameraEffect();
  help.playPourMilkEffect();
  help.playCutEffect();
  // Home shares the select sound, and pouring milk shares the file of pouring water, so those
  // paths are expected although the methods differ.
  EXPECT_EQ(played(), (std::vector<std::string>{
                          "sound/basic/select.mp3", "sound/basic/select.mp3",
                          "sound/basic/start.mp3", "sound/basic/next.mp3",
                          "sound/basic/previous.mp3", "sound/basic/reset.mp3",
                          "sound/basic/camera.mp3", "sound/add_water.mp3", "sound/cut.mp3"}));
  // No bookkeeping for the shortcuts.
  EXPECT_TRUE(help.getSceneEffectNames().empty());
}

TEST_F(Sound, PraiseVoices) {
  // The rows fit a remainder by 100 with "well done" for 0 to 30 and "nice work" above: 100 wraps
  // to 0, 131 to 31, and 4294967295 to 95. The last row also covers the top of the unsigned range.
  const std::pair<unsigned, const char*> cases[] = {
      {0, "vo_well_done.mp3"},   {30, "vo_well_done.mp3"}, {31, "vo_nice_work.mp3"},
      {60, "vo_nice_work.mp3"},  {61, "vo_nice_work.mp3"}, {99, "vo_nice_work.mp3"},
      {100, "vo_well_done.mp3"}, {131, "vo_nice_work.mp3"}, {4294967295u, "vo_nice_work.mp3"},
  };
  for (auto [r, voice] : cases) EXPECT_STREQ(AudioHelp::praiseVoiceFor(r), voice) << r;

  AudioHelp help;
  // The voice may differ from call to call, so either file is accepted. Repeated names are kept,
  // which is why 20 calls leave 20 remembered entries from only two files.
  for (int i = 0; i < 20; ++i) help._playEffectNiceWork();
  for (const std::string& path : played())
    EXPECT_TRUE(path == "sound/vo_nice_work.mp3" || path == "sound/vo_well_done.mp3") << path;
  EXPECT_EQ(played().size(), 20u);
  // Played through playEffect: remembered by name.
  EXPECT_EQ(help.getSceneEffectNames().size(), 20u);
}

// Each block builds a new helper after the settings are reopened from the file, so its switches
// and volumes come from what was saved and not from the helper before it.
TEST_F(Sound, SwitchesStartOpenAndArePersisted) {
  {
    AudioHelp help;
    EXPECT_TRUE(help.isMusicOpen());
    EXPECT_TRUE(help.isSoundOpen());
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f);

    help.switchMusic();
    EXPECT_FALSE(help.isMusicOpen());
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f);
  }
  UserDefault::resetInstanceForPath(store);  // only what was flushed is left
  // The default is the opposite of the expected value, so a missing key would fail the check.
  EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("isMusicOpen", true));
  EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("isSoundOpen", true));
  {
    // Music off: the piece is still started, at volume 0.
    AudioHelp help;
    EXPECT_FALSE(help.isMusicOpen());
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f);
    help.playBackGroundMusic("background.mp3");
    EXPECT_EQ(events({AudioEvent::PlayMusic}).size(), 1u);

    help.switchMusic();
    // Switching music back on sets 0.5, not the 0.8 of a fresh start.
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.5f);
    help.switchSound();
    EXPECT_FALSE(help.isSoundOpen());
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.0f);
  }
  UserDefault::resetInstanceForPath(store);
  {
    // Sound off: effects are started muted.
    AudioHelp help;
    EXPECT_TRUE(help.isMusicOpen());
    EXPECT_FALSE(help.isSoundOpen());
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.0f);
    help.playEffect("cut.mp3");
    EXPECT_EQ(played(), std::vector<std::string>{"sound/cut.mp3"});

    // Flips each switch separately instead of setting both alike: music goes from on to off while
    // sound goes from off to on.
    help.switchVolume();
    EXPECT_FALSE(help.isMusicOpen());
    EXPECT_TRUE(help.isSoundOpen());
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f);
  }
  UserDefault::resetInstanceForPath(store);
  EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("isMusicOpen", true));
  // Here the default is false, so true can only come from the saved file.
  EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("isSoundOpen", false));
}
