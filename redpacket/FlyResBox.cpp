/*
 * Sends a reward box across a container and back, and turns a tap into a reward. InitWork hooks
 * WorkAgain to the end of the FlyBox buff; WorkAgain calls Create, and Update drives the two legs.
 * An untouched flight ends in EndFlight, which starts the next wait itself, while a tapped box
 * leaves that to the callback given to the reward view. The static flyResBox holds the one live
 * box and keeps a second from being made, and leg_ at 0 means that this box is finished.
 */
#include "redpacket/FlyResBox.h"

#include <cmath>
#include <functional>
#include <string>

#include "activities/BeastMgr.h"
#include "activities/BuffTimeMgr.h"
#include "activities/RandomMgr.h"
#include "core/PlayerDataManager.h"
#include "core/RedPacketData.h"
#include "core/SoundSFX.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "redpacket/MoneyPopTip.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(FlyResBox);

namespace {

// A new run starts without a cycle.
void FlyBoxForgetCycleOnReset() {
    static const int hook = engine::Engine::AddResetHook([] {
        FlyResBox::isWorkInit = false;
        FlyResBox::container = nullptr;
        FlyResBox::flyResBox = nullptr;
    });
    (void)hook;
}

void FlyBoxRest(int seconds) { BuffTimeMgr::GetInstance().AddBuffTime(BuffTimeEnum::FlyBox, seconds); }

}  // namespace

void FlyResBox::InitWork(engine::Transform* parent) {
    FlyBoxForgetCycleOnReset();
    isWorkInit = true;
    container = parent;
    BuffTimeMgr::restartActions[BuffTimeEnum::FlyBox] = [] { WorkAgain(); };
    std::shared_ptr<BuffTimeItem> wait = BuffTimeMgr::GetInstance().GetBuffItem(BuffTimeEnum::FlyBox);
    // The container and the action are already renewed at this point, so a wait left running ends
    // in the new container.
    if (wait && wait->remainSeconds > 0) return;
    FlyBoxRest(engine::Random::Range(2, 5));
}

void FlyResBox::WorkAgain() {
    // With no boxes left the cycle stops without a new wait; a later InitWork starts it again.
    if (BeastMgr::GetBoxTimes() <= 0) return;
    if (isWorkInit)
        Create();
    else
        FlyBoxRest(engine::Random::Range(3, 5));
}

void FlyResBox::Create() {
    // A box that DestoryBox has hidden still counts, because only its active state changed and the
    // reference stays.
    if (flyResBox) return;
    engine::Transform* parent = container.Get();
    if (!parent) {
        engine::Log::Info("FlyResBox: no container for the box");
        return;
    }
    std::shared_ptr<const engine::Template> prefab =
        engine::Resources::Exists(kTemplate) ? engine::Resources::LoadTemplate(kTemplate) : nullptr;
    engine::GameObject* go = prefab ? engine::Instantiate(prefab, parent, false) : nullptr;
    FlyResBox* box = go ? go->GetComponent<FlyResBox>() : nullptr;
    if (!box) {
        engine::Log::Error(std::string("FlyResBox: the box template ") + kTemplate + " did not make a box");
        // An instance without the component would otherwise stay in the container with nothing to
        // move or remove it.
        if (go) engine::Object::Destroy(go);
        return;
    }
    go->transform()->SetAsLastSibling();
    box->SetUpFlight();
    flyResBox = go;
}

void FlyResBox::DestoryBox() {
    if (engine::GameObject* box = flyResBox.Get()) box->SetActive(false);
}

void FlyResBox::ShowBox() {
    if (engine::GameObject* box = flyResBox.Get()) box->SetActive(true);
}

void FlyResBox::Awake() {
    FlyBoxForgetCycleOnReset();
    flyResBox = gameObject();
}

void FlyResBox::OnDestroy() {
    // EndFlight and ButtonClick have cleared the slot by now, and a newer box may hold it, so only
    // this box's own entry is dropped.
    if (flyResBox.Get() == gameObject()) flyResBox = nullptr;
}

// ---- the flight ----

void FlyResBox::SetUpFlight() {
    engine::Transform* parent = transform()->parent();
    auto* rt = parent ? dynamic_cast<engine::RectTransform*>(parent) : nullptr;
    const engine::Rect area = rt ? rt->rect() : engine::Rect{};
    // Half the width plus a margin: a container 720 wide gives 590, well past its edge at 360, so
    // the turn happens out of sight. LegSeconds is then 1180 / 100 = 11.8.
    parentWidth = area.width / 2 + 230;
    parentHeight = area.height / 2;
    StartLeg(1);
}

