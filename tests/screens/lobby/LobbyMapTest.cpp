// The level map: block arithmetic, the segments and their balls, the scroll on a show, the
// level start from a ball and the refresh after a won level.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "board/level/MapData.h"
#include "core/ServerDataTable.h"
#include "engine/Instantiate.h"
#include "engine/PoolManager.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "redpacket/LevelRedData.h"
#include "tests/screens/lobby/LobbyFixture.h"
#include "ui/ViewContoller.h"
#include "screens/lobby/LevelStart.h"

namespace {

// One level with every value the map derives from it. Levels come in segments of six and blocks of
// thirty, the last block being cut off at the last level. Level 40 lies in the block 31 to 60, so
// blockEnd is 60, rows is 60 / 6 = 10, count is one more, 11, curRow is 7 and place is 4.
struct BlockCase {
    int cur, blockEnd, rows, count, curRow, place;
    int lockSegment;  // -1: no segment of the list shows the lock
};

class LobbyBlockTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(LobbyBlockTest, BlockRowsCountCurrentSegmentAndLock) {
    const BlockCase c = GetParam();
    const int max = ServerDataTable::MAX_LEVEL;
    EXPECT_EQ(lobbymap::BlockEnd(c.cur, max), c.blockEnd);
    EXPECT_EQ(lobbymap::Rows(c.cur, max), c.rows);
    EXPECT_EQ(lobbymap::Count(c.cur, max), c.count);
    EXPECT_EQ(lobbymap::CurRow(c.cur), c.curRow);
    EXPECT_EQ(lobbymap::PlaceInSegment(c.cur), c.place);
    // The lock's first level is searched among the first levels of the segments because near the
    // top of the map no segment begins there. At level 31 the match is segment 10, which begins at
    // 6 * 10 + 1 = 61; from 691 on nothing matches and -1 remains.
    int lockSegment = -1;
    for (int k = 0; k < c.count; ++k)
        if (lobbymap::SegmentBegin(k) == lobbymap::LockBegin(c.cur)) lockSegment = k;
    EXPECT_EQ(lockSegment, c.lockSegment);
}

// The cases sit on both sides of the block edge at 30 and in the short last block. 700 / 6 is not
// whole, so rows rounds up to 117, and the last row holds just 697 to 700, which puts level 700 at
// place 4.
INSTANTIATE_TEST_SUITE_P(Levels, LobbyBlockTest,
                         ::testing::Values(BlockCase{1, 30, 5, 6, 1, 1, 5}, BlockCase{30, 30, 5, 6, 5, 6, 5},
                                           BlockCase{31, 60, 10, 11, 6, 1, 10}, BlockCase{40, 60, 10, 11, 7, 4, 10},
                                           BlockCase{691, 700, 117, 118, 116, 1, -1},
                                           BlockCase{695, 700, 117, 118, 116, 5, -1},
                                           BlockCase{700, 700, 117, 118, 117, 4, -1}));

// An empty position means that the show leaves the list where it is. The ratio is width over
// height, so 768 by 1024 gives 0.75.
struct ScrollCase {
    int cur;
    float ratio;
    std::optional<int> position;
    float factor;
};

class LobbyShowScrollTest : public ::testing::TestWithParam<ScrollCase> {};

// The target depends on where the level sits in its segment. Level 40 on the wide screen takes its
// segment's own position, 10 + 1 - 7 = 4, and on the narrow one needs no scroll. Level 1 on the
// narrow screen goes one further, 5 + 1 = 6, while level 30, last in its segment, goes one less on
// the wide screen, 1 - 1 = 0, with the larger factor.
TEST_P(LobbyShowScrollTest, TargetByPlaceInSegmentAndScreenRatio) {
    const ScrollCase c = GetParam();
    auto req = lobbymap::ShowScroll(c.cur, ServerDataTable::MAX_LEVEL, c.ratio);
    // Presence is compared first, so past the return below both optionals hold a value and may be
    // dereferenced.
    ASSERT_EQ(req.has_value(), c.position.has_value());
    if (!req) return;
    EXPECT_EQ(req->position, *c.position);
    EXPECT_FLOAT_EQ(req->factor, c.factor);
}

// rows + 1 - curRow is the current segment's position from the top.
INSTANTIATE_TEST_SUITE_P(
    Places, LobbyShowScrollTest,
    ::testing::Values(ScrollCase{1, 0.75f, std::nullopt, 0}, ScrollCase{1, 0.5625f, 6, 0.7f},  // outside the list
                      ScrollCase{2, 0.5625f, 6, 0.7f}, ScrollCase{9, 0.5625f, std::nullopt, 0},
                      ScrollCase{9, 0.75f, std::nullopt, 0}, ScrollCase{40, 0.75f, 4, 0.7f},
                      ScrollCase{40, 0.5625f, std::nullopt, 0}, ScrollCase{695, 0.45f, 2, 0.7f},
                      ScrollCase{695, 0.8f, 2, 0.7f}, ScrollCase{30, 0.75f, 0, 3.0f}, ScrollCase{30, 0.5f, 1, 0.7f}));

// ---- one segment, from its template ----

struct SegmentCase {
    // The height follows the balls shown: six give 1136 and four give 820, which is 158 a ball. A
    // segment past the last level shows none and collapses to 0, and the lock adds nothing to a
    // full segment.
    int cur, segment, shown, height;
    bool locked;
};

class LevelCellViewTest : public UiTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(LevelCellViewTest, ShowsOnlyLevelsUpToTheLastSizedByItsBallsAndTheLock) {
    const SegmentCase c = GetParam();
    PlayerDataManager* player = PlayerDataManager::Instance();
    // The level has to be set after this frame, or the loading profile would replace it.
    Frame();  // the profile loads as it starts
    player->CurrentLevelNo = c.cur;
    engine::GameObject* canvas = engine::GameObject::Create("SegmentCanvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/LevelCellView"), canvas->transform());
    ASSERT_NE(go, nullptr) << Errors();
    auto* view = go->GetComponent<LevelCellView>();
    view->PrivateDataCallBack(c.segment);
    EXPECT_EQ(view->_beginIndex, 6 * c.segment + 1);
    int shown = 0;
    // Hidden balls are skipped, and the running count doubles as the offset from the first level,
    // so a gap or a wrong order among the visible balls fails as well as a wrong number.
    for (auto& ball : view->buttonList) {
        if (!ball->gameObject()->activeSelf()) continue;
        EXPECT_LE(ball->level, ServerDataTable::MAX_LEVEL);
        EXPECT_EQ(ball->level, view->_beginIndex + shown);
        ++shown;
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_FLOAT_EQ(go->rectTransform()->rect().height, static_cast<float>(c.height));
    EXPECT_EQ(view->locked->activeSelf(), c.locked);
}

// Segment 5 holds levels 31 to 36. It carries the lock while the player is at 30 and loses it at
// 31, when the lock moves to segment 10. Segment 117 would begin at 703, above the last level, and
// stays empty.
INSTANTIATE_TEST_SUITE_P(Segments, LevelCellViewTest,
                         ::testing::Values(SegmentCase{1, 5, 6, 1136, true}, SegmentCase{1, 4, 6, 1136, false},
                                           SegmentCase{30, 5, 6, 1136, true}, SegmentCase{31, 5, 6, 1136, false},
                                           SegmentCase{31, 10, 6, 1136, true}, SegmentCase{695, 116, 4, 820, false},
                                           SegmentCase{695, 117, 0, 0, false}, SegmentCase{700, 116, 4, 820, false}));

// ---- the live map ----

TEST_F(LobbyTest, SegmentStatesAroundTheCurrentLevel) {
    OpenLobby(40);
    EXPECT_EQ(list->totalCount, 11);
    // Levels 37 to 42 share cell 6, so one segment shows all three states: cleared balls with
    // stars and a still animator, the current ball animated without stars, and the ones above it
    // disabled.
    for (int L : {37, 38, 39}) {
        UILevelBallButtonEvent* b = Ball(L);
        ASSERT_NE(b, nullptr) << L;
        auto* view = list->GetCell(6)->GetComponent<LevelCellView>();
        EXPECT_EQ(b->GetComponent<engine::Image>()->sprite, view->SpriteLevelBallCleared) << L;
        EXPECT_FALSE(Active(b, "Disabled")) << L;
        ASSERT_TRUE(b->starNode->activeSelf()) << L;
        const int stars = PlayerDataManager::Instance()->GetStarNumByLevel(L);
        EXPECT_EQ(b->star1->activeSelf(), stars > 0);
        EXPECT_EQ(b->star2->activeSelf(), stars > 1);
        EXPECT_EQ(b->star3->activeSelf(), stars > 2);
        EXPECT_FALSE(b->animator->enabled());
    }
    UILevelBallButtonEvent* current = Ball(40);
    EXPECT_FALSE(Active(current, "Disabled"));
    EXPECT_FALSE(current->starNode->activeSelf());
    EXPECT_TRUE(current->animator->enabled());
    for (int L : {41, 42}) {
        EXPECT_TRUE(Active(Ball(L), "Disabled")) << L;
        EXPECT_FALSE(Ball(L)->starNode->activeSelf());
        EXPECT_FALSE(Ball(L)->animator->enabled());
    }
    EXPECT_TRUE(errors.empty()) << Errors();
}

// Both levels ask for position 6 in a list of six segments, whose positions end at 5. The list has
// to log the refusal and stay idle, not clamp the target.
TEST_F(LobbyTest, NarrowScreenAtLevelOneOrTwoRefusesTheScrollOutsideTheList) {
    for (int cur : {1, 2}) {
        // The log is emptied for each level, so that the first refusal cannot satisfy the second
        // check.
        lines.clear();
        OpenLobby(cur);
        EXPECT_TRUE(Logged("cannot scroll")) << cur;
        EXPECT_FALSE(list->isScrollingToCell());
        // The current segment stays where the refill put it: at the bottom edge.
        EXPECT_NEAR(list->content->anchoredPosition().y, 0.0f, 0.5f) << cur;
        // The scene and its lobby are removed before the next round, so OpenLobby builds a new
        // lobby for the other level.
        scenes->RemoveCurrentScene();
        engine::Object::Destroy(lobby->gameObject());
        Frame();
    }
}

TEST_F(LobbyTest, ABallStartsItsLevelOnlyWhenNotAboveTheCurrentLevel) {
    OpenLobby(10);
    // Both traces of a level start are cleared first; otherwise values left by an earlier start
    // could hide that the press on level 11 did something.
    MapData::main.reset();
    PlayerDataManager::Instance()->lastPlayedLevel = -1;
    // Level 11 lies above the current level: nothing happens.
    Click(Ball(11)->gameObject());
    EXPECT_EQ(MapData::main, nullptr);
    EXPECT_FALSE(scenes->IsLoadingScene);
    // A cleared level starts again.
    Click(Ball(8)->gameObject());
    ASSERT_NE(MapData::main, nullptr);
    EXPECT_EQ(MapData::main->gid, 8);
    EXPECT_EQ(PlayerDataManager::Instance()->lastPlayedLevel, 8);
    EXPECT_TRUE(scenes->IsLoadingScene);
    EXPECT_TRUE(engine::Engine::RunUntil([this] { return scenes->CurrentSceneType == SceneType::Game; }, 5.0)) << Errors();
}

TEST_F(LobbyTest, PlayStartsTheCurrentLevel) {
    OpenLobby(10);
    engine::Transform* play = lobby->transform()->Find("LobbyCanvas/LobbyManager/panelMenu/ButtonPlay");
    ASSERT_NE(play, nullptr);
    Click(play->gameObject());
    ASSERT_NE(MapData::main, nullptr);
    EXPECT_EQ(MapData::main->gid, 10);
    EXPECT_EQ(PlayerDataManager::Instance()->lastPlayedLevel, 10);
    // The default of -1 tells a stored 0 from a key that was never written: the start itself must
    // set the entry for level 10 to 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("outmove10", -1), 0);
    EXPECT_TRUE(scenes->IsLoadingScene);
}

// The view layer is put in place by hand because the packet's view is created through it; the log
// line of that creation is what the cases look for.
TEST_F(LobbyTest, RedPacketOpensOnlyAtStatusCompleted) {
    OpenLobby(10);
    engine::GameObject* layerObject = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/[Canvas]ShopCity"));
    ASSERT_NE(layerObject, nullptr);
    ViewContoller::_instance = layerObject->GetComponent<ViewContoller>();
    struct Case {
        std::optional<int> status;
        bool opens;
    };
    // In the first case the list does hold a packet at status 1, but on level 9, so ball 8 must
    // not react to a neighbour's packet.
    for (Case c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}, Case{2, false}}) {
        // Each list replaces the packets on the balls; none at all for the first case.
        engine::Json prizeList = engine::Json::array();
        if (c.status) prizeList.push_back({{"type", 1}, {"prizeId", 77}, {"level", 8}, {"prize", 300}, {"status", *c.status}});
        else prizeList.push_back({{"type", 1}, {"prizeId", 78}, {"level", 9}, {"prize", 300}, {"status", 1}});
        LevelRedData::UpdateLevelRedData(prizeList);
        lines.clear();
        Ball(8)->OnPressRedpacket();
        EXPECT_EQ(Logged("CreateView 18"), c.opens) << (c.status ? *c.status : -1);
    }
    // The static pointer is cleared so that later tests do not find this test's layer.
    ViewContoller::_instance = nullptr;
    errors.clear();
}

