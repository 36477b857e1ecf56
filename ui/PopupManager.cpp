/*
 * Opens popups by type onto one stack, tracks which is on top and takes them off again. Open
 * reuses a hidden kept popup or builds one from its template, fills it in and pushes it; Close,
 * ClosePopup and CloseAllPopup take entries off and hand the popup to Dismiss, which hides or
 * destroys it. currentPopup_, CurrentPopupType and IsActive must agree with the last stack entry,
 * and SetTop brings them back in line after the top goes. Awake has to run before Open, because it
 * builds the popup list that supplies the templates.
 */
#include "ui/PopupManager.h"

#include <algorithm>
#include <exception>

#include "core/components/UITweenList.h"
#include "core/PlayerDataManager.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SafeCall.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace {

constexpr const char* kDefaultPopupList = "Prefabs/PopupList";
constexpr const char* kDefaultCombinationBG = "Prefabs/PopupCombinationBG";

std::string TypeText(PopupType type) { return std::to_string(static_cast<int>(type)); }

void RunCloseAction(const std::function<void()>& action) {
    if (action) engine::SafeCall("PopupManager.CloseAllPopup: a close action failed", action);
}

}  // namespace

void PopupManager::Awake() {
    MonoSingleton<PopupManager>::Awake();
    if (!PrefabPopupList) PrefabPopupList = engine::Resources::LoadTemplate(kDefaultPopupList);
    if (!PrefabCombinationBG && engine::Resources::Exists(kDefaultCombinationBG))
        PrefabCombinationBG = engine::Resources::LoadTemplate(kDefaultCombinationBG);
    if (PrefabPopupList) {
        if (engine::GameObject* list = engine::Instantiate(PrefabPopupList, transform(), false))
            m_PopupList = list->GetComponent<PopupList>();
    }
    if (!m_PopupList) engine::Log::Error("PopupManager: no popup list; no popup can open");
}

// A popup may be opened before Start runs; the blocker must then stay on.
void PopupManager::Start() {
    if (engine::GameObject* blocker = ObjBackBlocking.Get(); blocker && listOpenedPopupObject.empty())
        blocker->SetActive(false);
}

void PopupManager::LateUpdate() { DropDeadTop(); }

engine::Transform* PopupManager::PopupParent() {
    if (engine::Transform* parent = ParentPopupGroup.Get()) return parent;
    return transform();
}

void PopupManager::RefreshScaler() {
    if (engine::CanvasScaler* scaler = popupCanvasScaler.Get()) {
        scaler->SetEnabled(false);
        scaler->SetEnabled(true);
    }
}

// Callers return right after this, before the stack is touched, so a failed opening leaves the
// current top in place.
void PopupManager::FailOpen(PopupType type, const std::string& why, Action actionCloseEvent) {
    engine::Log::Error("PopupManager.Open: popup " + TypeText(type) + " " + why);
    // The caller may be waiting for this popup to close: tell it on the next frame.
    if (actionCloseEvent) Invoke("PopupOpenFailed", 0.0f, [action = std::move(actionCloseEvent)] {
            RunCloseAction(action);
        });
}

// Matches the type stored at the popup's last Open. Being inactive is not enough: one switched off
// while still on the stack must not get a second entry.
Popup* PopupManager::Reuse(PopupType type) {
    engine::Transform* parent = PopupParent();
    for (engine::Transform* child : parent->children()) {
        engine::GameObject* go = child->gameObject();
        if (go->activeSelf()) continue;
        Popup* popup = go->GetComponent<Popup>();
        if (popup && popup->DontDestroy && popup->m_PopupType == type && !IsOnStack(popup)) return popup;
    }
    return nullptr;
}

