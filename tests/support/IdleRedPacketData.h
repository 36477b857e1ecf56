#pragma once
// A reward client that never logs in, for the views that only read it: the RedPacketData
// component on an inactive host, so that none of its own steps runs, published as the
// instance. A test sets the balance, options and tasks the views read on it.
#include "core/RedPacketData.h"
#include "engine/GameObject.h"

namespace testsupport {

inline RedPacketData* InstallIdleRedPacketData() {
    engine::GameObject* host = engine::GameObject::Create("RedPacketData");
    host->SetActive(false);
    RedPacketData* data = host->AddComponent<RedPacketData>();
    RedPacketData::Instance = data;
    return data;
}

// The engine's reset destroys the host; the instance must not outlive it.
inline void RemoveIdleRedPacketData() { RedPacketData::Instance = nullptr; }

}  // namespace testsupport
