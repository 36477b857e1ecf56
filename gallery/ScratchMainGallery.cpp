// Gallery entries of the scratch-card screens around the card: the main view in both modes,
// the rule view, the scratch-cash withdrawal and its rule text, and today's ranking in both
// modes, over a store of five sections of the day (the one of 16 o'clock running) and a
// ranking of seven players with the player fifth.
#include <string>

#include "activities/ScratchCardData.h"
#include "core/AsyncImageDownload.h"
#include "core/Format.h"
#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Gallery.h"
#include "gallery/ViewGallery.h"
#include "monetization/WechatManager.h"
#include "redpacket/ProfitDataMgr.h"
#include "ui/ViewContoller.h"

namespace {

constexpr const char* kScratchGalleryHead = "https://img.vexmarrow.example/head/scratch.png";

void ScratchGalleryRanking(bool chinese) {
    AsyncImageDownload* pictures = AsyncImageDownload::Instance();
    pictures->m_dicHeadSpr[AsyncImageDownload::UrlKey(kScratchGalleryHead)] =
        engine::Resources::LoadSprite("Art/RedPacket/Wechat/avatar_sample");
    WechatManager::SetUserInfo(chinese ? "gallery-union" : "", chinese ? "小红" : "", chinese ? kScratchGalleryHead : "",
                               chinese ? "gallery-open" : "");
    const char* cnNames[] = {"刮卡达人", "小明", "幸运星", "阿强", "小红", "", "好运来"};
    const char* names[] = {"Lucky Lou", "Mia", "Star", "Ben", "You", "", "Sunny"};
    const int scores[] = {58, 41, 33, 27, 19, 12, 8};
    std::vector<RankItem> rows;
    for (int i = 0; i < 7; ++i) {
        RankItem row;
        row.ranking = i + 1;
        row.playerid = 2000 + i;
        row.nickname = chinese ? cnNames[i] : names[i];
        row.score = scores[i];
        // One player without a picture keeps the default head.
        row.headImgUrl = i == 5 ? "" : kScratchGalleryHead;
        rows.push_back(row);
    }
    ProfitDataMgr& profit = ProfitDataMgr::getInstance();
    profit.rankListDic[RANKINGTYPE_SCRATCH_TODAY] = rows;
    profit.myRankingDic[RANKINGTYPE_SCRATCH_TODAY] = 5;
    profit.myScoreDic[RANKINGTYPE_SCRATCH_TODAY] = 19;
    ScratchCardData::SetScratchRankItem(RANKINGTYPE_SCRATCH_TODAY, rows);
}

// A day of five sections from midnight, four hours each, the one of 16 o'clock running with
// cards of the first two kinds left, marquee texts of three players and 3.5 of scratch cash.
void ScratchGalleryStore() {
    ScratchCardData::scratchEnabled = true;
    ScratchCardData::moneyAmount = 3.5f;
    ScratchCardData::scratchSectionList.clear();
    const int hours[] = {0, 8, 12, 16, 20};
    const ScratchStatus states[] = {ScratchStatus::TIMEOUT, ScratchStatus::TIMEOUT, ScratchStatus::TIMEOUT,
                                    ScratchStatus::PENDING, ScratchStatus::LOCKED};
    for (int i = 0; i < 5; ++i) {
        ScratchSection s;
        s.scratchId = 101 + i;
        s.beginHour = hours[i];
        s.intervalHour = 4;
        s.status = states[i];
        s.timeStr = Format("{0:D2}:00:00", hours[i]);
        // Over: a few missed; running: some of the first two kinds left; to come: all.
        const int counts[] = {30, 20, 10};
        const int missed[][3] = {{4, 1, 0}, {2, 0, 0}, {6, 3, 1}};
        for (int type = 1; type <= 3; ++type) {
            ScratchCard card;
            card.mType = type;
            card.count = counts[type - 1];
            if (states[i] == ScratchStatus::TIMEOUT) card.leftCount = missed[i][type - 1];
            else if (states[i] == ScratchStatus::PENDING) card.leftCount = type == 3 ? 0 : 12 / type;
            else card.leftCount = card.count;
            s.cardCountList.push_back(card);
        }
        ScratchCardData::scratchSectionList.push_back(s);
    }
    ScratchCardData::SetScratchItem();
    ScratchCardData::hourseList = {"Mia won $5.00", "Ben won 3000 points", "Star won $1.00"};
}

ViewContoller* ScratchGalleryLayer(bool chinese) {
    RedPacketData::SetChineseRedPacket(chinese);
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    if (!layer) return nullptr;
    viewgallery::ClosedRewardClient();
    ScratchGalleryRanking(chinese);
    ScratchGalleryStore();
    return layer;
}

VEX_GALLERY_ENTRY(ShowScratchMain, "view:34", "the three cards, the countdown to the next round and the marquee") {
    if (ViewContoller* layer = ScratchGalleryLayer(false)) layer->CreateView(ENUM_VIEWS::ScratchCardMain);
}

VEX_GALLERY_ENTRY(ShowScratchMainChinese, "view:34:chinese", "the main view with the Chinese mode's pictures") {
    if (ViewContoller* layer = ScratchGalleryLayer(true)) layer->CreateView(ENUM_VIEWS::ScratchCardMain);
}

VEX_GALLERY_ENTRY(ShowScratchRule, "view:35", "the five rounds of the day, the one of 16 o'clock running") {
    if (ViewContoller* layer = ScratchGalleryLayer(false)) layer->CreateView(ENUM_VIEWS::ScratchCardRule);
}

VEX_GALLERY_ENTRY(ShowScratchCash, "view:37", "the scratch-cash withdrawal with 3.5 and the first amount chosen") {
    if (ViewContoller* layer = ScratchGalleryLayer(false)) layer->CreateView(ENUM_VIEWS::ScratchCardWithdrawalView);
}

VEX_GALLERY_ENTRY(ShowScratchRank, "view:38", "today's scratch ranking of seven players, the player fifth") {
    if (ViewContoller* layer = ScratchGalleryLayer(false)) layer->CreateView(ENUM_VIEWS::ScratchCardRankView);
}

VEX_GALLERY_ENTRY(ShowScratchRank2, "view:46:chinese",
                  "today's scratch ranking with names and pictures, one without either, the player fifth") {
    if (ViewContoller* layer = ScratchGalleryLayer(true)) layer->CreateView(ENUM_VIEWS::ScratchCardRankView2);
}

VEX_GALLERY_ENTRY(ShowScratchCashRule, "view:39", "the scratch-cash withdrawal rules") {
    if (ViewContoller* layer = ScratchGalleryLayer(false)) layer->CreateView(ENUM_VIEWS::ScratchWidthdrwalRule);
}

}  // namespace
