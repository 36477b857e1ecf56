/*
 * Switches screen panels by page name and lets buttons ask for a page. Start turns the template's
 * page list and the child panels into two maps, and ShowPage works from these alone, so panels or
 * pages added later need another ArraysConvertation. BoosterButton reaches the page system through
 * the static main.
 */
#include "screens/hud/UIServer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SendMessage.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(UIServer);
VEX_REGISTER_COMPONENT(BoosterButton);

void UIServer::Start() {
    ArraysConvertation();
    if (!defaultPage.empty()) ShowPage(defaultPage);
}

void UIServer::OnDestroy() {
    // If a newer UIServer has taken over main, its entry is kept.
    if (main.Get() == this) main = nullptr;
}

void UIServer::ArraysConvertation() {
    dPanels.clear();
    dPages.clear();
    // The argument true includes inactive panels; without it, a panel that starts switched off
    // could never be shown.
    for (CPanel* panel : gameObject()->GetComponentsInChildren<CPanel>(true)) {
        const std::string& name = panel->gameObject()->name();
        if (!dPanels.emplace(name, engine::Ref<CPanel>(panel)).second)
            engine::Log::Error("UIServer: two panels are named '" + name + "'; the first one is kept");
    }
    for (const Page& page : pages) {
        if (!dPages.emplace(page.name, std::set<std::string>(page.panels.begin(), page.panels.end())).second)
            engine::Log::Error("UIServer: two pages are named '" + page.name + "'; the first one is kept");
    }
}

void UIServer::ShowPage(const std::string& page) {
    const std::string p = page;  // may be previousPage itself, which changes below
    if (CPanel::uiAnimation > 0 || p == currentPage) return;
    // An unknown page returns before the two names change, so the way back is kept.
    auto found = dPages.find(p);
    if (found == dPages.end()) {
        engine::Log::Error("UIServer: no page '" + p + "'");
        return;
    }
    // Going from A to B leaves previousPage at A, so calling ShowPreviousPage repeatedly swaps
    // between the two.
    previousPage = currentPage;
    currentPage = p;
    for (auto& [name, ref] : dPanels) {
        CPanel* panel = ref.Get();
        // With the entry "?Top", the panel Top is skipped here; a panel listed in neither form is
        // switched off below.
        if (!panel || found->second.count("?" + name)) continue;
        panel->SetActive(found->second.count(name) > 0);
    }
}

void UIServer::HideAll() {
    for (auto& [name, ref] : dPanels)
        if (CPanel* panel = ref.Get()) panel->SetActive(false);
}

void UIServer::SetPause(bool p) { engine::Time::SetTimeScale(p ? 0.0f : 1.0f); }

void BoosterButton::Awake() {
    button = gameObject()->GetComponent<engine::Button>();
    if (engine::Button* b = button.Get()) {
        engine::Ref<BoosterButton> self(this);
        listener_ = b->onClick.AddListener([self] {
            if (BoosterButton* me = self.Get()) me->OnClick();
        });
    }
}

void BoosterButton::OnDestroy() {
    // Removes its own listener by handle and leaves others on the button in place.
    if (engine::Button* b = button.Get()) b->onClick.RemoveListener(listener_);
}

void BoosterButton::OnClick() {
    if (type == BoosterButtonType::Message) {
        // A message that no component handles is ignored without an error.
        engine::SendMessage(gameObject(), value, engine::SendMessageOptions::DontRequireReceiver);
    } else if (UIServer* server = UIServer::main.Get()) {
        server->ShowPage(value);
    } else {
        engine::Log::Error("BoosterButton '" + gameObject()->name() + "': no page system for page '" + value + "'");
    }
}
