#include "redpacket/ButtonRedPacket.h"

#include "core/DataManager.h"

engine::Ref<ButtonRedPacket> ButtonRedPacket::instance;

void ButtonRedPacket::Awake() { instance = this; }

void ButtonRedPacket::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void ButtonRedPacket::UpdateSignState() {
    if (signTip) signTip->SetActive(DataManager::IsTodaySigned());
}