// Each refusal differs from the opening case in one value: level 9 is one below the limit, and
// zero days ago is the same day.
TEST_F(LobbyTest, DailySpinOpensAboveLevelNineOnAnotherDayOnly) {
    struct Case {
        int cur, daysAgo;
        bool opens;
    };
    for (Case c : {Case{10, 1, true}, Case{9, 1, false}, Case{10, 0, false}}) {
        lines.clear();
        OpenLobby(c.cur);
        // The show has run: reload the date and show again as a return from a level does.
        SetDailyBonusDaysAgo(c.daysAgo);
        lobby->StartCoroutine(lobby->OnSceneShow());
        Frames(3);
        EXPECT_EQ(popups->IsOpendPopupObject(PopupType::PopupEventDailySpinReward), c.opens) << c.cur << " " << c.daysAgo;
        popups->CloseAllPopup(false);
        errors.clear();
        scenes->RemoveCurrentScene();
        engine::Object::Destroy(lobby->gameObject());
        Frame();
    }
}

class LobbyWideTest : public LobbyTest {
protected:
    // The size is set before the base SetUp runs. Its ratio of 0.75 matters: at level 40 it yields
    // a scroll to position 4, where 0.5625 would yield none.
    void SetUp() override {
        screenWidth = 768;
        screenHeight = 1024;
        LobbyTest::SetUp();
    }
};

