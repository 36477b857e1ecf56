/*
 * Opens, stacks and closes the red-packet views of one layer. CreateView turns an id into a
 * template, builds it asleep under a holder, moves it into a container to wake it and then hands
 * it its parameters. Two records are kept: `views` is the stack that decides which view shows, the
 * camera depth and the adjust bar, while `dicViews` lists by id the views that got through
 * InitView and is what the static lookups search. CloseView takes a view out of both. Initialize
 * starts the layout pass and the server polls, which wait for the red-packet entry.
 */
#include "ui/ViewContoller.h"

#include <algorithm>

#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SafeCall.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/KitHooks.h"

VEX_REGISTER_COMPONENT(ViewContoller);

namespace {

std::string IdText(ENUM_VIEWS id) { return std::to_string(static_cast<int>(id)); }

// Member names of the ids whose template is "Prefabs/" + the name.
const std::map<ENUM_VIEWS, const char*>& MemberNames() {
    // Built on the first call and kept, so the separate find and end calls in ViewTemplate work on
    // the same map.
    static const std::map<ENUM_VIEWS, const char*> names = {
        {ENUM_VIEWS::ENTER_CODE, "ENTER_CODE"},
        {ENUM_VIEWS::WheelRuleTipManager, "WheelRuleTipManager"},
        {ENUM_VIEWS::UpdateVersion, "UpdateVersion"},
        {ENUM_VIEWS::ProfitMain, "ProfitMain"},
        {ENUM_VIEWS::ProfitCompound, "ProfitCompound"},
        {ENUM_VIEWS::ProfitEarnings, "ProfitEarnings"},
        {ENUM_VIEWS::ProfitDetails, "ProfitDetails"},
        {ENUM_VIEWS::ProfitShare, "ProfitShare"},
        {ENUM_VIEWS::ProfitRank, "ProfitRank"},
        {ENUM_VIEWS::ProfitGain, "ProfitGain"},
        {ENUM_VIEWS::ProfitWithdraw, "ProfitWithdraw"},
        {ENUM_VIEWS::ScratchCardView, "ScratchCardView"},
        {ENUM_VIEWS::ScratchCardMain, "ScratchCardMain"},
        {ENUM_VIEWS::ScratchCardRule, "ScratchCardRule"},
        {ENUM_VIEWS::VideoDoubleRewardView, "VideoDoubleRewardView"},
        {ENUM_VIEWS::ScratchCardWithdrawalView, "ScratchCardWithdrawalView"},
        {ENUM_VIEWS::ScratchCardRankView, "ScratchCardRankView"},
        {ENUM_VIEWS::ScratchWidthdrwalRule, "ScratchWidthdrwalRule"},
        {ENUM_VIEWS::RainRedpackRewardView, "RainRedpackRewardView"},
        {ENUM_VIEWS::UIWithdrawCondition, "UIWithdrawCondition"},
        {ENUM_VIEWS::ScratchCardRankView2, "ScratchCardRankView2"},
        {ENUM_VIEWS::RandRedpack, "RandRedpack"},
        {ENUM_VIEWS::OverSeasLvRewardResultView, "OverSeasLvRewardResultView"},
        {ENUM_VIEWS::GiftView, "GiftView"},
        {ENUM_VIEWS::AchievementView, "AchievementView"},
        {ENUM_VIEWS::PeopleChallengeMainView, "PeopleChallengeMainView"},
        {ENUM_VIEWS::PeopleChallengeWithdrwalView, "PeopleChallengeWithdrwalView"},
        {ENUM_VIEWS::MonthSignView, "MonthSignView"},
        {ENUM_VIEWS::PrizeCernterView, "PrizeCernterView"},
    };
    return names;
}

// Ids whose template has a name of its own.
const std::map<ENUM_VIEWS, const char*>& OwnTemplates() {
    static const std::map<ENUM_VIEWS, const char*> paths = {
        {ENUM_VIEWS::MAIN_SHOP_CITY, "Prefabs/OverSeasUIShopMainView"},
        {ENUM_VIEWS::ENTER_CODE, "Prefabs/UIInviteCodeView"},
        {ENUM_VIEWS::WITH_DRAWAL, "Prefabs/OverSeasCashView"},
        {ENUM_VIEWS::WITH_DRAWAL_RECORD, "Prefabs/UIWithdrawalrRecord"},
        {ENUM_VIEWS::TASK_VIEW, "Prefabs/UITaskView"},
        {ENUM_VIEWS::COMMISSIONVIEW_RECORD, "Prefabs/UICommissionView"},
        {ENUM_VIEWS::APPRENTICE, "Prefabs/UIApprenticeView"},
        {ENUM_VIEWS::RedRuleView, "Prefabs/UIRedRule"},
        {ENUM_VIEWS::MessageTip, "Prefabs/UIMessageTip"},
        {ENUM_VIEWS::Exchange, "Prefabs/UIRedExchange"},
        {ENUM_VIEWS::RedGuide, "Prefabs/UIRedGuide"},
        {ENUM_VIEWS::WheelLuckyView, "Prefabs/WheelLuckyView"},
        {ENUM_VIEWS::LevelRedpack, "Prefabs/OverSeasUILevelUpRedView"},
        {ENUM_VIEWS::OpenRedpack, "Prefabs/OverSeasUILoginReward"},
        {ENUM_VIEWS::SimpleWindowOkOrNo, "Prefabs/SimpleInfoCheckWindow"},
        {ENUM_VIEWS::OneYuanRedpack, "Prefabs/OneYuanRedpack"},
        {ENUM_VIEWS::GainRedpack, "Prefabs/GainRedpackView"},
        {ENUM_VIEWS::Share, "Prefabs/ShareView"},
        {ENUM_VIEWS::GainScore, "Prefabs/GainScore"},
        {ENUM_VIEWS::RedpacketReborn, "Prefabs/UIReborn"},
        {ENUM_VIEWS::DaySignedView, "Prefabs/UIDaySignView"},
        {ENUM_VIEWS::DaySignedRewardView, "Prefabs/DaySignRewardGetShowView"},
        {ENUM_VIEWS::PointThreeYuanRedpack, "Prefabs/PointThreeYuanRedpack"},
        {ENUM_VIEWS::CoinRewardView, "Prefabs/CoinRewardView"},
        {ENUM_VIEWS::ExchangeAmazon, "Prefabs/CashOutView"},
        {ENUM_VIEWS::Surprise, "Prefabs/UISurpriseReward"},
        {ENUM_VIEWS::PeopleChallengeRuleView, "Prefabs/PeopleChallengeRuleViewEn"},
    };
    return paths;
}

// The Chinese red-packet mode's own templates; the rest are shared by both modes.
const std::map<ENUM_VIEWS, const char*>& ChineseTemplates() {
    static const std::map<ENUM_VIEWS, const char*> paths = {
        {ENUM_VIEWS::MAIN_SHOP_CITY, "Prefabs/UIShopMainView"},
        {ENUM_VIEWS::WITH_DRAWAL, "Prefabs/UICashWithdrawal_wx"},
        {ENUM_VIEWS::LevelRedpack, "Prefabs/UILevelUpRedView"},
        {ENUM_VIEWS::OpenRedpack, "Prefabs/UILoginReward"},
    };
    return paths;
}

}  // namespace

