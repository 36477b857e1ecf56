// Gallery entries of the dividend mine's views in the Chinese mode, over a store holding a
// day at 65 %, gains, fragments of four kinds (one short) and a ranking of five players.
#include <string>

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

// Fills the shared reward, account, picture and profit stores with fixed values, then opens one
// dividend view per gallery entry. Every entry goes through ProfitGalleryLayer first and calls
// CreateView only on the layer it returns, so the data is in place before a view is built, and a
// null layer means nothing opens. The stores are shared objects and are not put back afterwards,
// so what one entry writes is still there for the next.
constexpr const char* kProfitSampleHead = "https://img.vexmarrow.example/head/ann.png";

// Switches the Chinese mode on before asking for the layer, so the mode stays on even when null is
// returned. With bound false the four user fields become empty strings, which leaves an account
// without a name or picture.
ViewContoller* ProfitGalleryLayer(bool bound) {
    RedPacketData::SetChineseRedPacket(true);
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    if (!layer) return nullptr;
    RedPacketData* data = viewgallery::ClosedRewardClient();
    // The share link ends in this same code; change both together.
    data->inviteCode = "K7Q2M9";
    data->wxshareLink = "https://vexmarrow.example/s/K7Q2M9";
    // Every picture of the ranking is in the picture cache already: nothing is downloaded.
    AsyncImageDownload* pictures = AsyncImageDownload::Instance();
    // The key is built from the same URL that the user info and each ranking row carry, so that a
    // lookup by that URL finds this sprite.
    pictures->m_dicHeadSpr[AsyncImageDownload::UrlKey(kProfitSampleHead)] =
        engine::Resources::LoadSprite("Art/RedPacket/Wechat/avatar_sample");
    WechatManager::SetUserInfo(bound ? "gallery-union" : "", bound ? "小红" : "", bound ? kProfitSampleHead : "",
                               bound ? "gallery-open" : "");

    ProfitDataMgr& p = ProfitDataMgr::getInstance();
    p.activeProgress = 0.65f;
    p.isPointClaimed = false;
    p.amount = 36.8f;
    // Kept equal to the two counts below: 1 today plus 11 before gives 12.
    p.totalPoint = 12;
    p.todayProduceCount = 1;
    p.preProduceCount = 11;
    p.gainsPerPoint = 0.35f;
    p.platformGains = 1280.5f;
    p.totalPlatformGains = 36500;
    // Kinds 1, 2, 3 and 5 have an entry and kind 4 has none, which is the gap the merge entry
    // shows.
    p.pieceList = {{1, 8}, {2, 6}, {3, 3}, {5, 12}};
    // Rank and score repeat the fourth row below (i = 3: ranking 4, score 12, the bound user's
    // name); nothing derives one from the other.
    p.myRanking = 4;
    p.myScore = 12;
    // Without the clear, a second entry in the same run would add five more rows.
    p.rankList.clear();
    const char* names[] = {"挖矿达人", "小明", "幸运星", "小红", "阿强"};
    const int scores[] = {86, 54, 31, 12, 9};
    for (int i = 0; i < 5; ++i) {
        RankItem row;
        row.ranking = i + 1;
        row.playerid = 1000 + i;
        row.nickname = names[i];
        row.score = scores[i];
        row.headImgUrl = kProfitSampleHead;
        p.rankList.push_back(row);
    }
    // Has to follow the loop, since it stores the list as it stands at this point.
    p.rankListDic[RANKINGTYPE_POINT] = p.rankList;
    return layer;
}

VEX_GALLERY_ENTRY(ShowProfitMain, "view:25:chinese", "the dividend mine: 65 % of today, the gains and the counts") {
    if (ViewContoller* layer = ProfitGalleryLayer(true)) layer->CreateView(ENUM_VIEWS::ProfitMain);
}

VEX_GALLERY_ENTRY(ShowProfitCompound, "view:26:chinese", "the fragment merge: four kinds held, the fourth missing") {
    if (ViewContoller* layer = ProfitGalleryLayer(true)) layer->CreateView(ENUM_VIEWS::ProfitCompound);
}

VEX_GALLERY_ENTRY(ShowProfitEarnings, "view:27:chinese", "how the dividend gains are counted") {
    if (ViewContoller* layer = ProfitGalleryLayer(true)) layer->CreateView(ENUM_VIEWS::ProfitEarnings);
}

VEX_GALLERY_ENTRY(ShowProfitDetails, "view:28:chinese", "where the dividend mines come from") {
    if (ViewContoller* layer = ProfitGalleryLayer(true)) layer->CreateView(ENUM_VIEWS::ProfitDetails);
}

VEX_GALLERY_ENTRY(ShowProfitShare, "view:29:chinese", "the share text with the link and the invite code") {
    if (ViewContoller* layer = ProfitGalleryLayer(true)) layer->CreateView(ENUM_VIEWS::ProfitShare);
}

VEX_GALLERY_ENTRY(ShowProfitRank, "view:30:chinese", "the points ranking of five players, the player fourth") {
    if (ViewContoller* layer = ProfitGalleryLayer(true)) layer->CreateView(ENUM_VIEWS::ProfitRank);
}

// The one entry here that passes parameters: the fragment kind travels with the view, not through
// the store.
VEX_GALLERY_ENTRY(ShowProfitGain, "view:31:chinese", "the fragment gained by a merge, kind 3") {
    if (ViewContoller* layer = ProfitGalleryLayer(true)) layer->CreateView(ENUM_VIEWS::ProfitGain, ViewParams{{"type", 3}});
}

VEX_GALLERY_ENTRY(ShowProfitWithdraw, "view:32:chinese", "the profit withdrawal of 36.8 with 20 chosen") {
    if (ViewContoller* layer = ProfitGalleryLayer(true)) layer->CreateView(ENUM_VIEWS::ProfitWithdraw);
}

}  // namespace
