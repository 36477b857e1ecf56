/*
 * Checks how effect indices map to clip names and how plays reach the SoundManager: plain,
 * pitched, capped and delayed, with null as the answer when nothing can play. The fixture resets
 * the SoundManager around each test and registers the table's clips, so a test that needs silence
 * or a capped group has to change that setup first. Most tests inspect the returned handle, while
 * the delayed play is followed by running engine frames and counting what is playing.
 */
#include "core/SoundSFX.h"

#include "engine/GameObject.h"
#include "tests/core/StoreFixture.h"

using engine::SoundManager;

namespace {

class SoundSFXTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        SoundManager::Reset();
        // Registering by name lets plays succeed without depending on sound files. Indices may
        // share a clip, so the same name can be registered more than once here.
        for (const auto& [index, clip] : SoundSFX::dicString) SoundManager::RegisterClip(clip);
        SoundManager::RegisterClip("QM_Lobby_wheel_loop");
    }
    void TearDown() override {
        SoundManager::Reset();
        StoreTest::TearDown();
    }
};

// The 91 clips of the table, and the two the play session plays besides: the brought-in
// special's chime and the end of a hard level's festival.
TEST_F(SoundSFXTest, TableHasTheNinetyThreeClips) {
    EXPECT_EQ(SFXIndexCount, 189);
    EXPECT_EQ(SoundSFX::dicString.size(), 93u);
    int withClip = 0;
    // Walking the whole index range cross-checks the table's size: an entry keyed outside 0 to 188
    // would count in size() but not here.
    for (int i = 0; i < SFXIndexCount; ++i) withClip += SoundSFX::ClipName(static_cast<SFXIndex>(i)) ? 1 : 0;
    EXPECT_EQ(withClip, 93);
    // 189 is one past the last index, so the lookup must answer null rather than fail.
    EXPECT_EQ(SoundSFX::ClipName(static_cast<SFXIndex>(189)), nullptr);
}

TEST_F(SoundSFXTest, IndicesAndTheirClips) {
    struct Case {
        SFXIndex index;
        const char* clip;  // null: none
    };
    const Case cases[] = {
        {SFXIndex::Combo_1, "QM_ingame_sfx_combo_01"},
        {SFXIndex::Shuffle, "QM_ingame_sfx_shuffle"},
        {SFXIndex::TextDepth, nullptr},
        {SFXIndex::BlockMismatch, "QM_ingame_sfx_block_missmatch"},
        {SFXIndex::ChocolateJailRemove, "QM_ingame_obj_chocolet"},
        {SFXIndex::GameItemButtonClickCrane, nullptr},
        {SFXIndex::MakeDailyRewardBuffItem, "QM_ingame_item_dailybuff"},
        {SFXIndex::HardLevelEnd, "QM_ingame_bgm_hard_end"},
        {SFXIndex::DailyBonusGet, "QM_Lobby_sfx_dailybonus_get"},
        {SFXIndex::DailyBonusOpen, nullptr},
        {SFXIndex::Scroll, nullptr},
        {SFXIndex::CookieGet, nullptr},
        {SFXIndex::Quit, "UI_Quit"},
        {SFXIndex::word_YouWin, "word_youwin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.index));
        const std::string* clip = SoundSFX::ClipName(c.index);
        if (c.clip) {
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(*clip, c.clip);
        } else {
            EXPECT_EQ(clip, nullptr);
        }
    }
    // The loop relies on the goal starts being consecutive in the enum; an index inserted between
    // them would be checked against the shared clip too.
    for (int i = static_cast<int>(SFXIndex::GameStartGoalTargetNormal);
         i <= static_cast<int>(SFXIndex::GameStartGoalTargetDigging); ++i) {
        EXPECT_EQ(*SoundSFX::ClipName(static_cast<SFXIndex>(i)), "QM_ingame_bgm_mode_FE") << i;
    }
}

TEST_F(SoundSFXTest, PlayHandsTheClipToTheSoundManager) {
    auto handle = SoundSFX::Play(SFXIndex::Shuffle, true, 0.5f);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->clip(), "QM_ingame_sfx_shuffle");
    EXPECT_TRUE(handle->loop());
    EXPECT_FLOAT_EQ(handle->delay(), 0.5f);
    EXPECT_EQ(SoundSFX::Play(SFXIndex::TextDepth), nullptr);
    // Still one call, from the Shuffle play: an index without a clip never reaches the
    // SoundManager. This must be checked before the plays below add more.
    ASSERT_EQ(SoundManager::Calls().size(), 1u);
    EXPECT_NE(SoundSFX::Play("QM_Lobby_wheel_loop"), nullptr);
    auto pitched = SoundSFX::PlayPitch(SFXIndex::BlockSwap, false, 0, 1.5f);
    ASSERT_NE(pitched, nullptr);
    EXPECT_FLOAT_EQ(pitched->pitch(), 1.5f);
}

