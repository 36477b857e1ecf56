// The quiz panels over the points centre, drawn on the view layer at 720x1280 and driven by
// pointer: the entry in both modes, the submit's checks, the start number, the own guesses
// and bars, the result panel, the winners' pictures and the digit roller.
#include <gtest/gtest.h>

#include "activities/ScoreCenterManager.h"
#include "core/AsyncImageDownload.h"
#include "core/LocalizeUtil.h"
#include "core/ReplyMap.h"
#include "engine/Instantiate.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "gallery/PopupGallery.h"
#include "screens/views/DrawMainManager.h"
#include "screens/views/QuizActivityManager.h"
#include "screens/views/QuizHistoryManager.h"
#include "screens/views/ScrollDragManager.h"
#include "tests/activities/QuizServerFixture.h"

namespace {

using nlohmann::json;

// Feeds the quiz views canned replies and reads back what they show. Tests log in first, then
// OpenQuiz answers the period request, turns the Chinese mode on, builds the points centre and
// opens the panel. From there a test pushes another period into QuizData, answers a further
// request, or presses and drags. Views are found through static instances and paths inside the
// centre, so the centre has to be built before a panel is looked up. Replies arrive during Settle;
// what a test reads before that call is the waiting state.
json QuizViewPeriod(std::initializer_list<int> own, int limit, int all, json bars) {
    return {{"result", "success"}, {"requestSettlePreGuess", false}, {"activityId", 77},
            {"beginTime", "2026-12-28 10:00:00"}, {"endTime", "2026-12-28 11:05:00"}, {"activityStatus", 1},
            {"prize", 52000}, {"countLimit", limit}, {"allPlayersGuessCount", all}, {"numberDistriCountList", bars},
            {"numberList", json(std::vector<int>(own))}, {"cumulAllPlayersRotateCount", 300}};
}

// Works with the hooks of InstallQuizHooks and does not call RecordHooks, so quiz events go to the
// panels and the base's counters stay at 0.
class QuizViewsTest : public QuizServerTest {
protected:
    void SetUp() override {
        QuizServerTest::SetUp();
        // Set before any UI is built, because the pointer tests press at points computed from
        // where objects lie on this screen.
        engine::Device::SetScreenSize(720, 1280);
        // A failed ASSERT here or below makes gtest skip the test body but still run TearDown, so
        // the tests can use layer without checking it.
        ASSERT_TRUE(popupgallery::EnsureUiLayer());
        engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/[Canvas]ShopCity"));
        ASSERT_NE(go, nullptr);
        layer = go->GetComponent<ViewContoller>();
        // Set by hand before any panel is built, so that code looking the layer up through
        // _instance finds this canvas.
        ViewContoller::_instance = layer;
        InstallQuizHooks();
    }
    void TearDown() override {
        // The size is held statically by Device and would otherwise stay at 720x1280 for the tests
        // that follow.
        engine::Device::SetScreenSize(640, 1136);
        QuizServerTest::TearDown();
    }
    // The points centre of a logged-in client, its main panel shown.
    ScoreCenterManager* Centre() {
        engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/ScoreCenterManager"), layer->bottomContainer.Get(), false);
        // Instance is read after this Settle. The second one lets the requests made by
        // OpenMainView come back before the caller looks at the panel.
        Settle();
        ScoreCenterManager* centre = ScoreCenterManager::Instance.Get();
        if (centre) centre->OpenMainView();
        Settle();
        return centre;
    }
    // Finds the quiz panel by its path and does not open it. A missing centre or path gives null,
    // which callers assert on.
    static QuizActivityManager* Panel() {
        ScoreCenterManager* centre = ScoreCenterManager::Instance.Get();
        engine::Transform* t = centre ? centre->transform()->Find("QuizPanels/QuizActivity") : nullptr;
        return t ? t->gameObject()->GetComponent<QuizActivityManager>() : nullptr;
    }
    // The centre with a period of the given own guesses and the quiz panel open.
    QuizActivityManager* OpenQuiz(const json& period) {
        // The answer and the mode are in place before the centre is built, since the period is
        // fetched and the entry decided while Centre runs.
        Answer("getguessdata.php", period);
        RedPacketData::SetChineseRedPacket(true);
        Centre();
        QuizActivityManager* quiz = Panel();
        if (quiz) quiz->OpenPanel();
        engine::Engine::RunFor(0.5, 50.0);
        return quiz;
    }
    // A missing text yields a readable string, so the comparison fails with a message where a null
    // dereference would end the whole run.
    static std::string Shown(const engine::Ref<engine::Text>& t) { return t ? t->text : "no text"; }
    // Index 0 is the thousands digit: {0, 1, 2, 3} is read back by GetNumber as 123. The list may
    // not be longer than the row of rollers, as k is not checked.
    static void SetDigits(QuizActivityManager* quiz, std::initializer_list<int> digits) {
        size_t k = 0;
        for (int d : digits) quiz->_ScrollDragManager[k++]->SetNumber(d);
    }
    // The screen point to press for an object. The result of ScreenPoint is dereferenced
    // unchecked, so pass an object that is on screen.
    static engine::Vector2 Centre(engine::GameObject* go) { return *engine::UiDriver::ScreenPoint(go); }

