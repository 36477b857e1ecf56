// Gallery entries of the number quiz: its panel mid-roll, the confirm window, the previous
// period's result and the two winners' lists, over the points centre of the Chinese mode.
#include <string>

#include "activities/QuizData.h"
#include "activities/ScoreCenterManager.h"
#include "core/AsyncImageDownload.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/ReplyMap.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/Resources.h"
#include "engine/ui/Gallery.h"
#include "gallery/LobbyGalleryAccess.h"
#include "gallery/ViewGallery.h"
#include "monetization/WechatManager.h"
#include "screens/views/CommonWindowManager.h"
#include "screens/views/QuizActivityManager.h"
#include "screens/views/QuizHistoryManager.h"
#include "screens/views/ScrollDragManager.h"
#include "ui/ViewContoller.h"

namespace {

// Puts the number quiz on screen from canned server replies, without a running session. The
// entries build on each other's helpers: the account and running period are set first, then the
// points centre is opened over the lobby, then the quiz panel is found inside it and opened.
// Replies are parsed into the shared QuizData, and the order against opening matters: the result
// and the winners are loaded before their view opens, the player's own wins after. A helper that
// can't find its object returns null, and the entry then stops.
constexpr const char* kQuizGalleryPrefix = "http://127.0.0.1:18780/";

// A bound reward client of 2860 points whose session stays closed (nothing is sent), a
// running period with a few own guesses, and the players' pictures in the picture cache.
void QuizGalleryAccount() {
    RedPacketData* data = viewgallery::ClosedRewardClient();
    RedPacketData::SetChineseRedPacket(true);
    data->score = 2860;
    // The same id, name and picture appear in the winners' round 8758, which makes that row the
    // player's own.
    data->playerId = 4242;
    data->_urlPrefix = kQuizGalleryPrefix;
    WechatManager::SetUserInfo("gallery-union", "Quiz Ace", "https://img.example.com/me.png", "gallery-open");
    auto sample = engine::Resources::LoadSprite("Art/RedPacket/Wechat/avatar_sample");
    AsyncImageDownload* pictures = AsyncImageDownload::Instance();
    // The replies name these pictures by relative path, while the cache keys are built from prefix
    // plus path, so the prefix here must match _urlPrefix. head/quiz_2.png is not put in the
    // cache, so Mina's rows stand for a picture that is not there yet.
    for (const char* path : {"head/quiz_1.png", "head/quiz_3.png"})
        pictures->m_dicHeadSpr[AsyncImageDownload::UrlKey(std::string(kQuizGalleryPrefix) + path)] = sample;
    pictures->m_dicHeadSpr[AsyncImageDownload::UrlKey("https://img.example.com/me.png")] = sample;
    // The figures agree with each other: the ten bars 3+5+9+12+7+4+8+6+2+8 add up to the 64
    // guesses of all players, and the six own numbers stay under the limit of 10.
    QuizData::UpdateQuizData(*ReplyMap::Parse(R"({"activityId":8761,"beginTime":"2026-12-28 10:00:00",
        "endTime":"2026-12-28 11:00:00","activityStatus":1,"prize":50000,"countLimit":10,"allPlayersGuessCount":64,
        "numberDistriCountList":[3,5,9,12,7,4,8,6,2,8],"numberList":[4286,123,9051,4410,7777,3020],
        "cumulAllPlayersRotateCount":4821})"));
}

// The account comes first so that the centre is opened over data already in place.
ScoreCenterManager* QuizGalleryCentre() {
    QuizGalleryAccount();
    return viewgallery::PointsCentreOverLobby();
}

// Looks the panel up by its path under the centre, so renaming either node makes this return null.
// When it is found, callers get it already open.
QuizActivityManager* QuizGalleryPanel() {
    ScoreCenterManager* host = QuizGalleryCentre();
    engine::Transform* panel = host ? host->transform()->Find("QuizPanels/QuizActivity") : nullptr;
    QuizActivityManager* quiz = panel ? panel->gameObject()->GetComponent<QuizActivityManager>() : nullptr;
    if (quiz) quiz->OpenPanel();
    return quiz;
}

}  // namespace

VEX_GALLERY_ENTRY(ShowQuizPanel, "view:quiz",
                  "the number quiz over the lobby: round 8761, a 5x10K pool, 64 guesses in ten bars, six own guesses on two "
                  "lines, the third roller mid-roll between 8 and 9") {
    QuizActivityManager* quiz = QuizGalleryPanel();
    // The code below indexes rollers 0 to 3, so fewer than four ends the entry with the panel
    // merely open.
    if (!quiz || quiz->_ScrollDragManager.size() < 4) return;
    // All digits are set before the shift below, because that shift is added to wherever the strip
    // stands: roller 2 is put on 8, then moved 0.3 of a cell on.
    const int digits[] = {4, 2, 8, 6};
    for (int k = 0; k < 4; ++k)
        if (ScrollDragManager* r = quiz->_ScrollDragManager[static_cast<size_t>(k)].Get()) r->SetNumber(digits[k]);
    // Half way to the next digit, as a drag leaves it.
    if (ScrollDragManager* r = quiz->_ScrollDragManager[2].Get())
        if (engine::RectTransform* strip = r->_MovePanelRect.Get())
            strip->SetAnchoredPosition({strip->anchoredPosition().x, strip->anchoredPosition().y + r->_CellHeight * 0.3f});
}