Popup* PopupManager::Open(PopupType type, bool enableBackCloseButton, Action actionCloseEvent, Action actionEvent,
                          Action actionNegativeEvent, bool holdEventOK, bool holdEventNegative, bool /*isReserve*/,
                          bool enableOverlapPopup, bool disableBackKey, bool enableBlocking) {
    DropDeadTop();
    // A repeated request for the top type returns the open popup and ignores the new actions. Only
    // the top is compared: with A below B, opening A gives a second A.
    if (Popup* top = CurrentPopup(); top && type == CurrentPopupType) return top;

    Popup* popup = Reuse(type);
    if (popup) {
        popup->transform()->SetAsLastSibling();
        // Activation replays a kept popup's animation through OnEnable, before Popup::Open below
        // stores the new actions.
        popup->gameObject()->SetActive(true);
    } else {
        PopupList* list = m_PopupList.Get();
        if (!list || !list->HasPopup(type)) {
            FailOpen(type, "has no template", std::move(actionCloseEvent));
            return nullptr;
        }
        std::shared_ptr<const engine::Template> prefab = list->GetPopup(type);
        if (!prefab) {
            FailOpen(type, "has a template that does not load", std::move(actionCloseEvent));
            return nullptr;
        }
        engine::GameObject* go = engine::Instantiate(prefab, PopupParent(), false);
        if (!go) {
            FailOpen(type, "could not be built from its template", std::move(actionCloseEvent));
            return nullptr;
        }
        if (!go->activeSelf()) go->SetActive(true);
        popup = go->GetComponent<Popup>();
        if (!popup) {
            engine::Object::Destroy(go);
            FailOpen(type, "has a template without a popup component", std::move(actionCloseEvent));
            return nullptr;
        }
    }
    RefreshScaler();

    popup->EnableOverlapPopup = enableOverlapPopup;
    popup->DisableBackKey = disableBackKey;
    popup->enableBackCloseButton = enableBackCloseButton;
    popup->transform()->SetAsLastSibling();
    // The popup is not on the stack yet, so during this call IsOpenInStack is false and CloseThis
    // does nothing. The type stored here is what CurrentPopupType and SoundPlayShow use.
    popup->Open(type, std::move(actionEvent), std::move(actionNegativeEvent), std::move(actionCloseEvent),
                holdEventOK, holdEventNegative);
    IsActive = true;

    engine::GameObject* blocker = ObjBackBlocking.Get();
    // Sibling order ranks children of one parent only, hence the parent test. Children blocker, A
    // and new B end up as A, blocker, B.
    if (enableOverlapPopup && blocker && blocker->transform()->parent() == popup->transform()->parent()) {
        // Just under the new popup: it covers every popup below and leaves this one free.
        blocker->transform()->SetAsLastSibling();
        popup->transform()->SetAsLastSibling();
    }

    listOpenedPopupObject.emplace_back(popup);
    currentPopup_ = popup;
    CurrentPopupType = popup->m_PopupType;

    popup->SoundPlayShow();
    // False leaves the blocker as it is; it does not switch it off.
    if (enableBlocking) OnOffBackBlocker(true);
    if (UITweenList* tweens = popup->GetComponent<UITweenList>()) tweens->PlayTweenListOpen();
    return popup;
}

PopupCommon* PopupManager::OpenCommonPopup(PopupType type, const std::string& title, const std::string& message,
                                           Action actionCloseEvent, Action actionEvent, Action actionNegativeEvent,
                                           bool enableBackCloseButton, bool disableBackKey, bool /*enableBlocking*/) {
    Popup* popup = Open(type, enableBackCloseButton, std::move(actionCloseEvent), std::move(actionEvent),
                        std::move(actionNegativeEvent), false, false, false, false, disableBackKey, true);
    // Also null after a failed opening. If the type was already on top, that popup takes the new
    // texts but keeps its old actions.
    auto* common = dynamic_cast<PopupCommon*>(popup);
    if (!common) return nullptr;
    common->SetText(title, message);
    return common;
}

void PopupManager::OpenPopupShopCoin() {
    // Every call opens the shop: the player asked for coins each time.
    PlayerDataManager* profile = PlayerDataManager::instance.Get();
    bool doubleShop = profile && profile->EnabledDoubleShopCoin;
    Open(doubleShop ? PopupType::PopupCoinDoubleShop : PopupType::PopupShopCoin);
}

// The caller removes the stack entry. For an overlapping popup the blocker goes back below its
// siblings: A, blocker, B becomes blocker, A, B.
void PopupManager::Dismiss(Popup* popup) {
    if (!popup) return;
    engine::GameObject* blocker = ObjBackBlocking.Get();
    if (popup->EnableOverlapPopup && blocker) blocker->transform()->SetAsFirstSibling();
    popup->SoundPlayHide();
    if (popup->DontDestroy)
        popup->gameObject()->SetActive(false);
    else
        engine::Object::Destroy(popup->gameObject());
}