    ViewContoller* layer = nullptr;
    engine::UiDriver driver;
};

// The period data stays the same throughout, and it runs from 10:00 to 11:05 with the clock at
// 10:30. The mode alone therefore decides whether the entry shows.
TEST_F(QuizViewsTest, TheQuizEntryShowsOnlyInTheChineseModeAndOpensThePanel) {
    LoggedIn();
    Answer("getguessdata.php", QuizViewPeriod({}, 5, 0, json::array()));
    ScoreCenterManager* centre = Centre();
    ASSERT_NE(centre, nullptr);
    DrawMainManager* main = DrawMainManager::Instance.Get();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->_ObjectQuiz->activeSelf()) << "overseas: hidden although the period runs";
    // The mode changes while the main panel is closed, and the entry is looked at again after
    // OpenMainView has run in the new mode.
    main->ClosePanel();
    RedPacketData::SetChineseRedPacket(true);
    centre->OpenMainView();
    Settle();
    ASSERT_TRUE(main->_ObjectQuiz->activeSelf());
    // A limit of 5 with no own guesses leaves 5 to show.
    EXPECT_EQ(Shown(main->_TextQuizeCount), LocalizeUtil::GetText("wheel_quize_14", "5"));
    engine::GameObject* play = main->_ObjectQuiz->transform()->Find("btnQuiz")->gameObject();
    ASSERT_TRUE(driver.Click(play));
    QuizActivityManager* quiz = Panel();
    ASSERT_NE(quiz, nullptr);
    EXPECT_TRUE(quiz->gameObject()->activeInHierarchy());
    EXPECT_EQ(Shown(quiz->_TextPeriod), LocalizeUtil::GetText("wheel_quize_2", "<color=#ffffff>77</color>"));
    // The end time 2026-12-28 11:05:00 is cut down to hours and minutes.
    EXPECT_EQ(Shown(quiz->_TextTime), LocalizeUtil::GetText("wheel_quize_3", "<color=#ffffff>11:05</color>"));
    ASSERT_TRUE(driver.Click(quiz->transform()->Find("Frame/btnClose")->gameObject()));
    EXPECT_FALSE(quiz->gameObject()->activeSelf());
}

