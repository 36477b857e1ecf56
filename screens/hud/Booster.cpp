/*
 * Runs the HUD's booster buttons from selection to spending. A subclass's ForceStart sets the kind
 * and then runs the common set-up; UseBooster checks stock and play state before it starts a
 * coroutine. For target boosters that coroutine waits for a tapped cell and hands it to Act, while
 * the shuffle has a routine of its own. Both end in CompleteUseBooster, which spends one from
 * stock only after the board action. The flag onSelect ties it together: it is up while a target
 * booster waits for a cell, and lowering it is how a selection is ended from outside the
 * coroutine.
 */
#include "screens/hud/Booster.h"

#include <algorithm>
#include <string>

#include "board/BoardManager.h"
#include "board/BoosterAction.h"
#include "board/BoosterRules.h"
#include "board/ControlAssistant.h"
#include "board/GameMain.h"
#include "board/cells/Slot.h"
#include "board/level/MapData.h"
#include "core/GlobalSetting.h"
#include "core/IRVManager.h"
#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/ServerDataTable.h"
#include "core/SoundSFX.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "monetization/AppEventManager.h"
#include "screens/hud/CPanelGameUI.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "screens/hud/InGameUIBoosterUsingGuide.h"
#include "screens/hud/PopupInGameItemStore.h"

// The five concrete kinds are registered. BoosterLine is reached only through its two subclasses,
// which fix its direction.
VEX_REGISTER_COMPONENT(BoosterMagicHammer);
VEX_REGISTER_COMPONENT(BoosterCandyPack);
VEX_REGISTER_COMPONENT(BoosterHBomb);
VEX_REGISTER_COMPONENT(BoosterVBomb);
VEX_REGISTER_COMPONENT(BoosterShuffle);

