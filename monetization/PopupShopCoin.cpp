#include "monetization/PopupShopCoin.h"

#include "core/Format.h"
#include "core/ServerDataTable.h"
#include "core/SoundSFX.h"
#include "core/Utils.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace {

void SetChildText(engine::GameObject* row, const char* name, const std::string& text) {
    engine::Transform* child = row->transform()->Find(name);
    if (!child) return;
    if (auto* label = child->gameObject()->GetComponent<engine::Text>()) label->SetText(text);
}

}  // namespace

void PopupShopCoin::Start() {
    FillRows();
    UIManager::Instance()->SetCoinCurrencyMenuLayer(true);
    if (!DontDestroy) StartPopupTween();
}

void PopupShopCoin::FillRows() {
    shownLids.clear();
    const auto& table = ServerDataTable::Instance()->m_dicTableCoin;
    size_t row = 0;
    for (const auto& [lid, package] : table) {
        if (package.view == 0) continue;
        if (row >= rows.size()) break;
        engine::GameObject* go = rows[row].Get();
        ++row;
        if (!go) continue;
        go->SetActive(true);
        shownLids.push_back(lid);
        SetChildText(go, "TextCoin", Utils::GetCurrencyNumberString(package.coin));
        SetChildText(go, "TextPrice", Format("${0:F2}", package.price));
        SetChildText(go, "TextBonus", package.rate > 0 ? Format("+{0}%", static_cast<int>(package.rate)) : std::string());
    }
    for (; row < rows.size(); ++row)
        if (engine::GameObject* go = rows[row].Get()) go->SetActive(false);
}

void PopupShopCoin::OnPressBuy(int /*row*/) {
    SoundSFX::Play(SFXIndex::ButtonClick);
    PopupManager::Instance()->Open(PopupType::PopupInAppPurchaseFailed);
}

void PopupShopCoin::OnEventClose() {
    Popup::OnEventClose();
    UIManager::Instance()->SetCoinCurrencyMenuLayer(false);
    UIManager::holdOnUpdateCoin = false;
}

VEX_REGISTER_COMPONENT(PopupShopCoin);