// The rows prove the order of the checks. The unbound player also has 5 of 5 guesses used and no
// points, yet is asked for the binding. The bound one with 5000 points still meets the limit. With
// one guess left, 99 points are refused and 100 are enough, so a guess needs 100 points.
TEST_F(QuizViewsTest, TheSubmitAsksForTheBindingThenTheLimitThenThePoints) {
    struct Case {
        const char* name;
        bool bound;
        int own, points;
        WindowEnums window;
        const char* key;
        // Whether the host's close button shows with the window: it does for the two tips and not
        // for QuizSubmitWin.
        bool closeShown;
    };
    const Case cases[] = {
        {"unbound comes first", false, 5, 0, WindowEnums::QuizSubmitWin, "wheel_quize_21", false},
        {"no guess left, whatever the points", true, 5, 5000, WindowEnums::SimpleTip, "wheel_quize_19", true},
        {"99 points", true, 4, 99, WindowEnums::SimpleTip, "wheel_quize_18", true},
        {"100 points and one guess left", true, 4, 100, WindowEnums::QuizSubmitWin, "wheel_quize_12", false},
    };
    RedPacketData* client = LoggedIn();
    QuizActivityManager* quiz = OpenQuiz(QuizViewPeriod({}, 5, 0, json::array()));
    ASSERT_NE(quiz, nullptr);
    CommonWindowManager* host = CommonWindowManager::Instance.Get();
    ASSERT_NE(host, nullptr);
    for (const Case& c : cases) {
        if (c.bound) Bind();
        else Unbind();
        std::vector<int> own(static_cast<size_t>(c.own), 1);
        json period = QuizViewPeriod({}, 5, 0, json::array());
        // The number of guesses is known only at run time and an initializer_list cannot be built
        // from it, so the list is written over the empty one.
        period["numberList"] = own;
        // Goes straight into QuizData without a request. The detour through text is needed because
        // a ReplyMap is made by parsing.
        QuizData::UpdateQuizData(*ReplyMap::Parse(period.dump()));
        // Written on the client alone: the checks run before anything is sent, so the server's
        // score plays no part.
        client->score = c.points;
        SetDigits(quiz, {0, 1, 2, 3});
        quiz->SendButtonCallBack();
        // The enum's value is also the window's index in _WindowScripts.
        BaseWindow* shown = host->_WindowScripts[static_cast<size_t>(c.window)].Get();
        ASSERT_TRUE(shown && shown->gameObject()->activeInHierarchy()) << c.name;
        engine::Text* des = c.window == WindowEnums::SimpleTip ? SimpleTipWindow::Instance->_TextDes.Get()
                                                               : QuizSubmitWindow::Instance->_TextDes.Get();
        // Only the confirm text takes an argument. The digits 0, 1, 2, 3 appear in it as 123,
        // without the leading zero.
        const std::string expected =
            c.window == WindowEnums::QuizSubmitWin && std::string(c.key) == "wheel_quize_12" ? LocalizeUtil::GetText(c.key, "123")
                                                                                               : LocalizeUtil::GetText(c.key);
        EXPECT_EQ(des->text, expected) << c.name;
        EXPECT_EQ(host->_CloseBtn->activeSelf(), c.closeShown) << c.name;
        // Closed after each row, so that the window found in the next round was opened by that
        // round's own press.
        host->CloseWindow();
    }
    EXPECT_EQ(Count("submitnumber.php"), 0) << "a check only opens a window";
}

// Follows one guess from the rollers to the server and back. Between the first BtnCallCall and
// Settle the reply is still out, and neither a second confirm nor WindowCallBack may add a
// request. The balance falls from 1000 to 900, one guess at 100 points.
TEST_F(QuizViewsTest, TheConfirmSendsTheRolledNumberOnceAndTheButtonsWaitForTheReply) {
    RedPacketData* client = LoggedIn();
    Bind();
    SetPoints(client, 1000);
    // SetPoints ends by fetching period data, so QuizData holds the server's own period by now. It
    // is dropped before the panel opens on the canned one.
    QuizData::Clear();
    QuizActivityManager* quiz = OpenQuiz(QuizViewPeriod({}, 5, 0, json::array()));
    ASSERT_NE(quiz, nullptr);
    SetDigits(quiz, {0, 1, 2, 3});
    EXPECT_EQ(quiz->GetNumber(), 123);
    ASSERT_TRUE(driver.Click(quiz->_ButtonSubmit->gameObject()));
    QuizSubmitWindow* confirm = QuizSubmitWindow::Instance.Get();
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(confirm->gameObject()->activeInHierarchy());
    confirm->BtnCallCall();
    EXPECT_TRUE(client->QuizSubmitPending());
    EXPECT_FALSE(quiz->_ButtonSubmit->interactable) << "inert from the press to the reply";
    EXPECT_FALSE(confirm->_ButtonSub->interactable);
    confirm->BtnCallCall();
    quiz->WindowCallBack();
    Settle();
    EXPECT_EQ(Count("submitnumber.php"), 1);
    // The body carries the number 123 as an integer, not the four rolled digits.
    EXPECT_EQ(ReceivedOf("submitnumber.php")[0].body["number"], 123);
    EXPECT_TRUE(quiz->_ButtonSubmit->interactable);
    EXPECT_EQ(Shown(quiz->_TextQuizeNum), "  123") << "listed as 123";
    EXPECT_EQ(client->score, 900);
}

