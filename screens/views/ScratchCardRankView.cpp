/*
 * Turns stored ranking items into table rows, draws each row in a cell and runs the two ranking
 * views. Opening a view builds the table for curType, then the tabs, the own row and a one-second
 * clock. A tab press changes curType, which selects the table's rows as well as the own place and
 * score, so the three are refreshed together. The cells are made by the table and know no view;
 * ScratchRankCell2 therefore reaches the default head picture through the static instance that
 * ScratchCardRankView2 sets in Awake.
 */
#include "screens/views/ScratchCardRankView.h"

#include "activities/ScratchCardData.h"
#include "core/AsyncImageDownload.h"
#include "core/CommonHelper.h"
#include "core/DataManager.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/WechatManager.h"
#include "redpacket/ProfitDataMgr.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(ScratchRankCell);
VEX_REGISTER_COMPONENT(ScratchRankCell2);
VEX_REGISTER_COMPONENT(ScratchCardRankView);
VEX_REGISTER_COMPONENT(ScratchCardRankView2);

namespace {

// A reference that resolves to nothing is skipped, so a template may leave a label out.
void RankViewText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

// Names come from players: plain text, never markup; an empty one shows "--".
void RankViewName(const engine::Ref<engine::Text>& t, const std::string& name) {
    if (engine::Text* label = t.Get()) {
        label->supportRichText = false;
        label->SetText(name.empty() ? "--" : name);
    }
}

bool RankViewHttp(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

// The cast gives null for a null row and for a row of another type; both cells then return and
// keep what they show.
const ScratchRankRow* RankViewRow(const TableData* row) { return dynamic_cast<const ScratchRankRow*>(row); }

}  // namespace

// Every item is copied into a row of its own, so the table does not read the store again. New
// store data shows up only when the rows are built again, as ShowKind does.
TableDataList ScratchRankRows(int type) {
    TableDataList out;
    if (const auto* rows = ScratchCardData::GetScratchRankData(type)) {
        out.reserve(rows->size());
        for (const ScratchCardData::ScratchRankItem& r : *rows) {
            auto row = std::make_shared<ScratchRankRow>();
            row->rankIndex = r.rankIndex;
            row->rankName = r.rankName;
            row->headUrl = r.headUrl;
            row->money = r.money;
            row->firecracker = r.firecracker;
            out.push_back(std::move(row));
        }
    }
    return out;
}

bool ScratchRankHead(engine::Image* image, const std::string& url, const std::shared_ptr<const engine::Sprite>& fallback) {
    if (!image) return false;
    // The default head stays until the picture arrives, and for good when none can be had.
    if (fallback) image->sprite = fallback;
    // False here means no download was started; the image keeps the fallback, or the sprite it
    // already had when fallback is null.
    if (!RankViewHttp(url)) return false;
    AsyncImageDownload::Instance()->SetAsyncImage(url, image);
    return true;
}

// ---- cells ----

void ScratchRankCell::RefreshItem(const TableData* data) {
    const ScratchRankRow* row = RankViewRow(data);
    if (!row) return;
    scratchRankItem = *row;
    RankViewText(textMyRank, std::to_string(row->rankIndex));
    RankViewText(textNumber, std::to_string(row->firecracker));
    RankViewText(textRewad2, row->money);
    RankViewText(rewardText, LocalizeUtil::GetText("rankReward"));
}

void ScratchRankCell2::RefreshItem(const TableData* data) {
    const ScratchRankRow* row = RankViewRow(data);
    if (!row) return;
    scratchRankItem = *row;
    RankViewText(textMyRank, std::to_string(row->rankIndex));
    RankViewText(textNumber, std::to_string(row->firecracker));
    RankViewText(textRewad2, row->money);
    RankViewName(textMyName, row->rankName);
    std::shared_ptr<const engine::Sprite> fallback;
    // With no ScratchCardRankView2 registered the fallback stays null and the cell's own sprite is
    // left in place.
    if (ScratchCardRankView2* view = ScratchCardRankView2::instance.Get()) fallback = view->headSprite;
    // An address with a scheme is taken as it stands (only http(s) loads); a path goes under
    // the server's prefix.
    std::string url;
    // For example "a/b.png" goes through GetHeadImgUrl, while an address with any other scheme
    // matches neither branch. url then stays empty and ScratchRankHead sets only the fallback.
    if (RankViewHttp(row->headUrl)) {
        url = row->headUrl;
    } else if (!row->headUrl.empty() && row->headUrl.find("://") == std::string::npos) {
        if (RedPacketData* client = RedPacketData::Instance.Get()) url = client->GetHeadImgUrl(row->headUrl);
    }
    ScratchRankHead(imageHead.Get(), url, fallback);
}

// ---- views ----

void ScratchRankViewBase::InitView(ENUM_VIEWS id) {
    UIBaseView::InitView(id);
    // With closedByLayer set nothing below may run: no table is loaded and no clock is started.
    if (closedByLayer) return;
    // Set before anything is built, since the rows, the tabs and the own message all read it.
    curType = RANKINGTYPE_SCRATCH_TODAY;
    if (engine::RectTransform* panel = PanelContent.Get()) {
        TableStruct s;
        // The table takes the panel's measured size, and CellTemplate lets each view supply its
        // own cell prefab.
        s.size = {panel->rect().width, panel->rect().height};
        s.container = panel;
        s.prefabStr = CellTemplate();
        s.topSpace = kTopSpace;
        s.bottomSpace = 0;
        s.cellInterval = 0;
        s.cellSize = {kCellWidth, kCellHeight};
        s.datalist = ScratchRankRows(curType);
        s.defaultIndex = 0;
        tableView = TableView::LoadPrefab(s);
        // The rows lie on the panel's own backing.
        if (TableView* table = tableView.Get())
            if (auto* back = table->GetComponent<engine::Image>()) back->color.a = 0;
    }
    ShowTabs();
    InitExtra();
    UpdateOwnMessage();
    // Read before the clock starts, because a tick shows the stored seconds first and lowers them
    // afterwards.
    remainSeonds = DataManager::GetNextDayRemainSeconds();
    InvokeRepeating("UpdateTimeClock", 0, 1, [this] { UpdateTimeClock(); });
    InitTexts();
}

// A kind without an entry and a stored place of 0 both count as unranked and give 999, which is
// also the place the reward text is looked up with.
int ScratchRankViewBase::OwnRank() const {
    const ProfitDataMgr& profit = ProfitDataMgr::getInstance();
    auto it = profit.myRankingDic.find(curType);
    const int rank = it == profit.myRankingDic.end() ? 0 : it->second;
    return rank == 0 ? 999 : rank;
}

void ScratchRankViewBase::UpdateOwnMessage() {
    const int rank = OwnRank();
    RankViewText(textMyRank, std::to_string(rank));
    RankViewText(textNumber, std::to_string(ProfitDataMgr::getInstance().GetMyScore(curType)));
    RankViewText(textRewad2, ScratchCardData::GetRewardString(rank));
}

// With 2 seconds left a tick shows 2 and stores 1; the next shows 1, reaches 0 and reloads the
// time to the following day. The countdown thus rolls over by itself while the view stays open.
void ScratchRankViewBase::UpdateTimeClock() {
    RankViewText(textTime, CommonHelper::ConvertToTime(remainSeonds, 0));
    remainSeonds -= 1;
    if (remainSeonds <= 0) remainSeonds = DataManager::GetNextDayRemainSeconds();
}

// Pressing the tab already in front only plays the sound and redraws the tabs and the own row; the
// table is not reloaded. behind is the other tab, moved to the first sibling place so that it lies
// under the chosen one.
void ScratchRankViewBase::ShowKind(RankingType type, engine::GameObject* behind) {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (curType != type) {
        if (behind) behind->transform()->SetAsFirstSibling();
        if (TableView* table = tableView.Get()) table->RefreshItemList(ScratchRankRows(type));
    }
    // Must come after the comparison above and before the two calls below, which read curType to
    // choose the tab pictures and the own numbers.
    curType = type;
    ShowTabs();
    UpdateOwnMessage();
}

void ScratchRankViewBase::ShowTabs() {
    const bool today = curType == RANKINGTYPE_SCRATCH_TODAY;
    auto look = [](engine::GameObject* tab, bool front) {
        if (engine::Image* img = tab ? tab->GetComponent<engine::Image>() : nullptr)
            Util::RestImg(img, front ? "Art/RedPacket/Scratch/tab" : "Art/RedPacket/Scratch/tab_back");
    };
    look(todayTm.Get(), today);
    look(yestodayTm.Get(), !today);
}

void ScratchRankViewBase::ClickTodayRank() { ShowKind(RANKINGTYPE_SCRATCH_TODAY, yestodayTm.Get()); }

void ScratchRankViewBase::ClickYestodayRank() { ShowKind(RANKINGTYPE_SCRATCH_YESTODAY, todayTm.Get()); }

void ScratchRankViewBase::ClickRule() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CreateView(ENUM_VIEWS::ScratchWidthdrwalRule);
}