TEST_F(LobbyWideTest, ShowScrollsInBoundedStepsAndWaitsWhileDragged) {
    lobbygallery::SetProgress(40);
    scenes->CurrentSceneType = SceneType::FirstLoad;
    scenes->LoadScene(SceneType::Lobby, SceneChangeEffect::None);
    // The scene is loaded by hand here so that the predicate can sample the content's height while
    // loading is still going on; the scroll may begin before the load ends.
    std::vector<float> ys;
    map = nullptr;
    ASSERT_TRUE(engine::Engine::RunUntil(
        [&] {
            if (LobbyManager* m = LobbyManager::instance.Get(); m && m->levelList && m->levelList->content)
                ys.push_back(m->levelList->content->anchoredPosition().y);
            return !scenes->IsLoadingScene;
        },
        5.0));
    list = LobbyManager::instance->levelList.Get();
    // Either sign will do, because the scroll may already be finished when loading ends.
    ASSERT_TRUE(list->isScrollingToCell() || std::fabs(ys.back() - ys.front()) > 1.0f);
    // Held by a drag, the scroll waits.
    engine::PointerEventData e;
    e.button = engine::InputButton::Left;
    list->OnBeginDrag(e);
    const float held = list->content->anchoredPosition().y;
    Frames(5);
    EXPECT_FLOAT_EQ(list->content->anchoredPosition().y, held);
    list->OnEndDrag(e);
    // The limit of 200 frames turns a scroll that never ends into a failed check below instead of
    // a hanging test.
    for (int i = 0; i < 200 && list->isScrollingToCell(); ++i) {
        ys.push_back(list->content->anchoredPosition().y);
        Frame();
    }
    ys.push_back(list->content->anchoredPosition().y);
    EXPECT_FALSE(list->isScrollingToCell());
    // Two neighbouring samples may differ by at most 2000 / 50 = 40 units, with 0.01 for rounding,
    // so a jump straight to the target fails.
    for (size_t i = 1; i < ys.size(); ++i) EXPECT_LE(std::fabs(ys[i] - ys[i - 1]), 2000.0f / 50.0f + 0.01f) << i;
    // Segment 6 (levels 37 to 42) was scrolled into view: the content moved down the list.
    EXPECT_NE(list->GetCell(6), nullptr);
    EXPECT_GT(std::fabs(ys.back() - ys.front()), 1.0f);
    EXPECT_TRUE(errors.empty()) << Errors();
}