TEST_F(QuizViewsTest, TheStartNumberIsFrom4000To4499) {
    LoggedIn();
    QuizActivityManager* quiz = OpenQuiz(QuizViewPeriod({}, 5, 0, json::array()));
    ASSERT_NE(quiz, nullptr);
    // Shows that both ends of the range come up. If the 500 numbers are equally likely, 60 draws
    // miss the lowest hundred with a chance of 0.8 to the power 60, about 1.5 in a million, and
    // the same holds for the highest.
    bool low = false, high = false;
    for (int i = 0; i < 60; ++i) {
        // Each opening draws a new start number, so the panel is closed and opened for every draw.
        quiz->ClosePanel();
        quiz->OpenPanel();
        const int n = quiz->GetNumber();
        ASSERT_GE(n, 4000);
        ASSERT_LE(n, 4499);
        // The rollers must agree with the number: the thousands digit stays 4, and the hundreds
        // digit ends at 4 because 4499 is the top.
        EXPECT_EQ(quiz->_ScrollDragManager[0]->GetNumber(), 4);
        EXPECT_LE(quiz->_ScrollDragManager[1]->GetNumber(), 4);
        low = low || n < 4100;
        high = high || n >= 4400;
    }
    EXPECT_TRUE(low && high) << "the whole range is drawn";
}

// A bar's fill is its count divided by the count of all guesses: 3 of 12 gives 0.25. In the text
// each number has two spaces before it, and a line break comes in after the fifth.
TEST_F(QuizViewsTest, OwnGuessesBreakAfterTheFifthAndEmptyBarsStayAtTheBottom) {
    struct Case {
        const char* name;
        std::vector<int> own;
        int all;
        std::string line;
        float firstFill;
    };
    const Case cases[] = {
        {"five on one line", {1, 22, 333, 4444, 123}, 12, "  1  22  333  4444  123", 0.25f},
        {"six: the sixth on a second line", {1, 2, 3, 4, 5, 6}, 0, "  1  2  3  4  5\n  6", 0.0f},
        {"none", {}, 0, "", 0.0f},
    };
    LoggedIn();
    QuizActivityManager* quiz = OpenQuiz(QuizViewPeriod({}, 10, 0, json::array()));
    ASSERT_NE(quiz, nullptr);
    ASSERT_EQ(quiz->_TextNum.size(), 10u);
    for (const Case& c : cases) {
        json period = QuizViewPeriod({}, 10, c.all, {3, 2, 1, 0, 0, 0, 0, 0, 0, 6});
        period["numberList"] = c.own;
        QuizData::UpdateQuizData(*ReplyMap::Parse(period.dump()));
        // Opening again redraws the panel from the period just pushed in.
        quiz->ClosePanel();
        quiz->OpenPanel();
        // The bars are read after a second of engine time, unlike the values after
        // UpdateView(false) further down, which must be there on return.
        engine::Engine::RunFor(1.0, 50.0);
        EXPECT_EQ(Shown(quiz->_TextQuizeNum), c.line) << c.name;
        EXPECT_FLOAT_EQ(quiz->_ImageNum[0]->fillAmount, c.firstFill) << c.name;
        // The count's label rides on top of its bar, so at 0.25 it stands a quarter of kBarHeight
        // up.
        EXPECT_FLOAT_EQ(quiz->_textRectList[0]->anchoredPosition().y, c.firstFill * QuizActivityManager::kBarHeight) << c.name;
        // The label holds the plain count, not the share, so it reads 6 even when the total is 0.
        EXPECT_EQ(Shown(quiz->_TextNum[9]), "6") << c.name;
        // With a total of 0 the list still has 3, 2, 1 and 6 in it. No share can be worked out,
        // and all ten bars have to stay empty.
        if (c.all == 0)
            for (size_t i = 0; i < 10; ++i) {
                EXPECT_FLOAT_EQ(quiz->_ImageNum[i]->fillAmount, 0.0f) << c.name << " bar " << i;
                EXPECT_FLOAT_EQ(quiz->_textRectList[i]->anchoredPosition().y, 0.0f) << c.name << " bar " << i;
            }
    }
    // A list shorter than the bars: the bars past it stay empty.
    QuizData::UpdateQuizData(*ReplyMap::Parse(QuizViewPeriod({}, 10, 4, {4}).dump()));
    quiz->UpdateView(false);
    EXPECT_FLOAT_EQ(quiz->_ImageNum[0]->fillAmount, 1.0f);
    // 4 of 4 fills the first bar. The second has no entry and must fall back to 0, not keep the 2
    // of the last round.
    EXPECT_FLOAT_EQ(quiz->_ImageNum[1]->fillAmount, 0.0f);
    EXPECT_EQ(Shown(quiz->_TextNum[1]), "0");
}

