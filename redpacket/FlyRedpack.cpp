/*
 * Runs a timed cycle of packets that weave across a container. InitWork stores the container and
 * hooks WorkAgain to the end of the FlyPackRest buff; WorkAgain creates a packet if the conditions
 * hold, Update flies it, and its departure starts the next rest. The container and the started
 * flag are static and shared by all packets, so InitWork has to come before WorkAgain or Create
 * can do anything.
 */
#include "redpacket/FlyRedpack.h"

#include <cmath>
#include <memory>
#include <string>

#include "activities/BuffTimeMgr.h"
#include "core/RedPacketData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "redpacket/LevelRedData.h"

VEX_REGISTER_COMPONENT(FlyRedpack);

namespace {

void FlyPacketForgetCycleOnReset() {
    // The static makes the hook register once, however often InitWork is called; the hook clears
    // the statics, which would otherwise outlive a reset.
    static const int hook = engine::Engine::AddResetHook([] {
        FlyRedpack::isWorkInit = false;
        FlyRedpack::container = nullptr;
    });
    (void)hook;
}

bool FlyPacketResting() {
    std::shared_ptr<BuffTimeItem> rest = BuffTimeMgr::GetInstance().GetBuffItem(BuffTimeEnum::FlyPackRest);
    return rest && rest->remainSeconds > 0;
}

void FlyPacketRest(int seconds) { BuffTimeMgr::GetInstance().AddBuffTime(BuffTimeEnum::FlyPackRest, seconds); }

}  // namespace

void FlyRedpack::InitWork(engine::Transform* parent) {
    FlyPacketForgetCycleOnReset();
    if (isWorkInit) return;
    isWorkInit = true;
    container = parent;
    BuffTimeMgr::restartActions[BuffTimeEnum::FlyPackRest] = [] { WorkAgain(); };
    // A rest still running is kept, so starting the cycle does not shorten it.
    if (!FlyPacketResting()) FlyPacketRest(FIRST_APPEAR_TIME);
}

void FlyRedpack::GuideFinshWork() {
    if (isWorkInit && !FlyPacketResting()) FlyPacketRest(FIRST_APPEAR_TIME);
}

void FlyRedpack::WorkAgain() {
    RedPacketData* data = RedPacketData::Instance.Get();
    // When a condition fails, no packet is made and no new rest is started here; GuideFinshWork
    // can begin one.
    if (isWorkInit && LevelRedData::GetLevelRedprizeId(0) != -1 && data && data->GetRedPacketEntry()) Create();
}

void FlyRedpack::Create() {
    engine::Transform* parent = container.Get();
    if (!parent) return;
    std::shared_ptr<const engine::Template> prefab =
        engine::Resources::Exists(kTemplate) ? engine::Resources::LoadTemplate(kTemplate) : nullptr;
    engine::GameObject* go = prefab ? engine::Instantiate(prefab, parent, false) : nullptr;
    FlyRedpack* packet = go ? go->GetComponent<FlyRedpack>() : nullptr;
    if (!packet) {
        engine::Log::Error(std::string("FlyRedpack: the packet template ") + kTemplate + " did not make a packet");
        if (go) engine::Object::Destroy(go);
        return;
    }
    go->transform()->SetAsFirstSibling();
    packet->SetUp();
}

void FlyRedpack::SetUp() {
    engine::Transform* parent = transform()->parent();
    auto* rt = parent ? dynamic_cast<engine::RectTransform*>(parent) : nullptr;
    // A container 720 wide gives 360 + 80 = 440. beginX is an angle, so dividing by multiX (18)
    // starts the packet at about -24.4 radians, which Place turns back into x = -440.
    parentWidth = (rt ? rt->rect().width : 0.0f) / 2 + 80;
    beginX = -parentWidth / multiX;
    isPause = false;
    nowTime = 0;
    isInit = true;
    Place();
}

void FlyRedpack::Place() {
    if (engine::RectTransform* rt = gameObject()->rectTransform())
        rt->SetAnchoredPosition({beginX * multiX, std::sin(beginX) * speedY + beginY});
}

void FlyRedpack::Update() {
    if (!isInit || isPause) return;
    const float dt = engine::Time::deltaTime();
    // At the default 4 radians per second and 18 units per radian the packet moves 72 units a
    // second.
    beginX += speedX * dt * dir;
    Place();
    const float x = beginX * multiX;
    if (std::fabs(x) > parentWidth) {
        // Always heads inward: at x = 441 with a limit of 440 dir becomes -1, at -441 it becomes
        // 1. A packet still outside on the next frame keeps its new direction.
        dir = x >= dir * parentWidth ? -1.0f : 1.0f;
        beginY = std::fabs(beginY) * (engine::Random::Range(0, 2) == 0 ? -1.0f : 1.0f);
        // Tested only at a turn. Crossing 880 units takes about 12.2 s, so the first turn comes
        // too early for the 15 s limit and the packet leaves at the second, after about 24.4 s.
        if (nowTime > SHOW_TIME) {
            isInit = false;
            engine::Object::Destroy(gameObject());
            FlyPacketRest(REST_INTERVAL);
            return;
        }
    }
    const float s = std::sin(beginX);
    // topValue remembers the current half wave, so the amplitude is redrawn once per sign change.
    // The sine is near 0 there, which keeps the height from jumping.
    if (s > 0 && topValue != -1) {
        topValue = -1;
        speedY = 40.0f + static_cast<float>(engine::Random::Range(0, 10));
    } else if (s < 0 && topValue == -1) {
        topValue = 1;
        speedY = 40.0f + static_cast<float>(engine::Random::Range(0, 10));
    }
    nowTime += dt;
}

void FlyRedpack::ButtonClick() { isPause = true; }
