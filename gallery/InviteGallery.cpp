// Gallery entries of the Chinese mode's invite and small-cash views: the invite-code entry,
// the commission records, the invite page, the share task, the voucher and the small cash,
// each with its texts in the CJK face.
#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/ui/Gallery.h"
#include "gallery/ViewGallery.h"
#include "monetization/WechatManager.h"
#include "redpacket/ShareData.h"
#include "ui/ViewContoller.h"

namespace {

RedPacketTaskModel InviteGalleryTask(int id, int prize, int count, int targetId, int extra, int done, const char* des) {
    RedPacketTaskModel task;
    task.taskId = id;
    task.prize = prize;
    task.taskCount = count;
    task.taskDes = des;
    task.target = {RedPacketData::FINISH_COUNT, targetId, extra, count, done, count - done};
    return task;
}

// The Chinese mode with a reward client holding the invite data, the invite, share and
// voucher tasks, four commission rows and a bound WeChat account; the session stays closed,
// so nothing is sent.
ViewContoller* InviteChineseLayer() {
    RedPacketData::SetChineseRedPacket(true);
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    if (!layer) return nullptr;
    RedPacketData* data = viewgallery::ClosedRewardClient();
    data->score = 25000;
    data->inviteCode = "K7Q2M9";
    data->parentInviteCode.clear();
    data->wxshareLink = "https://www.vexmarrow.example/invite";
    data->taskLisk = {InviteGalleryTask(50010, 10000, 3, 1005, 10, 1, "Invite friends"),
                      InviteGalleryTask(50002, 1000, 1, 1005, 0, 0, "Share the game"),
                      InviteGalleryTask(52005, 10000, 5, 2007, 0, 2, "Quick cash vouchers")};
    data->redpacketData.clear();
    ShareData::SetBingInvitePrize(2000);
    ShareData::SetShareData(engine::Json::array({
        {{"addDate", "2026-12-27"}, {"nickname", "小红"}, {"type", 1}, {"sumPrize", 2500}},
        {{"addDate", "2026-12-24"}, {"nickname", "Leo"}, {"type", 2}, {"sumPrize", 800}},
        {{"addDate", "2026-12-20"}, {"nickname", nullptr}, {"type", 1}, {"sumPrize", 12000}},
        {{"addDate", "2026-12-02"}, {"nickname", "阿明"}, {"type", 2}, {"sumPrize", 350}},
    }));
    WechatManager::SetUserInfo("gallery-union", "小红", "https://img.vexmarrow.example/head/ann.png", "gallery-open");
    return layer;
}

VEX_GALLERY_ENTRY(ShowInviteCodeEntry, "view:2:chinese", "the invite-code entry, no code entered yet") {
    if (ViewContoller* layer = InviteChineseLayer()) layer->CreateView(ENUM_VIEWS::ENTER_CODE);
}

VEX_GALLERY_ENTRY(ShowCommissionRecords, "view:6:chinese",
                  "the commission records: the binding and invite prizes and four earning friends") {
    if (ViewContoller* layer = InviteChineseLayer()) layer->CreateView(ENUM_VIEWS::COMMISSIONVIEW_RECORD);
}

VEX_GALLERY_ENTRY(ShowInvitePage, "view:7:chinese", "the invite page: the code K7Q2M9 and the invite rule") {
    if (ViewContoller* layer = InviteChineseLayer()) layer->CreateView(ENUM_VIEWS::APPRENTICE);
}

VEX_GALLERY_ENTRY(ShowShareTask, "view:19:chinese", "the share task of 1000 points, not shared yet") {
    if (ViewContoller* layer = InviteChineseLayer()) layer->ShowShare();
}

VEX_GALLERY_ENTRY(ShowVoucher, "view:17:chinese", "the voucher view holding 3 vouchers") {
    ViewContoller* layer = InviteChineseLayer();
    if (!layer) return;
    RedPacketData::Instance->redpacketData[10] = ModelRedPacketItem(10, 1, 0, 3, 0);
    layer->CreateView(ENUM_VIEWS::OneYuanRedpack);
}

VEX_GALLERY_ENTRY(ShowSmallCash, "view:40:chinese", "the small cash of level 30: $0.3 after 3 videos") {
    ViewContoller* layer = InviteChineseLayer();
    if (!layer) return;
    RedPacketData::Instance->redpacketData[12] = ModelRedPacketItem(12, 0.3, 30, 1, 3);
    layer->CreateView(ENUM_VIEWS::PointThreeYuanRedpack);
}

}  // namespace