// The reply names the winner Mina in all three rows. When playerId is the client's own, the panel
// takes name and picture from the WeChat account instead.
TEST_F(QuizViewsTest, TheResultPanelShowsTheWinnerAndTheOwnGuesses) {
    RedPacketData* client = LoggedIn();
    Bind();
    auto sample = engine::Resources::LoadSprite("Art/RedPacket/Wechat/avatar_sample");
    AsyncImageDownload* cache = AsyncImageDownload::Instance();
    // Both pictures are put into the cache under the key of their address, so none has to be
    // downloaded. The server path goes through GetHeadImgUrl first, as the view has to do to reach
    // the same key.
    for (const std::string& url : {WechatManager::headimgurl, client->GetHeadImgUrl("head/quiz_2.png")})
        cache->m_dicHeadSpr[AsyncImageDownload::UrlKey(url)] = sample;
    QuizActivityManager* quiz = OpenQuiz(QuizViewPeriod({}, 5, 0, json::array()));
    ASSERT_NE(quiz, nullptr);
    struct Case {
        const char* name;
        int winner;
        std::string head;
        bool won, picture;
        std::string shownName;
    };
    const Case cases[] = {
        {"another player, a server path", 880002, "head/quiz_2.png", false, true, "Mina"},
        {"another player, no address", 880003, "", false, false, "Mina"},
        {"the player", client->playerId, "file:///x.png", true, true, "Quiz Me"},
    };
    for (const Case& c : cases) {
        json r = {{"result", "success"}, {"activityId", 76}, {"beginTime", "2026-12-28 09:00:00"},
                  {"endTime", "2026-12-28 10:00:00"}, {"guessNumber", 123}, {"prize", 50000}, {"playerId", c.winner},
                  {"guessCount", 2}, {"nickname", "Mina"}, {"headImgUrl", c.head}, {"preNumberList", {4286, 123, 9051}},
                  {"requestSettlePreGuess", false}};
        Answer("settlepreguess.php", r);
        // Raised again in each round, because every reply carries false for it.
        client->requestSettlePreGuess = true;
        QuizData::SendSettlepreguessRequest();
        Settle();
        LotteryResultManager* result = quiz->_LotteryResultManager.Get();
        ASSERT_TRUE(result && result->gameObject()->activeInHierarchy()) << c.name;
        EXPECT_EQ(Shown(result->_TextTitle), LocalizeUtil::GetText(c.won ? "wheel_quize_result_10" : "wheel_quize_result_1")) << c.name;
        EXPECT_EQ(result->_TextDes->gameObject()->activeSelf(), !c.won) << c.name;
        EXPECT_EQ(Shown(result->_TextPlayerName), c.shownName) << c.name;
        // Here the two spaces stand between the numbers only, unlike the quiz panel's list, which
        // also begins with them.
        EXPECT_EQ(Shown(result->_TextMyCount), "4286  123  9051") << c.name;
        EXPECT_EQ(Shown(result->_TextResult), "123") << c.name;
        // Sprites are compared by name, since the default picture is loaded anew for the
        // comparison and need not be the same object.
        EXPECT_EQ(result->_ImageIcon->sprite->name, (c.picture ? sample : engine::Resources::LoadSprite(PlayerAvatar::DefaultPicture))->name)
            << c.name;
        // Closed so that the next row's reply has to open the panel itself.
        result->ClosePanel();
    }
}