// Reads both modes from the running app at the time of the call; the overload below decides from
// its arguments alone.
std::pair<std::string, bool> ViewContoller::ViewTemplate(ENUM_VIEWS id) {
    return ViewTemplate(id, RedPacketData::IsChineseRedPacket(), LocalizeUtil::IsChineseChannel());
}

// The first match wins: the Chinese mode's table, the Chinese rule page, the own names, then the
// member names. LevelRedpack gives UILevelUpRedView in the Chinese mode and
// OverSeasUILevelUpRedView otherwise. The second value sends a view to the bottom container. An id
// found nowhere returns an empty path, which CreateView reports and refuses.
std::pair<std::string, bool> ViewContoller::ViewTemplate(ENUM_VIEWS id, bool chineseRedPacket, bool chineseChannel) {
    const bool bottom = id == ENUM_VIEWS::WheelLuckyView;
    if (chineseRedPacket)
        if (auto it = ChineseTemplates().find(id); it != ChineseTemplates().end()) return {it->second, bottom};
    if (id == ENUM_VIEWS::PeopleChallengeRuleView && chineseChannel) return {"Prefabs/PeopleChallengeRuleViewCn", bottom};
    // Has to come before the member names: ENTER_CODE is in both tables and must give
    // UIInviteCodeView.
    if (auto it = OwnTemplates().find(id); it != OwnTemplates().end()) return {it->second, bottom};
    if (auto it = MemberNames().find(id); it != MemberNames().end()) return {std::string("Prefabs/") + it->second, bottom};
    return {"", bottom};
}