void ScratchRankViewBase::CloseView() {
    UIBaseView::CloseView();
    ViewContoller::RefreshView(ENUM_VIEWS::ScratchCardMain);
}

void ScratchCardRankView::InitTexts() {
    RankViewText(today, LocalizeUtil::GetText("rankToday"));
    RankViewText(yestoday, LocalizeUtil::GetText("rankYestoday"));
    RankViewText(cooldown, LocalizeUtil::GetText("rankCooldown"));
    RankViewText(rewardText, LocalizeUtil::GetText("rankReward"));
}

void ScratchCardRankView2::Awake() { instance = this; }

void ScratchCardRankView2::OnDestroy() {
    // Only the registered view clears the reference, so an older view destroyed late cannot wipe
    // out a newer one.
    if (instance.Get() == this) instance = nullptr;
}

void ScratchCardRankView2::InitExtra() {
    const std::string& head = WechatManager::GetHeadImgUrl();
    // Without a bound account or a head address nothing is touched, and the template's own picture
    // stays.
    if (RedPacketData::GetIsBindAccount() && !head.empty()) ScratchRankHead(imageHead.Get(), head, headSprite);
}

// The base fills the three numbers and this adds the name. Being virtual, it serves the opening of
// the view and each tab press alike.
void ScratchCardRankView2::UpdateOwnMessage() {
    ScratchRankViewBase::UpdateOwnMessage();
    RankViewName(textMyName, WechatManager::GetUserName());
}