TEST_F(QuizViewsTest, TheWinnersRowsAreReusedAndOwnWinsWithoutRecordsShowTheEmptyPanel) {
    LoggedIn();
    QuizActivityManager* quiz = OpenQuiz(QuizViewPeriod({}, 5, 0, json::array()));
    ASSERT_NE(quiz, nullptr);
    json rows = json::array();
    for (int i = 0; i < 3; ++i)
        rows.push_back({{"activityId", 70 - i}, {"guessNumber", 100 + i}, {"prize", 50000}, {"playerId", 880001 + i},
                        {"nickname", "P" + std::to_string(i)}, {"headImgUrl", "head/quiz_1.png"}});
    Answer("getguesswinningrecord.php", {{"result", "success"}, {"totalPrize", 150000}, {"totalRecordCount", 3}, {"recordList", rows}});
    quiz->OpenHistory();
    Settle();
    QuizHistoryManager* all = QuizHistoryManager::Instance.Get();
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->_ItemList.size(), 3u);
    EXPECT_EQ(Shown(all->_ItemList[0]->_TextID), "70" + LocalizeUtil::GetText("wheel_quize_17"));
    EXPECT_EQ(Shown(all->_ItemList[2]->_TextNum), "102");
    // Without the first record the others move up: P1 belongs in row 0, which held P0, and row 2
    // has nothing to show.
    rows.erase(rows.begin());
    Answer("getguesswinningrecord.php", {{"result", "success"}, {"totalPrize", 100000}, {"totalRecordCount", 2}, {"recordList", rows}});
    all->ClosePanel();
    quiz->OpenHistory();
    Settle();
    ASSERT_EQ(all->_ItemList.size(), 3u) << "rows are reused";
    EXPECT_FALSE(all->_ItemList[2]->gameObject()->activeSelf()) << "the row past the records leaves the list";
    EXPECT_EQ(Shown(all->_ItemList[0]->_TextName), "P1");
    all->ClosePanel();

    Answer("getguesswinningrecord.php", {{"result", "success"}, {"totalPrize", 0}, {"totalRecordCount", 0}, {"recordList", json::array()}});
    // The own wins come from the same request as everybody's, so the empty answer just set serves
    // this panel.
    quiz->OpenMyHistory();
    Settle();
    QuizMyHistoryManager* mine = QuizMyHistoryManager::Instance.Get();
    ASSERT_NE(mine, nullptr);
    EXPECT_FALSE(mine->_PanelContent->activeSelf());
    EXPECT_TRUE(mine->_PanelNone->activeSelf());
    // A StopLoading still scheduled at this point would mean that the loading was waiting for its
    // time-out.
    EXPECT_FALSE(mine->IsInvoking("StopLoading")) << "the reply ended the loading";
}

// ---- the digit roller, by pointer ----

class QuizRollerTest : public QuizViewsTest {
protected:
    // Takes the hundreds roller, index 1. Opening the panel leaves a drawn digit on it, so the
    // tests set their own first.
    ScrollDragManager* Roller() {
        LoggedIn();
        QuizActivityManager* quiz = OpenQuiz(QuizViewPeriod({}, 5, 0, json::array()));
        return quiz ? quiz->_ScrollDragManager[1].Get() : nullptr;
    }
    // Press, move past the drag threshold (the drag begins there), move dy more, release.
    void Roll(ScrollDragManager* r, float dy) {
        const engine::Vector2 p = Centre(r->gameObject());
        driver.PressAt(p);
        // The 20 units go the same way as dy and do not count as rolled distance. If they did, a
        // dy of 36 would be 56 and step.
        driver.MoveTo({p.x, p.y + (dy >= 0 ? 20.0f : -20.0f)});
        driver.MoveTo({p.x, p.y + (dy >= 0 ? 20.0f : -20.0f) + dy});
        driver.ReleaseAt({p.x, p.y + (dy >= 0 ? 20.0f : -20.0f) + dy});
        // Outlasts the release tween, during which the roller refuses a new drag.
        driver.Advance(1.5);
    }
};