// Needs only the points centre, so the quiz panel itself is not opened here.
VEX_GALLERY_ENTRY(ShowQuizSubmitWindow, "view:windows:quizsubmit", "the quiz's confirm window: submit 4286 as the guess") {
    if (!QuizGalleryCentre()) return;
    // As the panel's submit opens it, over the points centre.
    if (CommonWindowManager* host = CommonWindowManager::Instance.Get()) {
        // The guess is passed as the text's argument, and the empty callback stands where a real
        // submit would go, so no guess is sent.
        host->OpenWindow(WindowEnums::QuizSubmitWin, LocalizeUtil::GetText("wheel_quize_13"),
                         LocalizeUtil::GetText("wheel_quize_12", "4286"), LocalizeUtil::GetText("wheel_quize_9"), [] {});
        host->SetCloseActive(false);
    }
}

VEX_GALLERY_ENTRY(ShowQuizResult, "view:quiz:result",
                  "the previous round's result: winning number 4290, won by Lucky Clover with 2 guesses; own guesses "
                  "4286  123  9051") {
    QuizActivityManager* quiz = QuizGalleryPanel();
    if (!quiz) return;
    // Round 8760 ends at 10:00, just when the running round 8761 begins. The winner's id is not
    // 4242 and 4290 is not among the own numbers, so this is a round the player lost.
    QuizData::UpdateSetlepreData(*ReplyMap::Parse(R"({"activityId":8760,"beginTime":"2026-12-28 09:00:00",
        "endTime":"2026-12-28 10:00:00","guessNumber":4290,"prize":50000,"playerId":880001,"guessCount":2,
        "nickname":"Lucky Clover","headImgUrl":"head/quiz_1.png","preNumberList":[4286,123,9051]})"));
    quiz->OpenLotteryResult();
}

VEX_GALLERY_ENTRY(ShowQuizWinners, "view:quiz:winners", "the winners of all players: six rounds, their numbers, names and pictures") {
    QuizActivityManager* quiz = QuizGalleryPanel();
    if (!quiz) return;
    // Six records of 50000 make the total of 300000. The rows cover a relative picture path, a
    // full URL, an empty picture, a repeated winner and a number below 1000 (602).
    QuizData::UpdateHistory(*ReplyMap::Parse(R"({"totalPrize":300000,"totalRecordCount":6,"recordList":[
        {"activityId":8760,"guessNumber":4290,"prize":50000,"playerId":880001,"nickname":"Lucky Clover","headImgUrl":"head/quiz_1.png"},
        {"activityId":8759,"guessNumber":1175,"prize":50000,"playerId":880002,"nickname":"Mina","headImgUrl":"head/quiz_2.png"},
        {"activityId":8758,"guessNumber":8034,"prize":50000,"playerId":4242,"nickname":"Quiz Ace","headImgUrl":"https://img.example.com/me.png"},
        {"activityId":8757,"guessNumber":602,"prize":50000,"playerId":880003,"nickname":"Jelly Fox","headImgUrl":"head/quiz_3.png"},
        {"activityId":8756,"guessNumber":9911,"prize":50000,"playerId":880004,"nickname":"Sunny Day","headImgUrl":""},
        {"activityId":8755,"guessNumber":3348,"prize":50000,"playerId":880002,"nickname":"Mina","headImgUrl":"head/quiz_2.png"}]})"));
    quiz->OpenHistory();
}

VEX_GALLERY_ENTRY(ShowQuizMyWins, "view:quiz:mywins", "the player's own wins: three rounds with their prizes") {
    QuizActivityManager* quiz = QuizGalleryPanel();
    if (!quiz) return;
    // Opened before its data arrives, unlike the winners' list, so the list has to be refreshed by
    // hand below.
    quiz->OpenMyHistory();
    // The prizes 50000 + 25000 + 50000 make the total of 125000, and round 8758 with 8034 matches
    // the winners' list.
    QuizData::UpdateMyHistory(*ReplyMap::Parse(R"({"totalPrize":125000,"totalRecordCount":3,"recordList":[
        {"activityId":8758,"guessNumber":8034,"prize":50000},{"activityId":8741,"guessNumber":5120,"prize":25000},
        {"activityId":8702,"guessNumber":77,"prize":50000}]})"));
    // Ends the loading state and rebuilds the rows from the reply just stored; with no instance
    // the data is stored but not drawn.
    if (QuizMyHistoryManager* mine = QuizMyHistoryManager::Instance.Get()) {
        mine->StopLoading();
        mine->UpdateList();
    }
}