namespace {

ServerItemIndex ItemOf(BoosterType type) {
    switch (type) {
        case BoosterType::Hammer: return ServerItemIndex::BoosterHammer;
        case BoosterType::CandyPack: return ServerItemIndex::BoosterCandyPack;
        case BoosterType::Shuffle: return ServerItemIndex::BoosterShuffle;
        case BoosterType::HBomb: return ServerItemIndex::BoosterHBomb;
        // Everything not listed above ends here, NONE included, so boosterType must be set before
        // the item is looked up.
        default: return ServerItemIndex::BoosterVBomb;
    }
}

// The path is relative to the component's own transform and may go several levels down, as in
// "Button_number/Text". A missing child gives null, which the callers skip.
engine::GameObject* Child(engine::Component* c, const char* path) {
    engine::Transform* t = c->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

void SetActive(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

CPanelGameUI* Hud() { return CPanelGameUI::Instance.Get(); }

void SetPlayingBoosterItem(bool on) {
    if (CPanelGameUI* hud = Hud()) hud->isPlayingBoosterItem = on;
}

// A press of the first mouse button, or the end of the first touch, on this frame.
bool TappedThisFrame() {
    if (engine::Input::GetMouseButtonDown(0)) return true;
    return engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended;
}

// A copy of a template placed at a world point on the board's layer, destroyed after `life` s.
engine::GameObject* PlaceEffect(const std::shared_ptr<const engine::Template>& t, const engine::Vector3& at, float life) {
    if (!t) return nullptr;
    engine::GameObject* obj = engine::Instantiate(t, nullptr, false);
    if (!obj) return nullptr;
    obj->transform()->SetPosition(at);
    if (life > 0) engine::Object::Destroy(obj, life);
    return obj;
}

}  // namespace

// ---- the base ----

void Booster::Caching() {
    // The look-up runs once per booster, so the button's children and the HUD should exist by the
    // first call. References that are already set are kept; only empty ones are filled by path.
    if (cached_) return;
    cached_ = true;
    auto find = [this](auto& ref, const char* path) {
        if (ref.Get()) return;
        if (engine::GameObject* o = Child(this, path)) ref = o;
    };
    // Takes the component type from the reference it fills, so one lambda serves images and texts
    // alike.
    auto findComponent = [this](auto& ref, const char* path) {
        using T = std::remove_pointer_t<decltype(ref.Get())>;
        if (ref.Get()) return;
        if (engine::GameObject* o = Child(this, path)) ref = o->GetComponent<T>();
    };
    findComponent(bgImage, "bg");
    find(buttonAdObj, "ButtonAd");
    find(buttonBuy, "Button_buy");
    find(highLight, "Image_highlight");
    find(frameBgObj, "frame_bg");
    find(buttonNumberObj, "Button_number");
    if (!CenterPosition.Get())
        if (engine::GameObject* o = Child(this, "bg")) CenterPosition = o->transform();
    findComponent(itemImage, "Item");
    find(selectEffect, "Eff_Item_use");
    find(selectFail, "Eff_Itemuse_fail");
    findComponent(TextBoosterCount, "Button_number/Text");
    if (!guide.Get())
        if (CPanelGameUI* hud = Hud()) guide = hud->boosterGuide;
}

// Needs boosterType to be set already, since the icon is chosen by it. That is why each subclass
// start assigns its kind first.
void Booster::BaseForceStart() {
    Caching();
    if (engine::Image* item = itemImage.Get()) {
        std::shared_ptr<const engine::Sprite> sprite;
        if (UIManager* ui = UIManager::instance.Get()) sprite = ui->GetServerRewardItemTypeSprite(ItemOf(boosterType));
        // Without the UI manager's table the kit's own icon of the item stands in.
        if (!sprite)
            sprite = engine::Resources::LoadSprite("Art/UI/Icons/Items/item_" +
                                                   std::to_string(static_cast<int>(ItemOf(boosterType))));
        item->sprite = sprite;
        // The native size comes from the sprite, so it must be applied after the sprite is set.
        // The scale then shrinks it: a sprite 100 units wide shows 80 wide.
        item->SetNativeSize();
        item->transform()->SetLocalScale({0.8f, 0.8f, 0.8f});
    }
    if (engine::Image* b = bgImage.Get()) b->gameObject()->SetActive(false);
    SetActive(buttonAdObj, false);
    SetActive(buttonBuy, false);
    if (InGameUIBoosterUsingGuide* g = guide.Get()) {
        g->RegistBoosterButton(this);
        g->gameObject()->SetActive(false);
    }
    if (engine::GameObject* effect = selectEffect.Get()) {
        // The effect takes the layer of the button's parent, so that it is drawn with the bar.
        if (engine::Transform* parent = transform()->parent()) effect->SetLayer(parent->gameObject()->layer());
        if (engine::Transform* check = effect->transform()->Find("Check")) check->gameObject()->SetActive(false);
    }
    // The UI manager's cancel (a result of the game) reaches every booster of the bar.
    UIManager* ui = UIManager::instance.Get();
    // Subscribes at most once, even if the start runs again. The callback holds a Ref instead of a
    // bare pointer and does nothing once the booster is gone. CancelBooster is virtual, so the
    // cancel reaches the clean-up of the actual kind.
    if (!cancelHandle_ && ui) {
        engine::Ref<Booster> self(this);
        cancelHandle_ = ui->eventCancelBooster.Add([self] {
            if (Booster* b = self.Get()) b->CancelBooster();
        });
    }
    if (engine::GameObject* badge = buttonNumberObj.Get()) {
        if (engine::Transform* green = badge->transform()->Find("ImageGreen")) green->gameObject()->SetActive(false);
        if (engine::Transform* yellow = badge->transform()->Find("ImageYellow")) yellow->gameObject()->SetActive(true);
        if (engine::Text* text = TextBoosterCount.Get()) {
            if (auto* outline = text->GetComponent<engine::Outline>()) outline->effectColor = colorDarkBrown;
            for (auto* shadow : text->gameObject()->GetComponents<engine::Shadow>())
                shadow->effectColor = colorDarkBrown;
        }
        badge->transform()->SetLocalPosition({30, -21, 0});
    }
    SetActive(highLight, false);
    SetActive(frameBgObj, false);
}

void Booster::ForceStart() { BaseForceStart(); }

// Removes the subscription made in BaseForceStart; the UI manager may already be gone at this
// point, in which case only the handle is cleared.
void Booster::OnDestroy() {
    if (cancelHandle_)
        if (UIManager* ui = UIManager::instance.Get()) ui->eventCancelBooster.Remove(cancelHandle_);
    cancelHandle_ = {};
}

// Marks the HUD as busy with a booster and raises the frame rate target; CancelBooster undoes
// both.
void Booster::UseBooster(bool isTutorial) {
    mIsTutorial = isTutorial;
    engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
    SetPlayingBoosterItem(true);
    // A tutorial start must not count as a second press. With onSelect still up,
    // TargetBooster::UseBooster would cancel the selection instead of beginning one.
    if (isTutorial) onSelect = false;
}

void Booster::CancelBooster() {
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
    SetPlayingBoosterItem(false);
    if (CPanelGameUI* hud = Hud()) hud->UpdateTextBoosterCount();
}

void Booster::UpdateTextBoosterCount() {
    Caching();
    const int stock = booster_rules::Stock(boosterType);
    SetActive(buttonBuy, stock <= 0);
    if (engine::Text* text = TextBoosterCount.Get()) text->SetText(std::to_string(stock));
}

void Booster::ShowSelection(bool on) {
    SetActive(selectEffect, on);
    if (InGameUIBoosterUsingGuide* g = guide.Get()) g->gameObject()->SetActive(on);
}

void Booster::ReleasePressedChip() {
    if (ControlAssistant* input = ControlAssistant::main.Get()) input->ReleasePressedChip();
}

// A tutorial skips the play check but still needs stock. With an empty stock the result is false
// whatever popup opens, so after getting more the player has to press the button again.
bool Booster::CheckEnableBooster(bool isTutorial) {
    if (!isTutorial && !booster_rules::PlayAllows()) return false;
    if (booster_rules::Stock(boosterType) > 0) return true;
    PopupManager* popups = PopupManager::Instance();
    auto open = [popups](PopupType type) {
        return popups->Open(type, true, nullptr, nullptr, nullptr, false, false, false, false, false, true);
    };
    if (IRVManager::status == IRVManager::Offline) {
        open(PopupType::PopupConnectionLost);
        return false;
    }
    auto openStore = [&] {
        // The cast gives null when no popup opened or another type came back; the store is then
        // left without its booster.
        if (auto* store = dynamic_cast<PopupInGameItemStore*>(open(PopupType::PopupInGameItemStore)))
            store->SetPopup(boosterType, false);
    };
    // A non-zero preference for this kind leads straight to the general store. Otherwise the four
    // target kinds get their own pack offer, and any other kind falls back to the store.
    if (engine::PlayerPrefs::GetInt(std::string("BuyBoosterV2") + booster_rules::MemberName(boosterType)) != 0) {
        openStore();
        return false;
    }
    switch (boosterType) {
        case BoosterType::Hammer: open(PopupType::PopupBoosterPackHammer); break;
        case BoosterType::CandyPack: open(PopupType::PopupBoosterPackCandyPack); break;
        case BoosterType::HBomb: open(PopupType::PopupBoosterPackHBomb); break;
        case BoosterType::VBomb: open(PopupType::PopupBoosterPackVBomb); break;
        default: openStore(); break;
    }
    return false;
}

// Call it once per finished action: each call takes one from stock and counts one use. `left` is
// the stock after spending, so a player who had 3 sees 2, and the buy button appears when the last
// one goes. The shuffle is left out there because it shows a price badge in place of that button.
void Booster::CompleteUseBooster() {
    const int left = booster_rules::Spend(boosterType);
    AppEventManager::m_TempBox().listUsedBoosterOrder.push_back(boosterType);
    SetPlayingBoosterItem(false);
    if (boosterType != BoosterType::Shuffle) SetActive(buttonBuy, left == 0);
    if (engine::Text* text = TextBoosterCount.Get()) text->SetText(std::to_string(left));
    // Analytics: only a booster whose shop item the shop table knows is reported.
    GameMain* g = GameMain::main.Get();
    if (boosterType != BoosterType::Shuffle && g) {
        PlayerDataManager* player = PlayerDataManager::Instance();
        // The report needs a chain of look-ups: booster kind to its item index, the index to a
        // list of shop ids, and the first id to a shop row. A break anywhere skips the report,
        // while the spending above and the use count below still happen.
        auto list = player->dicBoosterItemList.find(static_cast<int>(ServerDataTable::GetBoosterItemIndex(boosterType)));
        ServerDataTable* tables = ServerDataTable::Instance();
        if (list != player->dicBoosterItemList.end() && !list->second.empty()) {
            auto item = tables->m_dicTableItemShop.find(list->second.front());
            if (item != tables->m_dicTableItemShop.end()) {
                const int gid = MapData::main ? MapData::main->gid : 0;
                const int moves = MapData::main ? MapData::main->moveCount : 0;
                std::vector<int> goals(g->countOfEachTargetCount.begin(), g->countOfEachTargetCount.end());
                AppEventManager* events = AppEventManager::Instance();
                events->SendAppEventInGameItemUsed(gid, item->second.normal_price, left, boosterType, moves,
                                                   g->moveCount, goals);
                // A tutorial use is reported twice, once as a normal use and once as a free one.
                if (mIsTutorial) events->SendAppEventFreeInGameItemUsed(gid, left, boosterType, moves, g->moveCount, goals);
            }
        }
    }
    booster_rules::CountUse();
}

// ---- the boosters that take a cell ----

int TargetBooster::SelectSound() const { return static_cast<int>(SFXIndex::GameItemButtonClickCandyBomb); }

// Pressing the button of a booster that is already waiting for a cell works as a toggle: onSelect
// is still up, so the selection is cancelled instead of started again.
void TargetBooster::UseBooster(bool isTutorial) {
    if (!CheckEnableBooster(isTutorial)) return;
    Booster::UseBooster(isTutorial);
    ShowSelection(true);
    if (InGameUIBoosterUsingGuide* g = guide.Get()) {
        g->TurnOnOnlyOneBoosterUI(uiIndex);
        if (engine::Text* text = g->textGuide.Get()) text->SetText(LocalizeUtil::GetText(GuideKey()));
        g->SetIconImage(boosterType);
    }
    if (onSelect) {
        CancelBooster();
        return;
    }
    SoundSFX::Play(static_cast<SFXIndex>(SelectSound()));
    // A chip the player tapped before must not swap with the booster's target.
    ReleasePressedChip();
    // At most one routine may listen for taps. An old one can still be finishing its first wait
    // after a cancel, and with onSelect raised again it would carry on beside the new one.
    if (useRoutine_) StopCoroutine(useRoutine_);
    useRoutine_ = StartCoroutine([this] { return UseRoutine(); });
}

// Does not stop the coroutine, and UseRoutine itself calls it. Lowering onSelect is enough: the
// routine sees it on its next pass and leaves through OnSelectionEnded.
void TargetBooster::CancelBooster() {
    Booster::CancelBooster();
    ReleasePressedChip();
    onSelect = false;
    ShowSelection(false);
}

engine::Routine TargetBooster::UseRoutine() {
    onSelect = true;
    // Taps are not read until the board is at rest. A cancel during this wait is noticed only when
    // the wait is over.
    co_await Utils::WaitFor([] { return GameMain::CanIWait(); }, 0.1f);
    for (;;) {
        if (!onSelect) {
            ReleasePressedChip();
            OnSelectionEnded();
            co_return;
        }
        GameMain* g = GameMain::main.Get();
        // The selection is dropped when the board starts moving or the turn passes to the CPU.
        // `continue` goes back to the top, where the lowered onSelect ends the routine through the
        // common exit.
        if (!GameMain::CanIWait() || (g && g->currentTurn == VSTurn::CPU)) {
            CancelBooster();
            continue;
        }
        if (TappedThisFrame()) {
            ControlAssistant* input = ControlAssistant::main.Get();
            if (Slot* cell = input ? input->GetSlotFromTouch() : nullptr) {
                // A coroutine cannot return the verdict directly, so Act writes it here; the
                // variable lives in this routine's frame, which stays alive while Act is awaited.
                // A refused cell, or a tap beside the board, keeps the selection waiting from the
                // next frame on.
                bool accepted = false;
                co_await Act(cell, &accepted);
                if (accepted) co_return;
            }
        }
        co_await engine::NextFrame{};
    }
}

// ---- hammer ----

int BoosterMagicHammer::SelectSound() const { return static_cast<int>(SFXIndex::GameItemButtonClickHammer); }

void BoosterMagicHammer::ForceStart() {
    boosterType = BoosterType::Hammer;
    prefabHammer = engine::Resources::LoadTemplate("Prefabs/Board/Eff_item_hammer");
    BaseForceStart();
}

void BoosterMagicHammer::UseBooster(bool isTutorial) {
    TargetBooster::UseBooster(isTutorial);
    // After a toggle-off onSelect is down, so hammerInUse stays cleared as CancelBooster left it.
    if (onSelect) booster_rules::hammerInUse = true;
}

void BoosterMagicHammer::OnSelectionEnded() { booster_rules::hammerInUse = false; }

void BoosterMagicHammer::CancelBooster() {
    TargetBooster::CancelBooster();
    booster_rules::hammerInUse = false;
}

// A refused cell shows the fail effect for 0.6 s and leaves onSelect up, so the player can tap
// another one without spending anything.
engine::Routine BoosterMagicHammer::Act(Slot* cell, bool* accepted) {
    *accepted = false;
    if (!booster_action::HammerAccepts(cell)) {
        if (engine::GameObject* fail = selectFail.Get()) {
            if (engine::GameObject* shown = engine::Instantiate(fail, nullptr, false)) {
                shown->SetLayer(0);
                shown->SetActive(true);
                shown->transform()->SetPosition(cell->transform()->position());
                engine::Object::Destroy(shown, 0.6f);
            }
        }
        ReleasePressedChip();
        co_return;
    }
    *accepted = true;
    // Working now: no longer waiting for a cell.
    onSelect = false;
    booster_rules::hammerInUse = true;
    // The position is copied before the wait, so the crush does not depend on the cell object
    // still being there half a second later.
    const int x = cell->x, y = cell->y;
    // Play is held from here until the crush is done, and raised again just before the turn is
    // ended.
    if (GameMain* g = GameMain::main.Get()) g->isPlaying = false;
    engine::Vector3 at = cell->transform()->position();
    at.z = 0;
    engine::Ref<engine::GameObject> hammer = PlaceEffect(prefabHammer, at, 0);
    if (engine::GameObject* h = hammer.Get())
        engine::Tweens::LocalRotate(h->transform(), {0, 0, 35}, 0.4f).SetEase(engine::Ease::InBack);
    // The swing takes 0.4 s, so the crush lands 0.1 s after it finishes.
    co_await engine::WaitSeconds{0.5f};
    booster_action::HammerCrush(x, y);
    ShowSelection(false);
    ReleasePressedChip();
    CompleteUseBooster();
    // Counted from the crush, so the hammer stays about 0.5 + 0.8 = 1.3 s in all. The Ref covers
    // the case that it disappeared during the wait.
    if (engine::GameObject* h = hammer.Get()) engine::Object::Destroy(h, 0.8f);
    if (GameMain* g = GameMain::main.Get()) {
        g->isPlaying = true;
        g->TurnEndAfterUsingBooster(BoosterType::Hammer);
    }
    booster_rules::hammerInUse = false;
}

// ---- candy pack ----

void BoosterCandyPack::ForceStart() {
    boosterType = BoosterType::CandyPack;
    prefabCandyPack = engine::Resources::LoadTemplate("Prefabs/Board/Eff_item_candypack_bomb");
    BaseForceStart();
}

// Accepts whatever cell was tapped. The pack starts 107 units above the cell, drops onto it in
// 0.16 s and shakes the camera, and the burst begins after 0.16 + 2.14 = 2.3 s.
engine::Routine BoosterCandyPack::Act(Slot* cell, bool* accepted) {
    *accepted = true;
    onSelect = false;
    const int x = cell->x, y = cell->y;
    if (GameMain* g = GameMain::main.Get()) g->isPlaying = false;
    ShowSelection(false);
    SoundSFX::Play(SFXIndex::GameItemUseCandyBomb);
    const engine::Vector3 c = cell->transform()->position();
    engine::Ref<engine::GameObject> pack = PlaceEffect(prefabCandyPack, {c.x, c.y + 107, c.z - 1}, 0);
    if (engine::GameObject* p = pack.Get()) engine::Tweens::Move(p->transform(), {c.x, c.y, c.z - 1}, 0.16f);
    co_await engine::WaitSeconds{0.16f};
    if (engine::Camera* cam = engine::Camera::main())
        engine::Tweens::ShakePosition(cam->transform(), 0.3f, 3.0f, 10, 90.0f, false, true);
    co_await engine::WaitSeconds{2.14f};
    // Awaited, so the booster is spent and the turn ended only after the burst routine has
    // finished.
    co_await booster_action::CandyPackBurst(x, y);
    CompleteUseBooster();
    ReleasePressedChip();
    if (engine::GameObject* p = pack.Get()) engine::Object::Destroy(p, 1.0f);
    if (GameMain* g = GameMain::main.Get()) {
        g->isPlaying = true;
        g->TurnEndAfterUsingBooster(BoosterType::CandyPack);
    }
}

// ---- horizontal and vertical line ----

void BoosterLine::ForceStart() {
    // The direction given to the constructor decides the kind here, the guide text and the line
    // fired in Act, which keeps the three in step.
    boosterType = horizontal_ ? BoosterType::HBomb : BoosterType::VBomb;
    BaseForceStart();
}

// Acts without any wait, so the cell can be read directly. The closing co_return is what makes
// this body a coroutine, as the Act signature requires.
engine::Routine BoosterLine::Act(Slot* cell, bool* accepted) {
    *accepted = true;
    onSelect = false;
    if (GameMain* g = GameMain::main.Get()) g->isPlaying = false;
    ShowSelection(false);
    SoundSFX::Play(SFXIndex::GameItemUseHammer);
    booster_action::FireLine(cell->x, cell->y, horizontal_);
    CompleteUseBooster();
    ReleasePressedChip();
    if (GameMain* g = GameMain::main.Get()) {
        g->isPlaying = true;
        g->TurnEndAfterUsingBooster(boosterType);
    }
    co_return;
}

// ---- shuffle ----

void BoosterShuffle::Caching() {
    Booster::Caching();
    if (!freeObj.Get())
        if (engine::GameObject* o = Child(this, "item_free")) freeObj = o;
    if (!priceObj.Get())
        if (engine::GameObject* o = Child(this, "Button_buy_bg")) priceObj = o;
    // The children above are looked up again until found, but the hiding below happens once;
    // afterwards UpdateTextBoosterCount decides whether the price shows.
    if (shuffleCached_) return;
    shuffleCached_ = true;
    if (engine::GameObject* o = Child(this, "Button_buy_bg")) o->SetActive(false);
    if (engine::GameObject* o = Child(this, "PriceSetForPreBooster")) o->SetActive(false);
}

void BoosterShuffle::ForceStart() {
    boosterType = BoosterType::Shuffle;
    BaseForceStart();
    // Must follow BaseForceStart, whose first Caching hides the price object's default child.
    SetActive(freeObj, true);
    SetActive(priceObj, true);
    if (engine::GameObject* price = priceObj.Get())
        if (engine::Transform* t = price->transform()->Find("Text"))
            if (auto* text = t->gameObject()->GetComponent<engine::Text>()) text->SetText("x " + std::to_string(itemPrice));
}

// The base shows the buy button at zero stock; here the price badge takes that role. With stock 2
// the number badge shows, with stock 0 the price does, never both.
void BoosterShuffle::UpdateTextBoosterCount() {
    Booster::UpdateTextBoosterCount();
    SetActive(freeObj, false);
    const bool stock = booster_rules::Stock(BoosterType::Shuffle) > 0;
    SetActive(priceObj, !stock);
    SetActive(buttonNumberObj, stock);
    SetActive(buttonBuy, false);
}

// True only when the shuffle started from stock. An empty stock leads to the purchase instead,
// which starts the routine by itself, so false does not mean that nothing happened.
bool BoosterShuffle::ShuffleCheck(bool isTutorial) {
    if (!isTutorial && (!GameMain::CanINextTurn() || !booster_rules::PlayAllows() || usingBooster)) return false;
    if (booster_rules::Stock(BoosterType::Shuffle) > 0) {
        StartCoroutine([this] { return ShuffleRoutine(); });
        return true;
    }
    if (IRVManager::status == IRVManager::Offline)
        PopupManager::Instance()->Open(PopupType::PopupConnectionLost, true, nullptr, nullptr, nullptr, false, false,
                                       false, false, false, true);
    else
        OnPressBuyItem();
    return false;
}

void BoosterShuffle::UseBooster(bool isTutorial) {
    if (ShuffleCheck(isTutorial)) Booster::UseBooster(isTutorial);
}

void BoosterShuffle::OnPressBuyItem() {
    PlayerDataManager* player = PlayerDataManager::Instance();
    // At the default price of 3, a purse of 2 opens the coin shop and a purse of 3 buys. The two
    // box fields are filled first so that they are in place when the shop opens.
    if (player->coin < itemPrice) {
        AppEventTempBox& box = AppEventManager::m_TempBox();
        box.coinCategory = AppEventEnums::CoinCategory::InGameItem;
        box.adAccessedBy = AppEventEnums::AdAccessedBy::Coin_Store_Automatic_Popup;
        PopupManager::Instance()->OpenPopupShopCoin();
        return;
    }
    // The coins go with the purchase; the refusal of a short purse was handled above.
    if (!player->DecreaseCoin(itemPrice)) return;
    Run();
}

void BoosterShuffle::Run() {
    // The purchase goes into stock first and the routine spends from there: 0 becomes 1, then 0
    // again after a successful shuffle. If the board refuses, the bought booster stays with the
    // player.
    PlayerDataManager::Instance()->IncreaseBoosterData(BoosterType::Shuffle, itemCount, ItemEarnedBy::Purchased_with_Coins);
    SoundSFX::Play(SFXIndex::Shuffle);
    StartCoroutine([this] { return ShuffleRoutine(); });
}

engine::Routine BoosterShuffle::ShuffleRoutine() {
    // Stays up for the whole routine, so ShuffleCheck turns away a second press outside a tutorial
    // until this one is done.
    usingBooster = true;
    UpdateTextBoosterCount();
    ShowSelection(true);
    if (InGameUIBoosterUsingGuide* g = guide.Get()) {
        g->TurnOnOnlyOneBoosterUI(uiIndex);
        // The shuffle needs no cell, so the guide is shown without text, icon or background. The
        // last two are switched on again below because the target boosters use the guide as well.
        if (engine::Text* text = g->textGuide.Get()) text->SetText("");
        g->SetIconOff();
        g->SetBackGroundOff();
    }
    SetActive(priceObj, false);
    co_await Utils::WaitFor([] { return GameMain::CanIWait(); }, 0.1f);
    // Stays false when there is no game, so that case takes the same path as a refused shuffle and
    // spends nothing.
    bool shuffled = false;
    if (GameMain* g = GameMain::main.Get()) {
        g->isPlaying = true;
        SoundSFX::Play(SFXIndex::Shuffle);
        co_await g->ShuffleBooster(&shuffled);
    }
    // Spent only when the board was shuffled: a refused shuffle keeps its booster.
    if (shuffled) {
        CompleteUseBooster();
    } else {
        // CompleteUseBooster would have lowered the busy flag; without it the flag has to be
        // lowered here, or the HUD would go on counting a booster as in use.
        SetPlayingBoosterItem(false);
        engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
    }
    ShowSelection(false);
    if (InGameUIBoosterUsingGuide* g = guide.Get()) {
        g->SetIconOn();
        g->SetBackGroundOn();
    }
    // Brings back the price or number badge to match the stock after spending, since the price was
    // hidden for the shuffle.
    UpdateTextBoosterCount();
    ReleasePressedChip();
    onSelect = false;
    usingBooster = false;
}

// Clears the display and the selection but does not stop a running ShuffleRoutine; usingBooster
// falls only when that routine reaches its end.
void BoosterShuffle::CancelBooster() {
    Booster::CancelBooster();
    ReleasePressedChip();
    onSelect = false;
    ShowSelection(false);
}