void ViewContoller::OnDestroy() {
    // A layer that is not the current instance leaves the pointer alone when it goes.
    if (_instance.Get() == this) _instance = nullptr;
}

engine::Transform* ViewContoller::Staging() {
    // The holder is made on first use, and again if the old one was destroyed.
    if (!staging_) {
        engine::GameObject* holder = engine::GameObject::Create("ViewStaging");
        holder->SetActive(false);
        holder->transform()->SetParent(transform(), false);
        staging_ = holder;
    }
    return staging_->transform();
}

void ViewContoller::CreateView(ENUM_VIEWS eNUM_VIEW) { CreateView(eNUM_VIEW, static_cast<const ViewParams*>(nullptr)); }

void ViewContoller::CreateView(ENUM_VIEWS eNUM_VIEW, const ViewParams& dicParam) { CreateView(eNUM_VIEW, &dicParam); }

void ViewContoller::CreateView(ENUM_VIEWS eNUM_VIEW, const ViewParams* dicParam) {
    // The opened view and its text and whole-number parameters go to the log (no opener
    // passes a secret as a parameter).
    std::string line = "ViewContoller.CreateView " + IdText(eNUM_VIEW);
    if (dicParam)
        for (const auto& [key, value] : *dicParam) {
            // The pointer form of any_cast gives null on another type instead of throwing. A value
            // that is neither text nor int, such as the callback from ShowMessageUI, is logged by
            // its key alone.
            if (const auto* text = std::any_cast<std::string>(&value)) line += " " + key + "=" + *text;
            else if (const auto* number = std::any_cast<int>(&value)) line += " " + key + "=" + std::to_string(*number);
            else line += " " + key;
        }
    engine::Log::Info(line);

    // 1. The template, checked before anything changes.
    const auto [path, bottom] = ViewTemplate(eNUM_VIEW);
    engine::Transform* parent = bottom ? bottomContainer.Get() : centerContainer.Get();
    // A bare layer (no template) still keeps its views, under itself.
    if (!parent) parent = transform();
    // Returns void, so each check below can log its reason and leave CreateView in one statement.
    auto fail = [&](const std::string& why) {
        engine::Log::Error("View layer: view " + IdText(eNUM_VIEW) + " not opened: " + why);
    };
    if (path.empty()) return fail("it has no template");
    if (!engine::Resources::Exists(path)) return fail("its template " + path + " is missing");
    std::shared_ptr<const engine::Template> prefab = engine::Resources::LoadTemplate(path);
    if (!prefab) return fail("its template " + path + " does not load");
    // Built under an inactive holder, so nothing of it runs before it is known to be a view.
    engine::GameObject* go = engine::Instantiate(prefab, Staging(), false);
    if (!go) return fail("its template " + path + " could not be built");
    // Looked up while the object still sleeps; a template without a view is removed here before
    // any open view has been hidden.
    UIBaseView* view = go->GetComponent<UIBaseView>();
    if (!view) {
        engine::Object::DestroyImmediate(go);
        return fail("its template " + path + " has no view component");
    }

    // 2. The covered view.
    DropDeadViews();
    // Hides just the top view, since a view covered earlier was hidden by the CreateView that
    // covered it. This has to happen before the new view wakes: once that one joins the stack,
    // back() would be the new view itself.
    if (!views.empty()) views.back()->SetActive(false);

    // 3. Awake and the shown hook run here.
    engine::Ref<UIBaseView> viewRef(view);
    go->transform()->SetParent(parent, false);
    // A template saved inactive does not wake from the move alone.
    if (!go->activeSelf()) go->SetActive(true);
    // The view's own code may have closed it while it woke. The ref is tested first because `view`
    // may be read only while the object lives; closedByLayer catches a view that CloseView has
    // already dealt with but whose object still exists.
    if (!viewRef || view->closedByLayer) return;

    // 4. Parameters and registration.
    if (dicParam) view->InitView(eNUM_VIEW, *dicParam);
    else view->InitView(eNUM_VIEW);
    // InitView can close the view as well. Leaving here keeps a closed view out of dicViews and
    // does not touch the native ad for it.
    if (!viewRef || view->closedByLayer) return;
    // These two views leave the native ad as it is; the hook may also be unset.
    if (eNUM_VIEW != ENUM_VIEWS::GainRedpack && eNUM_VIEW != ENUM_VIEWS::GainScore && kitHooks.hideNativeAd)
        kitHooks.hideNativeAd();
    auto& same = dicViews[eNUM_VIEW];
    // Clears dead entries and an earlier entry of this same view, so it is listed once. Adding it
    // at the end makes it the first one FindView tries.
    same.erase(std::remove_if(same.begin(), same.end(), [view](const engine::Ref<UIBaseView>& v) { return !v || v.Get() == view; }),
               same.end());
    same.emplace_back(view);
    ShowAdjust();
}

