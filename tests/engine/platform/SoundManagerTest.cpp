/*
 * Checks which clip names the static sound manager knows, when a sound counts as ended and what
 * reaches the output. A play call looks the name up, is recorded as a SoundCall, and passes the
 * clip's file to the output if there is one; sounds then age through Update or the engine's
 * frames. This state is shared by the process, so the fixture resets it around each test and
 * registers three clips that have no file. RecordingOutput turns output calls into lines of text
 * for comparison.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "PlatformTestSupport.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/platform/SoundManager.h"

using engine::SoundCall;
using engine::SoundManager;

namespace {

// Records what reaches the output.
class RecordingOutput : public engine::SoundOutput {
public:
    void PlayMusic(const std::string& file, float volume) override {
        log.push_back("music " + file + " " + V(volume));
    }
    void SetMusicVolume(float volume) override { log.push_back("volume " + V(volume)); }
    void StopMusic() override { log.push_back("stop music"); }
    // Leaves the volume out of the line. Channels are numbered from 1 in the order of the calls,
    // so a later "stop 2" names the second effect started.
    int PlayEffect(const std::string& file, float, float pitch, bool loop) override {
        log.push_back("effect " + file + " " + V(pitch) + (loop ? " loop" : ""));
        return next++;
    }
    void StopEffect(int channel) override { log.push_back("stop " + std::to_string(channel)); }
    // Every clip lasts 2 s with this output, so the tests can work out the end as 2 divided by the
    // pitch.
    float ClipLength(const std::string&) override { return 2.0f; }

    // Gives hundredths as a whole number: 2.0 becomes "200" and 0.8 becomes "80". The cast cuts
    // off and does not round, so new test values should not land just below a whole number.
    static std::string V(float v) { return std::to_string(static_cast<int>(v * 100)); }
    std::vector<std::string> log;
    int next = 1;
};

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SoundManager::Reset();
        // Only the folders a test makes: the build's rendered set stays out.
        SoundManager::SetRenderedFolder("");
        SoundManager::RegisterClip("QM_ingame_sfx_shuffle");
        // The second argument is the clip's group name, which PlayCappedSFX takes as the cap id
        // when it is given none. A clip registered without one is a group of its own.
        SoundManager::RegisterClip("QM_ingame_obj_jelly", "jelly");
        SoundManager::RegisterClip("QM_ingame_sfx_click");
    }
    void TearDown() override {
        SoundManager::Reset();
        engine::Resources::SetDataFolder(previousData_);
    }
    // Read while the fixture object is being built, before SetUp and the test body, so it holds
    // the folder from before the test changed it.
    std::string previousData_ = engine::Resources::DataFolder();
};

}  // namespace

TEST_F(SoundManagerTest, KnownClipsPlayAndEverythingIsRecorded) {
    auto h = SoundManager::PlaySFX("QM_ingame_sfx_shuffle");
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->isPlaying());
    EXPECT_EQ(h->clip(), "QM_ingame_sfx_shuffle");
    EXPECT_FALSE(SoundManager::PlaySFX("no_such_clip"));
    auto pitched = SoundManager::PlaySFXPitched("QM_ingame_sfx_click", 1.5f);
    ASSERT_TRUE(pitched);
    EXPECT_EQ(pitched->pitch(), 1.5f);
    const auto& calls = SoundManager::Calls();
    // The unknown clip counts as well: a request that got no handle is still recorded, with played
    // set to false.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, SoundCall::Kind::Effect);
    EXPECT_TRUE(calls[0].played);
    EXPECT_EQ(calls[1].name, "no_such_clip");
    EXPECT_FALSE(calls[1].played);
    EXPECT_EQ(calls[2].pitch, 1.5f);
}

TEST_F(SoundManagerTest, EffectsOffAnswerNullAndStopAllStopsWithoutCallbacks) {
    int ended = 0;
    auto looping = SoundManager::PlaySFXLoop("QM_ingame_sfx_shuffle");
    auto plain = SoundManager::PlaySFX("QM_ingame_sfx_click", false, 0, [&] { ++ended; });
    SoundManager::SetEffectsOn(false);
    EXPECT_FALSE(SoundManager::PlaySFX("QM_ingame_sfx_click"));
    EXPECT_TRUE(looping->isPlaying()) << "switching off does not stop what plays";
    SoundManager::StopAllSFX();
    EXPECT_FALSE(looping->isPlaying());
    EXPECT_FALSE(plain->isPlaying());
    // Five seconds is well past the end of the plain clip, so a callback still waiting after
    // StopAllSFX would fire here.
    SoundManager::Update(5);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(SoundManager::Calls().back().kind, SoundCall::Kind::StopAll);
    SoundManager::SetEffectsOn(true);
    EXPECT_TRUE(SoundManager::PlaySFX("QM_ingame_sfx_click"));
}

TEST_F(SoundManagerTest, DelayedAndPlainEffectsFollowUpdateTime) {
    int ended = 0;
    // The third argument is the delay in seconds and the fourth is called when the sound ends. The
    // handle counts as playing while the delay is still running.
    auto delayed = SoundManager::PlaySFX("QM_ingame_sfx_shuffle", false, 0.5f, [&] { ++ended; });
    ASSERT_TRUE(delayed);
    EXPECT_TRUE(delayed->isPlaying());
    SoundManager::Update(0.4f);
    SoundManager::Update(0.2f);  // starts; a clip of unknown length runs 1 s
    EXPECT_TRUE(delayed->isPlaying());
    // 0.4 + 0.2 s passes the 0.5 s delay by 0.1 s, and that rest counts as played. The clip is now
    // at 0.1 + 0.85 = 0.95 s and still runs; 0.1 s more makes 1.05 s, past its end at 1 s.
    SoundManager::Update(0.85f);
    EXPECT_TRUE(delayed->isPlaying());
    SoundManager::Update(0.1f);
    EXPECT_FALSE(delayed->isPlaying());
    EXPECT_EQ(ended, 1);
    SoundManager::Update(5);
    EXPECT_EQ(ended, 1) << "once";
    auto loop = SoundManager::PlaySFXLoop("QM_ingame_sfx_shuffle");
    SoundManager::Update(100);
    EXPECT_TRUE(loop->isPlaying());
    loop->Stop();
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_EQ(SoundManager::PlayingCount(), 0);
}

TEST_F(SoundManagerTest, AThrowingEndCallbackIsLoggedAndTheOthersStillEnd) {
    platform_test::ErrorLog errors;
    int ended = 0;
    SoundManager::PlaySFX("QM_ingame_sfx_shuffle", false, 0, [] { throw std::runtime_error("bad end"); });
    // An int is not a std::exception, so a handler for that type alone would let this one escape
    // from Update.
    SoundManager::PlaySFX("QM_ingame_sfx_click", false, 0, [] { throw 7; });
    SoundManager::PlaySFX("QM_ingame_obj_jelly", false, 0, [&] { ++ended; });
    EXPECT_NO_THROW(SoundManager::Update(2));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(SoundManager::PlayingCount(), 0);
    EXPECT_EQ(errors.Count(), 2u);
    EXPECT_TRUE(errors.Contains("bad end"));
}

TEST_F(SoundManagerTest, CappedEffectsLimitCopiesPerCapId) {
    EXPECT_EQ(SoundManager::GroupName("QM_ingame_obj_jelly"), "jelly");
    EXPECT_EQ(SoundManager::GroupName("QM_ingame_sfx_click"), "QM_ingame_sfx_click");
    auto first = SoundManager::PlayCappedSFX("QM_ingame_obj_jelly");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->cappedId(), "jelly");
    EXPECT_FALSE(SoundManager::PlayCappedSFX("QM_ingame_obj_jelly")) << "default cap of one";
    EXPECT_EQ(SoundManager::Calls().back().cappedId, "jelly");
    SoundManager::SetCap("clicks", 2);
    EXPECT_TRUE(SoundManager::PlayCappedSFX("QM_ingame_sfx_click", "clicks"));
    EXPECT_TRUE(SoundManager::PlayCappedSFX("QM_ingame_sfx_click", "clicks"));
    EXPECT_FALSE(SoundManager::PlayCappedSFX("QM_ingame_sfx_click", "clicks"));
    EXPECT_TRUE(SoundManager::PlaySFX("QM_ingame_obj_jelly")) << "plain effects have no cap";
    // Registered clips without a file run for 1 s, so 1.5 s ends all of them and frees the single
    // place in "jelly".
    SoundManager::Update(1.5f);  // the capped ones have run out
    EXPECT_TRUE(SoundManager::PlayCappedSFX("QM_ingame_obj_jelly"));
}

TEST_F(SoundManagerTest, MusicSetsVolumeAndSwitch) {
    SoundManager::PlayMusic("Lobby", 1.0f);
    EXPECT_EQ(SoundManager::CurrentMusic(), "Lobby");
    SoundManager::SetMusicVolume(0);
    EXPECT_EQ(SoundManager::MusicVolume(), 0);
    SoundManager::SetMusicVolume(3);
    EXPECT_EQ(SoundManager::MusicVolume(), 1) << "clamped";
    SoundManager::SetMusicOn(false);
    EXPECT_FALSE(SoundManager::MusicOn());
    SoundManager::StopMusic();
    EXPECT_EQ(SoundManager::CurrentMusic(), "");
    const auto& calls = SoundManager::Calls();
    // Only the start and the stop of the music are recorded. Changing the volume or the switch in
    // between adds no entry.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, SoundCall::Kind::Music);
    EXPECT_EQ(calls[0].name, "Lobby");
    EXPECT_EQ(calls[1].kind, SoundCall::Kind::StopMusic);
}

TEST_F(SoundManagerTest, ClipFilesUnderTheDataFolderReachTheOutput) {
    platform_test::TempFolder data;
    std::filesystem::create_directories(data / "Sound");
    // The content is a mere stub: the clip is found by its file name, and RecordingOutput gives a
    // length without opening anything.
    std::ofstream(data / "Sound/UI_Quit.wav") << "RIFF";
    std::ofstream(data / "Sound/Lobby.ogg") << "OggS";
    engine::Resources::SetDataFolder(data.path());
    auto out = std::make_shared<RecordingOutput>();
    SoundManager::SetOutput(out);

    auto h = SoundManager::PlaySFXPitched("UI_Quit", 2.0f);  // known through its file
    ASSERT_TRUE(h);
    ASSERT_FALSE(out->log.empty());
    EXPECT_EQ(out->log.back(), "effect " + (data / "Sound/UI_Quit.wav") + " 200");
    // Double pitch halves the 2 s to 1 s: the effect still plays at 0.9 s and is over at 1.1 s.
    SoundManager::Update(0.9f);  // 2 s at double pitch
    EXPECT_TRUE(h->isPlaying());
    SoundManager::Update(0.2f);
    EXPECT_FALSE(h->isPlaying());

    auto loop = SoundManager::PlaySFXLoop("UI_Quit");
    loop->Stop();
    // The pitched effect above took channel 1, so the loop holds channel 2, and Stop passes that
    // number to the output.
    EXPECT_EQ(out->log.back(), "stop 2");

    // Music that is switched off still starts, but at volume 0, and the wanted 0.8 is kept.
    // Switching it on then sends only that volume and does not start the set again.
    SoundManager::SetMusicOn(false);
    SoundManager::PlayMusic("Lobby", 0.8f);
    EXPECT_EQ(out->log.back(), "music " + (data / "Sound/Lobby.ogg") + " 0");
    SoundManager::SetMusicOn(true);
    EXPECT_EQ(out->log.back(), "volume 80");
    SoundManager::PlayMusic("NoFileSet");
    EXPECT_EQ(out->log.back(), "stop music") << "a set without a file is silence";
}

// A clip's file is looked up in the data folder of the moment: going to another folder and
// back finds each folder's own file, or none.
TEST_F(SoundManagerTest, AClipIsFoundInTheDataFolderOfTheMoment) {
    platform_test::TempFolder first, second, none;
    std::filesystem::create_directories(first / "Sound");
    std::filesystem::create_directories(second / "Sound");
    std::ofstream(first / "Sound/UI_Quit.wav") << "RIFF";
    std::ofstream(second / "Sound/UI_Quit.ogg") << "OggS";
    auto out = std::make_shared<RecordingOutput>();
    SoundManager::SetOutput(out);
    // Goes back to the first and second folder after one that has no file. A path, or a miss,
    // remembered by clip name alone would give a wrong answer on one of these visits.
    const struct {
        const platform_test::TempFolder* folder;
        std::string file;  // "" none
    } steps[] = {{&first, first / "Sound/UI_Quit.wav"}, {&second, second / "Sound/UI_Quit.ogg"},
                 {&none, ""}, {&first, first / "Sound/UI_Quit.wav"}, {&second, second / "Sound/UI_Quit.ogg"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.folder->path());
        engine::Resources::SetDataFolder(step.folder->path());
        EXPECT_EQ(SoundManager::IsKnownClip("UI_Quit"), !step.file.empty());
        out->log.clear();
        auto h = SoundManager::PlaySFX("UI_Quit");
        if (step.file.empty()) {
            EXPECT_FALSE(h);
            continue;
        }
        ASSERT_TRUE(h);
        ASSERT_FALSE(out->log.empty());
        EXPECT_EQ(out->log.back(), "effect " + step.file + " 100");
        h->Stop();
    }
}

TEST_F(SoundManagerTest, FramesAdvanceSoundsAndAnEngineResetStopsThem) {
    int ended = 0;
    auto h = SoundManager::PlaySFX("QM_ingame_sfx_click", false, 0.5f, [&] { ++ended; });
    // The 0.5 s delay and the 1 s clip end together at 1.5 s: after 1.0 s the sound is still
    // playing, after 1.6 s it is over.
    engine::Engine::RunFor(1.0, 50);
    EXPECT_TRUE(h->isPlaying());
    engine::Engine::RunFor(0.6, 50);
    EXPECT_FALSE(h->isPlaying());
    EXPECT_EQ(ended, 1);
    auto loop = SoundManager::PlaySFXLoop("QM_ingame_sfx_click");
    // The handle held by the test outlives the reset and can still be asked; it must then say that
    // it has stopped.
    engine::Engine::Reset();
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_TRUE(SoundManager::Calls().empty());
    EXPECT_TRUE(SoundManager::IsKnownClip("QM_ingame_sfx_click")) << "registrations stay";
}

namespace {

// Reads ahead what it is asked to, besides recording.
class PreloadingOutput : public RecordingOutput {
public:
    void Preload(const std::string& file) override { preloaded.push_back(file); }
    std::vector<std::string> preloaded;
};

}  // namespace

// The designer's file in data/Sound/ wins over the rendered one; the rendered one plays where
// the data folder has none; a name in neither is unknown.
TEST_F(SoundManagerTest, ADesignersFileWinsOverTheRenderedOne) {
    platform_test::TempFolder data, rendered;
    std::filesystem::create_directories(data / "Sound");
    std::ofstream(data / "settings.json") << "{}";
    std::ofstream(data / "Sound/UI_Quit.ogg") << "OggS";
    std::ofstream(rendered / "UI_Quit.wav") << "RIFF";
    std::ofstream(rendered / "GetGold.wav") << "RIFF";
    std::ofstream(rendered / "Lobby.ogg") << "OggS";
    engine::Resources::SetDataFolder(data.path());
    SoundManager::SetRenderedFolder(rendered.path());
    // The folder counts before the file type: the .ogg in the data folder wins although the
    // rendered folder has a .wav of the same name.
    EXPECT_EQ(SoundManager::ClipFile("UI_Quit"), data / "Sound/UI_Quit.ogg");
    EXPECT_EQ(SoundManager::ClipFile("GetGold"), rendered / "GetGold.wav");
    EXPECT_EQ(SoundManager::ClipFile("Lobby"), rendered / "Lobby.ogg");
    EXPECT_EQ(SoundManager::ClipFile("Wheel"), "");
    EXPECT_EQ(SoundManager::ClipFile("../GetGold"), "") << "a name never leaves its folder";
    EXPECT_TRUE(SoundManager::IsKnownClip("GetGold"));
    EXPECT_FALSE(SoundManager::IsKnownClip("Wheel"));

    // Effects are read ahead once the output is there: both folders' WAV files, not music.
    auto out = std::make_shared<PreloadingOutput>();
    SoundManager::SetOutput(out);
    // The rendered UI_Quit.wav is not read, because the designer's file stands for that name, and
    // the rendered Lobby.ogg is left out. The comparison also fixes the order of the two files.
    EXPECT_EQ(out->preloaded, (std::vector<std::string>{rendered / "GetGold.wav", data / "Sound/UI_Quit.ogg"}));
    SoundManager::SetOutput(nullptr);
}

// A name without a file is one warning naming it, however often it is asked for; effects
// switched off ask for nothing.
TEST_F(SoundManagerTest, AMissingClipIsOneWarningPerName) {
    platform_test::ErrorLog warnings(engine::LogLevel::Warning);
    // The loop makes 100 refused plays of two names, which give two warnings. The music set asked
    // for twice gives the third, and the name asked for with effects off gives none.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(SoundManager::PlaySFX("QM_no_such_clip"), nullptr);
        EXPECT_EQ(SoundManager::PlayCappedSFX("QM_no_such_capped"), nullptr);
    }
    SoundManager::PlayMusic("NoSuchSet");
    SoundManager::StopMusic();
    SoundManager::PlayMusic("NoSuchSet");
    SoundManager::SetEffectsOn(false);
    SoundManager::PlaySFX("QM_other_missing");
    const std::vector<std::string> lines = warnings.Lines();
    // A wrong count must end the test here, since the checks below index the first three lines.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"QM_no_such_clip\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"QM_no_such_capped\""), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("music set \"NoSuchSet\""), std::string::npos) << lines[2];
    EXPECT_FALSE(warnings.Contains("QM_other_missing"));
    EXPECT_FALSE(warnings.Contains("QM_ingame_sfx_shuffle")) << "a registered clip is known";
}

// Starting a set without a volume keeps the volume the player's switch set: music switched
// off stays silent when a scene starts its set.
TEST_F(SoundManagerTest, AStartedSetKeepsTheSwitchedOffVolume) {
    auto out = std::make_shared<RecordingOutput>();
    platform_test::TempFolder rendered;
    std::ofstream(rendered / "Lobby.ogg") << "OggS";
    std::ofstream(rendered / "BGM.ogg") << "OggS";
    SoundManager::SetRenderedFolder(rendered.path());
    SoundManager::SetOutput(out);
    SoundManager::SetMusicVolume(0);
    SoundManager::PlayMusic("Lobby");
    EXPECT_EQ(out->log.back(), "music " + (rendered / "Lobby.ogg") + " 0");
    EXPECT_EQ(SoundManager::MusicVolume(), 0);
    SoundManager::SetMusicVolume(1);
    EXPECT_EQ(out->log.back(), "volume 100") << "switched on again: at once, same set";
    // The new set starts at the volume set last, so the volume belongs to the manager and not to
    // the set that was playing when it changed.
    SoundManager::PlayMusic("BGM");
    EXPECT_EQ(out->log.back(), "music " + (rendered / "BGM.ogg") + " 100");
    SoundManager::SetOutput(nullptr);
}