// Drops dead entries from the back only: A, dead, dead becomes A, while a dead entry below a live
// one stays until it surfaces.
void PopupManager::SetTop() {
    while (!listOpenedPopupObject.empty() && !listOpenedPopupObject.back().Get()) listOpenedPopupObject.pop_back();
    if (listOpenedPopupObject.empty()) {
        IsActive = false;
        OnOffBackBlocker(false);
        CurrentPopupType = PopupType::PopupNone;
        currentPopup_ = nullptr;
        return;
    }
    Popup* top = listOpenedPopupObject.back().Get();
    if (!top->gameObject()->activeSelf()) top->gameObject()->SetActive(true);
    currentPopup_ = top;
    CurrentPopupType = top->m_PopupType;
    RefreshScaler();
}

// Dismisses currentPopup_ but pops the last entry, so the two must be the same popup. If it was
// destroyed elsewhere, Dismiss gets null and only the entry goes. The close action does not run
// here; Popup::OnEventClose runs it.
void PopupManager::Close() {
    Dismiss(CurrentPopup());
    if (!listOpenedPopupObject.empty()) listOpenedPopupObject.pop_back();
    SetTop();
}

void PopupManager::ClosePopup(Popup* popup) {
    if (!popup) return;
    if (!listOpenedPopupObject.empty() && listOpenedPopupObject.back().Get() == popup) {
        Close();
        return;
    }
    auto it = std::find_if(listOpenedPopupObject.begin(), listOpenedPopupObject.end(),
                           [popup](const engine::Ref<Popup>& p) { return p.Get() == popup; });
    if (it == listOpenedPopupObject.end()) return;
    // Removing a lower popup leaves the top unchanged, so SetTop is not needed.
    listOpenedPopupObject.erase(it);
    Dismiss(popup);
}

void PopupManager::CloseAllPopup(bool UseCloseEvent) {
    std::vector<engine::Ref<Popup>> closing;
    closing.swap(listOpenedPopupObject);
    IsActive = false;
    OnOffBackBlocker(false);
    CurrentPopupType = PopupType::PopupNone;
    currentPopup_ = nullptr;

    // Close actions are copied out before Dismiss and run after the last one. A stack of A, B, C
    // gives C, B, A.
    std::vector<Action> actions;
    for (auto it = closing.rbegin(); it != closing.rend(); ++it) {
        Popup* popup = it->Get();
        if (!popup) continue;
        if (UseCloseEvent && popup->eventClose) actions.push_back(popup->eventClose);
        engine::SafeCall("PopupManager.CloseAllPopup: closing a popup failed", [&] { Dismiss(popup); });
    }
    // The stack is already empty: a popup an action opens stays open.
    for (const Action& action : actions) RunCloseAction(action);
}

void PopupManager::DropDeadTop() {
    if (listOpenedPopupObject.empty() || listOpenedPopupObject.back().Get()) return;
    SetTop();
}

// Goes through OnEventClose instead of Close, so the close action and a subclass's override take
// part.
void PopupManager::OnPressBlocker() {
    Popup* top = CurrentPopup();
    if (top && top->UseClosingByBlocker) top->OnEventClose();
}

void PopupManager::OnOffBackBlocker(bool isOn) {
    if (engine::GameObject* blocker = ObjBackBlocking.Get()) blocker->SetActive(isOn);
}

engine::Transform* PopupManager::GetBackBlockingTransform() const {
    engine::GameObject* blocker = ObjBackBlocking.Get();
    return blocker ? blocker->transform() : nullptr;
}

bool PopupManager::IsOpendPopupObject(PopupType type) const {
    for (const auto& p : listOpenedPopupObject)
        if (Popup* popup = p.Get(); popup && popup->m_PopupType == type) return true;
    return false;
}

bool PopupManager::IsOnStack(const Popup* popup) const {
    // A dead entry's Ref gives null, so without this check a null argument could match it.
    if (!popup) return false;
    for (const auto& p : listOpenedPopupObject)
        if (p.Get() == popup) return true;
    return false;
}

VEX_REGISTER_COMPONENT(PopupManager);