TEST_F(SoundSFXTest, EndCallbackRunsWhenTheEffectEnds) {
    int ended = 0;
    auto handle = SoundSFX::Play(SFXIndex::ButtonClick, false, 0, [&] { ++ended; });
    ASSERT_NE(handle, nullptr);
    // One step of two seconds carries the effect past its end, and the callback must run exactly
    // once.
    SoundManager::Update(2.0f);
    EXPECT_EQ(ended, 1);
}

TEST_F(SoundSFXTest, MissingClipOrEffectsOffIsSilentAndNull) {
    SoundManager::Reset();  // no clip registered and no file under data/Sound
    SoundManager::SetRenderedFolder("");  // nor a rendered one
    EXPECT_EQ(SoundSFX::Play(SFXIndex::Shuffle), nullptr);
    // With the clip known again, the null below can only come from effects being off.
    SoundManager::RegisterClip("QM_ingame_sfx_shuffle");
    SoundManager::SetEffectsOn(false);
    EXPECT_EQ(SoundSFX::Play(SFXIndex::Shuffle), nullptr);
}

TEST_F(SoundSFXTest, CappedEffectUsesTheGroupNameWithoutAnId) {
    // Registers the clip again, now with a group, which becomes the capped id when the caller
    // gives none.
    SoundManager::RegisterClip("QM_ingame_obj_jelly", "jelly");
    auto first = SoundSFX::PlayCap(SFXIndex::JellyMake);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->cappedId(), "jelly");
    // The cap of one holds a second play back until the first ends.
    EXPECT_EQ(SoundSFX::PlayCap(SFXIndex::JellyMake), nullptr);
    // An id of its own is counted apart from "jelly", so this plays while the first is still
    // running.
    auto named = SoundSFX::PlayCap(SFXIndex::JellyMake, "own");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->cappedId(), "own");
    EXPECT_EQ(SoundSFX::PlayCap(SFXIndex::TextDepth), nullptr);
}

class Host : public engine::Behaviour {};

TEST_F(SoundSFXTest, DelayedCappedPlayWaitsOnItsHost) {
    auto* go = engine::GameObject::Create("host");
    auto* host = go->AddComponent<Host>();
    SoundSFX::PlayCapDelay(host, 0.1f, SFXIndex::Collect, "");
    Frame();
    EXPECT_EQ(SoundManager::PlayingCount(), 0);
    // A frame is 0.02 s, so the first frame leaves the 0.1 s delay pending, and six frames (0.12
    // s) pass it.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(SoundManager::PlayingCount(), 1);

    // A host that goes away first takes the play with it.
    SoundManager::StopAllSFX();
    SoundSFX::PlayCapDelay(host, 0.1f, SFXIndex::Collect, "");
    // Deactivating the host is enough to cancel the play; ten frames (0.2 s) run well beyond the
    // delay to show it never starts.
    go->SetActive(false);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(SoundManager::PlayingCount(), 0);
}

}  // namespace