// 36 units spring back and 37 step, which puts a fifth of a cell between the two. Up raises the
// digit and down lowers it. The 500 units cover more than two cells and still make one step.
TEST_F(QuizRollerTest, AReleaseStepsOnceAfterMoreThanAFifthOfACellAndSpringsBackBelow) {
    ScrollDragManager* r = Roller();
    ASSERT_NE(r, nullptr);
    struct Case {
        const char* name;
        int from;
        float dy;
        int to;
    };
    const Case cases[] = {
        {"36 up springs back", 5, 36, 5}, {"37 up steps", 5, 37, 6},     {"36 down springs back", 5, -36, 5},
        {"37 down steps", 5, -37, 4},     {"9 up wraps to 0", 9, 60, 0}, {"0 down wraps to 9", 0, -60, 9},
        {"far up: one step", 3, 500, 4},  {"far down: one step", 3, -500, 2},
    };
    // Each release must bring the panel back to this height; otherwise small offsets would add up
    // over the rows.
    const float rest = r->_MovePanelRect->anchoredPosition().y;
    for (const Case& c : cases) {
        r->SetNumber(c.from);
        Roll(r, c.dy);
        EXPECT_EQ(r->GetNumber(), c.to) << c.name;
        EXPECT_FALSE(r->isDragEndMove) << c.name;
        // The release tween snaps to whole units.
        EXPECT_NEAR(r->_MovePanelRect->anchoredPosition().y, rest, 1.0f) << c.name << ": back at rest";
        // With the panel back at its old place, a new digit can be seen only if the labels were
        // rewritten. Index 5 is the one in view.
        EXPECT_EQ(r->_ListText[5]->text, std::to_string(c.to)) << c.name << ": the shown label";
    }
}

TEST_F(QuizRollerTest, LeavingTheRollerReleasesItAndANewDragWaitsForTheReleaseTween) {
    ScrollDragManager* r = Roller();
    ASSERT_NE(r, nullptr);
    r->SetNumber(2);
    const engine::Vector2 p = Centre(r->gameObject());
    driver.PressAt(p);
    driver.MoveTo({p.x, p.y + 20});
    ASSERT_TRUE(r->isDragOn);
    // 60 units past the start of the drag, enough for one step from 2 to 3.
    driver.MoveTo({p.x, p.y + 80});
    // Out sideways, far from the roller.
    driver.MoveTo({p.x + 300, p.y + 80});
    EXPECT_FALSE(r->isDragOn) << "released at once";
    EXPECT_TRUE(r->isDragEndMove);
    // Still pressed, the pointer goes far down. A roller that kept following it would not end on
    // 3.
    driver.MoveTo({p.x + 300, p.y - 400});
    driver.ReleaseAt({p.x + 300, p.y - 400});
    driver.Advance(1.5);
    EXPECT_EQ(r->GetNumber(), 3) << "the later release changes nothing more";

    // A second press while the release tween runs is ignored.
    Roll(r, 60);
    ASSERT_EQ(r->GetNumber(), 4);
    driver.PressAt(p);
    driver.MoveTo({p.x, p.y + 20});
    driver.MoveTo({p.x, p.y + 80});
    driver.ReleaseAt({p.x, p.y + 80});
    // No time has passed since the release, so its tween is still running. The drag that follows
    // covers 70 units and would lead to 6 if it were taken.
    EXPECT_TRUE(r->isDragEndMove);
    driver.PressAt(p);
    driver.MoveTo({p.x, p.y + 20});
    EXPECT_FALSE(r->isDragBegin) << "refused while the release tween runs";
    driver.MoveTo({p.x, p.y + 90});
    driver.ReleaseAt({p.x, p.y + 90});
    driver.Advance(1.5);
    EXPECT_EQ(r->GetNumber(), 5) << "one step for the first release only";
}

TEST_F(QuizRollerTest, SetNumberBeforeTheRollerIsMadeOnlyRecordsTheDigit) {
    engine::GameObject* go = engine::GameObject::CreateUI("Roller");
    // Made inactive before the component is added, so its set-up waits for SetActive(true).
    // SetNumber has to cope without the resting places until then.
    go->SetActive(false);
    auto* roller = go->AddComponent<ScrollDragManager>();
    roller->SetNumber(7);
    EXPECT_EQ(roller->GetNumber(), 7);
    EXPECT_TRUE(roller->_listPosition.empty());
    go->SetActive(true);
    EXPECT_EQ(roller->GetNumber(), 7);
    EXPECT_EQ(roller->_listPosition.size(), 10u) << "made: the resting places, around the digit";
}

}  // namespace