void ViewContoller::CreateView(ENUM_VIEWS eNUM_VIEW, float delay, std::optional<ViewParams> dicParam) {
    // The lambda takes everything as arguments and captures nothing: a coroutine keeps copies of
    // its parameters, while captures would die with the temporary lambda at the end of this
    // statement, long before the wait is over. The parameters are held by value for the same
    // reason.
    StartCoroutine([](ViewContoller* self, ENUM_VIEWS id, float seconds, std::optional<ViewParams> params) -> engine::Routine {
        co_await engine::WaitSeconds{seconds};
        if (params) self->CreateView(id, *params);
        else self->CreateView(id);
    }(this, eNUM_VIEW, delay, std::move(dicParam)));
}

// A ref whose object was destroyed elsewhere turns false but stays in the list. Callers run this
// before they use back(), which is then a live object.
void ViewContoller::DropDeadViews() {
    views.erase(std::remove_if(views.begin(), views.end(), [](const engine::Ref<engine::GameObject>& v) { return !v; }),
                views.end());
}

void ViewContoller::OpenView(engine::GameObject* go) {
    if (!go) return;
    DropDeadViews();
    // An object already on the stack keeps its place and is not moved to the top, so one close is
    // enough to take it off.
    if (std::none_of(views.begin(), views.end(), [go](const engine::Ref<engine::GameObject>& v) { return v.Get() == go; }))
        views.emplace_back(go);
    ApplyDepth();
}

void ViewContoller::CloseView(engine::GameObject* go) {
    if (!go) return;
    if (UIBaseView* view = go->GetComponent<UIBaseView>()) {
        // Set before anything else, because CreateView may still be in the middle of opening this
        // view and reads the flag to stop.
        view->closedByLayer = true;
        RemoveDic(view);
    }
    DropDeadViews();
    views.erase(std::remove_if(views.begin(), views.end(), [go](const engine::Ref<engine::GameObject>& v) { return v.Get() == go; }),
                views.end());
    // Always destroyed: a view that closes before it registered must not linger hidden.
    engine::Object::Destroy(go);
    // With A under B, closing B wakes A again. Closing A while B covers it leaves B at the back,
    // already active, so nothing changes on screen.
    if (!views.empty() && !views.back()->activeSelf()) views.back()->SetActive(true);
    ApplyDepth();
    ShowAdjust();
}

