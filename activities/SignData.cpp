/*
 * Mirrors the server's list of sign-in slots in memory and answers questions about it. Every list
 * replaces the store as a whole through SetSignData; UpdateSignData also marks the store as
 * initialised, while ReqSignRsp refreshes the panel's rows afterwards.
 */
#include "activities/SignData.h"

#include "core/ReplyMap.h"
#include "core/RedPacketData.h"
#include "engine/Engine.h"

namespace {
const int kSignDataResetHook = engine::Engine::AddResetHook([] { SignData::Clear(); });
}  // namespace

void SignData::UpdateSignData(const engine::Json& signData) {
    _bInitSignData = true;
    SetSignData(signData);
}

// The old slots go first, so anything but an array leaves the store empty.
void SignData::SetSignData(const engine::Json& signData) {
    _SignData.clear();
    if (!signData.is_array()) return;
    for (const engine::Json& entry : signData) {
        ReplyMap slot(entry);
        SignModule m;
        m.signId = slot.Int("signId");
        m.beginHour = slot.Int("beginHour");
        m.intervalHour = slot.Int("intervalHour");
        m.prize = slot.Int("prize");
        m.repPrize = slot.Int("repPrize");
        m.status = slot.Int("status");
        _SignData.push_back(m);
    }
}

void SignData::ReqSignRsp(const engine::Json& signData) {
    SetSignData(signData);
    if (updateSignItem) updateSignItem();
}

void SignData::SendSignRequest(int signid, int module) {
    if (RedPacketData* data = RedPacketData::Instance.Get()) data->SendSignRequest(signid, module);
}

bool SignData::GetSignState() {
    for (const SignModule& m : _SignData)
        if (m.status == static_cast<int>(RedPacketData::SignStatus::PENDING) ||
            m.status == static_cast<int>(RedPacketData::SignStatus::TIMEOUT))
            return true;
    return false;
}

// The pointer leads into _SignData and becomes invalid with the next list or Clear; don't keep it.
const SignModule* SignData::Find(int signId) {
    for (const SignModule& m : _SignData)
        if (m.signId == signId) return &m;
    return nullptr;
}

void SignData::Clear() {
    _SignData.clear();
    _bInitSignData = false;
    // Without this, a request cut off by the reset would leave the panel's buttons inert.
    inFlight = false;
}
