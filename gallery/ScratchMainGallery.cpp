// Gallery entries of the scratch-card screens around the card: the main view in both modes,
// the rule view, the scratch-cash withdrawal and its rule text, and today's ranking in both
// modes, over a store of four sections of the day (the one of 16 o'clock running) and a
// ranking of seven players with the player fifth.
#include <string>

#include "activities/ScratchCardData.h"
#include "core/AsyncImageDownload.h"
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

// A reward client whose session stays closed: nothing is sent.
void ScratchGalleryClient() {
    if (RedPacketData::Instance.Get()) return;
    engine::GameObject* host = engine::GameObject::Create("GalleryRedPacketData");
    host->SetActive(false);
    RedPacketData::Instance = host->AddComponent<RedPacketData>();
}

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

ViewContoller* ScratchGalleryLayer(bool chinese) {
    RedPacketData::SetChineseRedPacket(chinese);
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    if (!layer) return nullptr;
    ScratchGalleryClient();
    ScratchGalleryRanking(chinese);
    return layer;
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