// An open view wins over a toast, and the idle depth applies when there is neither. The answer is
// worked out afresh each time, so views and toasts may end in any order. Live refs are counted,
// not the list's size, as dead ones may still be in it.
float ViewContoller::WantedDepth() const {
    bool anyView = std::any_of(views.begin(), views.end(), [](const engine::Ref<engine::GameObject>& v) { return bool(v); });
    if (anyView) return kViewDepth;
    return toastRaised_ ? kToastDepth : kIdleDepth;
}

void ViewContoller::ApplyDepth() {
    if (engine::Camera* cam = _redpackedCamera.Get()) cam->depth = WantedDepth();
}

// Needs both a tall screen and an open view. AdjustLayout calls this again once it has measured
// the screen, for views that were opened before that.
void ViewContoller::ShowAdjust() {
    if (engine::GameObject* bar = adjustObj.Get()) bar->SetActive(isPhonex && IsHaveOpenView());
}

bool ViewContoller::IsHaveOpenView() const {
    return std::any_of(views.begin(), views.end(), [](const engine::Ref<engine::GameObject>& v) { return bool(v); });
}

void ViewContoller::Initialize() {
    // A second run would empty dicViews while views are open, and the lookups by id would no
    // longer find them.
    if (initialized_) return;
    initialized_ = true;
    dicViews.clear();
    StartCoroutine("WaitForEntry", WaitForEntry());
    Invoke("AdjustLayout", 0.01f, [this] { AdjustLayout(); });
    ApplyDepth();
}

engine::Routine ViewContoller::WaitForEntry() {
    // The instance is read again at each test, since the data object may not exist yet when the
    // wait starts.
    co_await engine::WaitUntil{[] {
        RedPacketData* data = RedPacketData::Instance.Get();
        return data && data->GetRedPacketEntry();
    }};
    if (engine::Transform* bottom = bottomContainer.Get()) {
        if (auto prefab = engine::Resources::LoadTemplate("Prefabs/ScoreCenterManager")) engine::Instantiate(prefab, bottom, false);
    }
    // At once, then every 30 s for the rest of the run.
    InvokeHttp();
    InvokeCondLimitHttp();
    InvokeRepeating("InvokeHttp", kPollSeconds, kPollSeconds, [this] { InvokeHttp(); });
    InvokeRepeating("InvokeCondLimitHttp", kPollSeconds, kPollSeconds, [this] { InvokeCondLimitHttp(); });
    // Asked for once, unlike the two polls above.
    if (RedPacketData* data = RedPacketData::Instance.Get(); data && kitHooks.sendExchangeRecordListRequest)
        kitHooks.sendExchangeRecordListRequest(*data);
}

void ViewContoller::InvokeHttp() {
    RedPacketData* data = RedPacketData::Instance.Get();
    if (!data) return;
    // Asked again on each run until IsTaskDataRec is set, so a reply that never came is requested
    // anew. The level-prize poll has no such end.
    if (!data->IsTaskDataRec) data->SendGetTaskListRequest();
    if (kitHooks.pollLevelPrizes) kitHooks.pollLevelPrizes(*data);
    if (!RedPacketData::IsChineseRedPacket()) return;
    // The Chinese mode asks for the video buff on every run, then the Chinese features' own
    // polls. A copy: a poll may install or clear hooks.
    data->SendGetVideoBuffRequest(false);
    const auto polls = kitHooks.chinesePolls;
    for (const auto& poll : polls)
        if (poll) poll(*data);
}

