#include "redpacket/ButtonRedPacket.h"

#include "core/DataManager.h"
#include "engine/Log.h"

engine::Ref<ButtonRedPacket> ButtonRedPacket::instance;

void ButtonRedPacket::Awake() { instance = this; }

void ButtonRedPacket::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void ButtonRedPacket::UpdateSignState() {
    if (signTip) signTip->SetActive(DataManager::IsTodaySigned());
}

void ButtonRedPacket::SetActiveButton(bool flag) {
    engine::Log::Info(std::string("SetActiveButton flag = ") + (flag ? "True" : "False"));
    ButtonRedPacket* hub = instance.Get();
    if (!hub) return;
    if (flag)
        hub->ShowButton();
    else
        hub->gameObject()->SetActive(false);
}

void ButtonRedPacket::ShowButton() {}

void ButtonRedPacket::UpdatePointThreeBtn() {}