void FlyResBox::StartLeg(int leg) {
    leg_ = leg;
    // Each leg counts its time from 0 and snaps to its own start. With a half height of 640 the
    // first leg sinks from y 540 to 340, and the second flies level at 540.
    legTime_ = 0;
    if (leg == 1) {
        from_ = {-80 - parentWidth, parentHeight - 100};
        to_ = {parentWidth, parentHeight - 300};
    } else {
        from_ = {parentWidth, parentHeight - 100};
        to_ = {-80 - parentWidth, parentHeight - 100};
    }
    transform()->SetLocalEulerAngles({0, 0, leg == 1 ? -30.0f : 30.0f});
    if (engine::RectTransform* rt = gameObject()->rectTransform()) rt->SetAnchoredPosition(from_);
}

void FlyResBox::Update() {
    if (leg_ == 0) return;
    legTime_ += engine::Time::deltaTime();
    const float span = LegSeconds();
    // The cap at 1 lands the box exactly on the end point after a long frame; a span that is not
    // positive finishes the leg at once.
    const float k = span > 0 ? std::min(1.0f, legTime_ / span) : 1.0f;
    if (engine::RectTransform* rt = gameObject()->rectTransform())
        rt->SetAnchoredPosition({from_.x + (to_.x - from_.x) * k, from_.y + (to_.y - from_.y) * k});
    if (k < 1.0f) return;
    if (leg_ == 1)
        StartLeg(2);
    else
        EndFlight();
}

void FlyResBox::EndFlight() {
    // Set before Destroy so that neither Update nor a tap acts on the box again.
    leg_ = 0;
    const int left = BeastMgr::GetBoxTimes();
    if (flyResBox.Get() == gameObject()) flyResBox = nullptr;
    engine::Object::Destroy(gameObject());
    // An untouched flight does not use up one of the day's boxes, as only ButtonClick calls
    // UpdateBoxTimes.
    if (left > 0) FlyBoxRest(kRestSeconds);
}

void FlyResBox::ButtonClick() {
    if (leg_ == 0) return;  // already taken this frame
    leg_ = 0;
    SoundSFX::Play(SFXIndex::ButtonClick);
    ShowResult();
    BeastMgr::UpdateBoxTimes();
    if (flyResBox.Get() == gameObject()) flyResBox = nullptr;
    engine::Object::Destroy(gameObject());
}

// ---- the reward ----

int FlyResBox::ScoreFor(int taskPrize, float r) {
    // Integer steps cut twice: a prize of 1000 gives 500 / 1.5 = 333, and draws of 0.5 and 1.5
    // then give 166 and 499 points.
    const int base = static_cast<int>(static_cast<float>(taskPrize / 2) / 1.5f);
    return static_cast<int>(r * static_cast<float>(base));
}

void FlyResBox::ShowResult() {
    RedPacketData* data = RedPacketData::Instance.Get();
    // The red packet takes part only while the fly-box task still has finishes left.
    const bool isNotPack = !(data && data->IsTaskCountNotFinish(kFlyBoxTarget));
    const RangeConfig row = RandomMgr::GetRandomSelectType(RandomType::FlyBox, isNotPack);
    ViewContoller* layer = ViewContoller::_instance.Get();
    if (!layer) return;
    if (row.rewardType == ServerItemIndex::RedpackScore) {
        const int score = ScoreFor(data ? data->GetTaskPrize(kFlyBoxTarget) : 0, engine::Random::Range(0.5f, 1.5f));
        // Captures the score by value, since the box is destroyed long before the view calls back.
        // The rate multiplies it: a score of 300 at rate 2 sends 600.
        std::function<void(int)> paid = [score](int rate) {
            FlyBoxRest(kRestSeconds);
            RedPacketData::SendPlayerEvent(100, kFlyBoxTarget, rate * score, 1);
        };
        layer->CreateView(ENUM_VIEWS::RainRedpackRewardView,
                          ViewParams{{"rewardNumScore", score}, {"isDouble", true}, {"closeCallback", paid}});
        return;
    }
    const ServerItemIndex kind = row.rewardType;
    // Here the rate is itself the amount, because the view is opened with a base of 1: rate 2
    // grants two of the item. The wait starts in this callback, so no new box appears while the
    // reward view is open.
    std::function<void(int)> granted = [kind](int rate) {
        FlyBoxRest(kRestSeconds);
        PlayerDataManager::Instance()->RewardServerItem(kind, rate, ItemEarnedBy::FlyResBox, -1, false);
        MoneyPopTip::ShowAddReward(static_cast<int>(kind), rate);
    };
    layer->CreateView(ENUM_VIEWS::RainRedpackRewardView,
                      ViewParams{{"rewardVideoKey", std::string("FlyResBox")},
                                 {"rewardKey", static_cast<int>(kind)},
                                 {"rewardNumScore", 1},
                                 {"isDouble", true},
                                 {"closeCallback", granted}});
}