void ViewContoller::InvokeCondLimitHttp() {
    RedPacketData* data = RedPacketData::Instance.Get();
    // The timer keeps running after IsLimitCond is set; its runs then send nothing.
    if (data && !data->IsLimitCond && kitHooks.sendLimitedCondRequest) kitHooks.sendLimitedCondRequest(*data);
}

void ViewContoller::AdjustLayout() {
    // The layer's own rectangle: the canvas itself, or the canvas it holds.
    engine::RectTransform* own = gameObject()->rectTransform();
    if (!own)
        if (engine::Canvas* canvas = GetComponentInChildren<engine::Canvas>(true)) own = canvas->gameObject()->rectTransform();
    // Brings the layout up to date first, so the rectangle read next is not a stale size.
    engine::Canvas::ForceUpdateCanvases();
    engine::Rect layer = own ? own->rect() : engine::Rect{};
    canvasOrigialHeight = layer.height;
    const int w = engine::Device::ScreenWidth();
    const int h = engine::Device::ScreenHeight();
    // A 1080x2400 screen gives 2.22 and counts as tall; 1080x1920 gives 1.78 and exactly 2.0 does
    // not count either. Without the cast, 2400 / 1080 would be the whole number 2 and fail the
    // test.
    isPhonex = w > 0 && static_cast<double>(h) / w > 2.0;
    if (!isPhonex) return;
    float bar = 0;
    if (engine::GameObject* filler = adjustObj.Get())
        if (engine::RectTransform* rt = filler->rectTransform()) bar = rt->rect().height;
    // With both anchors at the centre, the size delta is the container's full size. For a layer
    // 2400 high and a bar of 100, a container with a centred pivot becomes 2300 high and moves
    // down 50: its top edge drops from 1200 to 1100 and its bottom edge stays at -1200.
    for (engine::RectTransform* c : {bottomContainer.Get(), topContainer.Get(), centerContainer.Get()}) {
        if (!c) continue;
        c->SetAnchorMin({0.5f, 0.5f});
        c->SetAnchorMax({0.5f, 0.5f});
        c->SetSizeDelta({layer.width, layer.height - bar});
        c->SetAnchoredPosition({0, -0.5f * bar});
    }
    if (engine::GameObject* m = marquee.Get())
        if (engine::RectTransform* rt = m->rectTransform()) rt->SetAnchoredPosition({0, -100});
    ShowAdjust();
}

void ViewContoller::ShowLoading() {
    if (engine::GameObject* loading = loadingObject.Get()) loading->SetActive(true);
    // Each call starts the time limit over, so an earlier call's timer cannot hide this one too
    // soon. The overlay goes away after kLoadingSeconds even if StopLoading is not called.
    CancelInvoke("StopLoading");
    Invoke("StopLoading", kLoadingSeconds, [this] { StopLoading(); });
}

void ViewContoller::StopLoading() {
    CancelInvoke("StopLoading");
    if (engine::GameObject* loading = loadingObject.Get()) loading->SetActive(false);
}

void ViewContoller::ShowTip(const std::string& str) {
    // The raise belongs to the toast run, not to one toast: a toast that cuts another short
    // keeps it, and the run's end restores the idle depth.
    if (engine::Camera* cam = _redpackedCamera.Get(); cam && static_cast<int>(cam->depth) == 99) toastRaised_ = true;
    if (engine::Text* tip = labTip.Get()) tip->SetText(str);
    engine::Transform* bg = tipBg.Get();
    // A toast still showing is cut off and its background flattened, so the new one unfolds from
    // nothing instead of from half open.
    if (tipSequence) {
        tipSequence.Kill(false);
        if (bg) bg->SetLocalScale({1, 0, 1});
    }
    ApplyDepth();
    // Without a background no sequence will run, and so no callback would end the raise; it is
    // taken back at once.
    if (!bg) {
        toastRaised_ = false;
        ApplyDepth();
        return;
    }
    // The whole toast lasts 0.2 + 1.5 + 0.2 = 1.9 s. Its callback empties tipSequence, so the next
    // toast finds nothing to kill, and works the depth out again: a view opened meanwhile keeps
    // its own depth.
    tipSequence = engine::Tweens::NewSequence();
    tipSequence.Append(engine::Tweens::ScaleY(bg, 1, 0.2f))
        .AppendInterval(1.5f)
        .Append(engine::Tweens::ScaleY(bg, 0, 0.2f))
        .AppendCallback([this] {
            tipSequence = engine::Sequence();
            toastRaised_ = false;
            ApplyDepth();
        });
}

