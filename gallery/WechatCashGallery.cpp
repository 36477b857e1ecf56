// Gallery entries of the Chinese red-packet mode's views: the WeChat cash-out, its records,
// rules, confirmation, bind guide and conditions, and the Chinese level-up offer and
// first-login reward, each with its texts in the CJK face.
#include <string>

#include "core/AsyncImageDownload.h"
#include "core/DataManager.h"
#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Gallery.h"
#include "gallery/SignSamples.h"
#include "gallery/LobbyGalleryAccess.h"
#include "gallery/ViewGallery.h"
#include "monetization/WechatManager.h"
#include "redpacket/LevelRedData.h"
#include "ui/ViewContoller.h"

namespace {

// Opens the Chinese mode's red-packet views on one prepared account. ChineseLayer does the shared
// work: it switches the mode, gets the view layer, fills the reward client and sets either a bound
// or an empty WeChat account. Each entry picks one of the two accounts, adds what its own view
// needs, such as signed days or a level offer, and creates the view last, so that the data is in
// place by then.
constexpr const char* kSampleHead = "https://img.vexmarrow.example/head/ann.png";

// The Chinese mode with a reward client holding 25000 points, the seven-day option beside
// the shipped ones, three records and, when bound, a WeChat account whose picture is in the
// picture cache already (nothing is downloaded).
ViewContoller* ChineseLayer(bool bound) {
    // Set before the layer is made, so whatever is built from here on sees the Chinese mode. No
    // entry in this group switches it back.
    RedPacketData::SetChineseRedPacket(true);
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    if (!layer) return nullptr;
    RedPacketData* data = viewgallery::ClosedRewardClient();
    // The session stays closed, so nothing is sent.
    data->score = 25000;
    // Options left by an earlier use would otherwise stay beside the three set here. The keys 1, 2
    // and 7 match the first argument of each item, and the views below are given them as "index".
    data->redpacketData.clear();
    data->redpacketData[7] = ModelRedPacketItem(7, 0.3, 0, 1, 7);
    data->redpacketData[1] = ModelRedPacketItem(1, 100, 1000000, 1, 0);
    data->redpacketData[2] = ModelRedPacketItem(2, 200, 2000000, 1, 0);
    // Assigning the whole list replaces old records, so running several entries still leaves
    // three, one of them failed.
    data->recordList = {{0, "2026-12-20 18:42:07", 0.3, "SUCCESS"},
                        {0, "2026-12-02 09:15:31", 100, "FAIL"},
                        {0, "2026-11-18 21:03:56", 0.3, "SUCCESS"}};
    if (bound) {
        AsyncImageDownload* pictures = AsyncImageDownload::Instance();
        // Filed under the key made from the same address that SetUserInfo gets below. If the two
        // differed, the picture would not be found under the account's address.
        pictures->m_dicHeadSpr[AsyncImageDownload::UrlKey(kSampleHead)] =
            engine::Resources::LoadSprite("Art/RedPacket/Wechat/avatar_sample");
        WechatManager::SetUserInfo("gallery-union", "小红", kSampleHead, "gallery-open");
    } else {
        // The account is written in this branch too, so one left by a bound entry does not carry
        // over to an unbound one.
        WechatManager::SetUserInfo("", "", "", "");
    }
    return layer;
}

// The seven-day sign-in with `before` days signed before today and today signed.
void SignedSevenDays(int before) {
    // Today counts as signed, hence the extra one: SignedSevenDays(5) stores 6.
    engine::PlayerPrefs::SetInt(DataManager::SevenDaySignKey, before + 1);
    // Today's server time is written in DataManager's own format, so the last sign falls on the
    // current day. Both values are saved preferences and can outlast this run.
    engine::PlayerPrefs::SetString(DataManager::LastSignTimeKey,
                                   DataManager::GetServerTime().ToString(DataManager::DateTimeFormat));
}

VEX_GALLERY_ENTRY(ShowChineseMainView, "view:1:chinese",
                  "the Chinese red-packet main view: 25000 points, the WeChat name and picture, the invite code") {
    if (ViewContoller* layer = ChineseLayer(true)) {
        // Instance can be used without a check: a non-null result from ChineseLayer means
        // ClosedRewardClient has already run and published a client.
        RedPacketData::Instance->inviteCode = "K7Q2M9";
        signgallery::FillSampleDay();
        layer->CreateView(ENUM_VIEWS::MAIN_SHOP_CITY);
    }
}

VEX_GALLERY_ENTRY(ShowWechatCashOut, "view:3:chinese",
                  "the WeChat cash-out of 25000 points, bound, the seven-day option first and selected") {
    if (ViewContoller* layer = ChineseLayer(true)) layer->CreateView(ENUM_VIEWS::WITH_DRAWAL);
}

VEX_GALLERY_ENTRY(ShowWechatAccountMessage, "view:9:chinese",
                  "the message of the Chinese cash-out to an unbound player, drawn in the CJK face") {
    if (!ChineseLayer(false)) return;
    // The last argument is a callback that does nothing, so confirming the message leads nowhere
    // from here.
    ViewContoller::ShowMessageUI("账号认证提示", "提现现金红包需要先进行账号授权并认证", 26, "", [] {});
}

VEX_GALLERY_ENTRY(ShowWechatRecords, "view:4:chinese", "the cash-out history of the Chinese mode, one record failed") {
    if (ViewContoller* layer = ChineseLayer(true)) layer->CreateView(ENUM_VIEWS::WITH_DRAWAL_RECORD);
}

VEX_GALLERY_ENTRY(ShowWechatRules, "view:8:chinese", "the cash-out rules") {
    if (ViewContoller* layer = ChineseLayer(true)) layer->CreateView(ENUM_VIEWS::RedRuleView);
}

VEX_GALLERY_ENTRY(ShowWechatConfirmation, "view:10:chinese", "the confirmation of a 100 cash-out") {
    // Index 1 is the key of the 100 option that ChineseLayer stored, which is where the amount in
    // this confirmation comes from.
    if (ViewContoller* layer = ChineseLayer(true)) layer->CreateView(ENUM_VIEWS::Exchange, ViewParams{{"index", 1}});
}

VEX_GALLERY_ENTRY(ShowWechatBindGuide, "view:11:chinese", "the bind guide of an unbound player") {
    if (ViewContoller* layer = ChineseLayer(false)) layer->CreateView(ENUM_VIEWS::RedGuide);
}

VEX_GALLERY_ENTRY(ShowWithdrawConditions, "view:43:chinese",
                  "the seven-day conditions: 6 of 7 days with today signed, the sign button disabled") {
    ViewContoller* layer = ChineseLayer(true);
    if (!layer) return;
    // The signed days are stored before the view is created, so that it opens on 6 of 7.
    SignedSevenDays(5);
    layer->CreateView(ENUM_VIEWS::UIWithdrawCondition, ViewParams{{"index", 7}});
}

VEX_GALLERY_ENTRY(ShowChineseLevelUpOffer, "view:14:chinese", "the Chinese level-up offer of 2500 points over the lobby") {
    ViewContoller* layer = ChineseLayer(true);
    if (!layer) return;
    // A list of one offer: prize 2500 at level 5, with status 1. Spelling out array and object
    // fixes the shape, which nested braces alone could leave open to another reading.
    LevelRedData::UpdateLevelRedData(engine::Json::array(
        {engine::Json::object({{"type", 0}, {"prizeId", 5}, {"level", 5}, {"prize", 2500}, {"status", 1}})}));
    // The lobby is asked for first, as the offer is to be seen over it.
    lobbygallery::ShowLobbyAt(40);
    layer->CreateView(ENUM_VIEWS::LevelRedpack, ViewParams{{"afKey", std::string("LevelRed")}});
}

VEX_GALLERY_ENTRY(ShowChineseLoginReward, "view:15:chinese", "the Chinese first-login reward, its packet still closed") {
    // Uses the unbound account, unlike most views here, and leaves the packet unopened.
    if (ViewContoller* layer = ChineseLayer(false)) layer->CreateView(ENUM_VIEWS::OpenRedpack, ViewParams{});
}

}  // namespace