// Level 41 shares the segment 37 to 42 with level 40, so the second show has to refresh balls that
// were already on display. The block still ends at 60, which keeps eleven segments, 0 to 10.
TEST_F(LobbyTest, AfterWinningLevelFortyTheShownLobbyHasFortyOneCurrentAndEverySegment) {
    OpenLobby(40);
    PlayerDataManager::Instance()->UpdateLevelScore(40, 5000, 3);
    ASSERT_EQ(PlayerDataManager::Instance()->CurrentLevelNo, 41);
    // Back from the level: the lobby is hidden (its pool is kept) and shown again.
    lobby->OnSceneHideEnd();
    lobby->StartCoroutine(lobby->OnSceneShow());
    Frames(3);
    EXPECT_FALSE(Active(Ball(40), "Disabled"));
    EXPECT_TRUE(Ball(40)->starNode->activeSelf());
    EXPECT_TRUE(Ball(40)->star3->activeSelf());
    EXPECT_TRUE(Ball(41)->animator->enabled());
    EXPECT_FALSE(Active(Ball(41), "Disabled"));
    // The whole map, top to bottom and back, every segment drawn from the pool.
    for (int k : {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}) {
        ASSERT_TRUE(list->ScrollToCell(k, 100000.0f, 1.0f));
        engine::Engine::RunUntil([&] { return !list->isScrollingToCell(); }, 3.0);
        engine::GameObject* cell = list->GetCell(k);
        ASSERT_NE(cell, nullptr) << k;
        EXPECT_TRUE(engine::PoolManager::IsSpawned(cell)) << k;
        EXPECT_EQ(cell->GetComponent<LevelCellView>()->_beginIndex, 6 * k + 1);
    }
    EXPECT_TRUE(errors.empty()) << Errors();
}

}  // namespace