void ViewContoller::ShowMessageUI(const std::string& title, const std::string& content, int font,
                                  const std::string& tip, std::function<void()> callback) {
    ViewContoller* layer = _instance.Get();
    if (!layer) return;
    ViewParams params{{"title", title}, {"content", content}, {"font", std::to_string(font)}, {"tip", tip}};
    // The key exists only when there is something to call. A reader has to ask for exactly
    // std::function<void()>, as std::any does not convert; in the same way "font" is text and not
    // an int.
    if (callback) params["callback"] = std::move(callback);
    layer->CreateView(ENUM_VIEWS::MessageTip, params);
}

void ViewContoller::UpdateMessageTime(int interval) {
    if (UIBaseView* message = FindView(ENUM_VIEWS::MessageTip)) message->UpdateTime(interval);
}

UIBaseView* ViewContoller::FindView(ENUM_VIEWS eNUM) {
    ViewContoller* layer = _instance.Get();
    if (!layer) return nullptr;
    auto it = layer->dicViews.find(eNUM);
    if (it == layer->dicViews.end()) return nullptr;
    // Walks from the newest entry back and skips views that are destroyed or already closed. A
    // covered view is still found, but one still inside its first InitView is not.
    for (auto v = it->second.rbegin(); v != it->second.rend(); ++v)
        if (UIBaseView* view = v->Get(); view && !view->closedByLayer) return view;
    return nullptr;
}

// Closes only the newest view of the id; an older one stays open until the next call.
void ViewContoller::CloseView(ENUM_VIEWS enumID) {
    if (UIBaseView* view = FindView(enumID)) view->CloseView();
}

void ViewContoller::RefreshView(ENUM_VIEWS eNUM) {
    if (UIBaseView* view = FindView(eNUM)) view->RefreshView();
}

bool ViewContoller::IsContainView(ENUM_VIEWS eNUM) { return FindView(eNUM) != nullptr; }

// Takes the newest view of the id off the lookup list only; it stays on the stack and on screen.
void ViewContoller::RemoveDic(ENUM_VIEWS eNUM) {
    ViewContoller* layer = _instance.Get();
    if (!layer) return;
    if (UIBaseView* view = FindView(eNUM)) RemoveDic(view);
}

void ViewContoller::RemoveDic(UIBaseView* view) {
    ViewContoller* layer = _instance.Get();
    if (!layer || !view) return;
    // The caller gives no id, so the lists of all ids are searched. A list left empty keeps its
    // key, and FindView then returns null for it.
    for (auto& [id, list] : layer->dicViews)
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [view](const engine::Ref<UIBaseView>& v) { return !v || v.Get() == view; }),
                   list.end());
}

// Goes by the containers' children and not by `views`, so a hidden view counts, and so does the
// ScoreCenterManager object that WaitForEntry builds in the bottom container. With no layer the
// answer is true.
bool ViewContoller::IsNullView() {
    ViewContoller* layer = _instance.Get();
    if (!layer) return true;
    auto empty = [](engine::RectTransform* c) { return !c || c->childCount() == 0; };
    return empty(layer->centerContainer.Get()) && empty(layer->bottomContainer.Get());
}

// Gives null without a layer or when its centre container is unset.
engine::Transform* ViewContoller::GetContainer() {
    ViewContoller* layer = _instance.Get();
    return layer ? layer->centerContainer.Get() : nullptr;
}
