/*
 * Runs the offer from its opening to a paid continue or a refusal. Start slides the panel in,
 * lists the goals and fills buyItem from the shop table, and OnEventOK later charges that same
 * entry. Coins (OnEventOK) and a finished video (WatchAd, then OnRewardedAdCompleted) are two ways
 * to pay; both note the purchase through RecordContinue and meet in Continue, which hands over the
 * moves and closes the popup. LateUpdate keeps the panel fitted to the screen meanwhile.
 */
#include "screens/popups/PopupGameOver.h"
#include "screens/popups/PanelInset.h"

#include <algorithm>

#include "board/GameMain.h"
#include "board/level/MapData.h"
#include "board/spawn/SpawnString.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/ServerDataTable.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/AppEventManager.h"
#include "monetization/OrvikAdManager.h"
#include "screens/hud/CPanelGameUI.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "screens/hud/InGameUIOrientation.h"

// ---- goal row ----

void CollectBlockByGameOver::SetData(CollectBlockType /*_collectType*/, int remainCount, int targetCount,
                                     std::shared_ptr<const engine::Sprite> _targetSprite) {
    // Hidden first because UpdateTargetCount can switch the check mark on but does not switch it
    // off.
    if (engine::GameObject* check = ObjCheck.Get()) check->SetActive(false);
    if (engine::Image* image = ImageTarget.Get()) image->sprite = std::move(_targetSprite);
    UpdateTargetCount(remainCount, targetCount);
}

// Shows the row either as done or as a count. A target of 0 or less swaps the text for the check
// mark, if the row has one, and sets the icon scale to 1.3. Otherwise the text is remaining over
// target: 3 left of 10 gives a red 3 followed by /10. Negative numbers show as 0.
void CollectBlockByGameOver::UpdateTargetCount(int _remainCount, int _targetCount) {
    engine::Text* text = TextTargetCount.Get();
    if (!text) return;
    engine::Image* image = ImageTarget.Get();
    if (_targetCount <= 0 && ObjCheck.Get()) {
        ObjCheck->SetActive(true);
        text->gameObject()->SetActive(false);
        if (image) image->transform()->SetLocalScale(engine::Vector3(1.3f, 1.3f, 1));
        return;
    }
    text->gameObject()->SetActive(true);
    text->SetText(Format("<color=#ff0000ff>{0} </color>/{1}", std::max(0, _remainCount), std::max(0, _targetCount)));
    if (image) image->transform()->SetLocalScale(engine::Vector3(1.6f, 1.6f, 1));
}

void CollectBlockByGameOver::SetDataForTreasure(int remainCount, int /*targetCount*/) {
    if (engine::Text* t = TextTreasureHeader.Get()) t->SetText(Format("{0}  more", remainCount));
}

// ---- popup ----

namespace {

int LevelId() { return MapData::main ? MapData::main->gid : 0; }

// The running game decides between the two looks; the type the popup was opened with counts only
// while there is no GameMain.
PopupType GameOverType(PopupType opened) {
    if (GameMain* game = GameMain::main.Get())
        return game->GetGameOverPoupupType() == LevelPopup::GameOverCollectInfo ? PopupType::PopupGameOverCollectInfo
                                                                               : PopupType::PopupGameOver;
    return opened;
}

}  // namespace

void PopupGameOver::Start() {
    if (!DontDestroy) StartPopupTween();
    if (engine::GameObject* b = ObjNormalButton.Get()) b->SetActive(true);
    if (engine::RectTransform* cancel = PosButtonCancel.Get()) cancel->gameObject()->SetActive(true);
    tweeningCompleted = false;
    if (engine::GameObject* view = ObjectMainView.Get()) {
        // The start lies half a screen plus 150 below the centre: a screen height of 1920 gives y
        // = -1110, and the tween brings it to 0.
        view->transform()->SetLocalPosition(engine::Vector3(0, static_cast<float>(-(engine::Device::ScreenHeight() / 2) - 150), 0));
        engine::Ref<PopupGameOver> self = this;
        engine::Tweens::LocalMoveY(view->transform(), 0, tweenValueInTime)
            .SetEase(engine::Ease::OutCubic)
            .OnComplete([self] {
                // The callback reaches the popup through a checked Ref, in case the popup is gone
                // by the time the tween ends.
                if (PopupGameOver* p = self.Get()) p->tweeningCompleted = true;
            });
    }
    BuildGoalRows();
    const auto& shop = ServerDataTable::Instance()->m_dicTableItemShop;
    auto item = shop.find(ContinueShopItem);
    hasShopItem_ = item != shop.end();
    if (hasShopItem_) {
        buyItem = item->second;
        UIManager::Instance()->SetCoinCurrencyMenuLayer(true);
        if (engine::Text* t = TextCostValue.Get()) t->SetText(std::to_string(buyItem.normal_price));
    } else if (engine::GameObject* b = ObjNormalButton.Get()) {
        // Without its shop entry the coin continue would be free.
        b->SetActive(false);
    }
    if (engine::Text* t = textTitle.Get()) t->SetText(LocalizeUtil::GetText("OutMoves"));
    if (engine::Text* t = textKeep.Get()) t->SetText(LocalizeUtil::GetText("Keep"));
}

void PopupGameOver::BuildGoalRows() {
    engine::Transform* list = TargetList.Get();
    if (!list || !PrefabCollect || !MapData::main) return;
    GameMain* game = GameMain::main.Get();
    size_t rows = MapData::main->collectBlocks.size();
    // The portrait HUD's goal objects cap how many entries are looked at, and entries skipped
    // below count too: with 4 entries and 3 HUD objects, the fourth is not reached.
    if (CPanelGameUI* hud = CPanelGameUI::Instance.Get())
        if (InGameUIOrientationPortrait* portrait = hud->varPortrait.Get())
            rows = std::min(rows, portrait->dicCollectObjs.size());
    // The plain game-over look lists only goals still open; the collect-info look keeps the
    // finished ones as well.
    const bool onlyUnmet = GameOverType(m_PopupType) == PopupType::PopupGameOver;
    for (size_t i = 0; i < rows; ++i) {
        const MapDataCollectBlock& goal = MapData::main->collectBlocks[i];
        // An empty entry is no goal: it gets no row.
        if (goal.blockType.empty()) continue;
        const CollectBlockType kind = goal.GetCollectBlockType();
        int remain = 0;
        // The kind is used as an array index, so Null, Max and values beyond them are kept out and
        // count as 0 remaining.
        if (game && kind > CollectBlockType::Null && kind < CollectBlockType::Max)
            remain = game->countOfEachTargetCount[static_cast<size_t>(kind)];
        if (onlyUnmet && remain <= 0) continue;
        engine::GameObject* go = engine::Instantiate(PrefabCollect, list, false);
        if (!go) continue;
        auto* row = go->GetComponent<CollectBlockByGameOver>();
        if (!row) {
            // An instance without the row component can't be filled, so it is taken out of the
            // list again.
            engine::Object::Destroy(go);
            continue;
        }
        if (auto sprite = engine::Resources::LoadSprite(CPanelGameUI::GetCollectIconSpritePath(goal.blockType)))
            row->SetData(kind, remain, goal.count, std::move(sprite));
    }
}

void PopupGameOver::SoundPlayShow() { SoundSFX::Play(SFXIndex::PopupOpenEffectSlide); }

void PopupGameOver::OnEnable() {
    // The video button shows while this level's saved flag is 0. OnRewardedAdCompleted sets the
    // flag to 1, so a later enable hides the button.
    if (engine::GameObject* ad = ObjAdButton.Get())
        ad->SetActive(engine::PlayerPrefs::GetInt(GameMain::OutMoveKey(LevelId()), 0) == 0);
    OrvikAdManager::ShowNativeAd();
}

void PopupGameOver::OnDisable() { OrvikAdManager::HideNativeAd(); }

void PopupGameOver::LateUpdate() {
    if (engine::RectTransform* bg = BGRectTransform.Get()) {
        // Worked out every frame, so turning the device moves the panel and the cancel button
        // without any event.
        InsetPanelByOrientation(*bg, 40.0f, resizePosMin, resizePosMax);
        const bool landscape = engine::Device::ScreenWidth() > engine::Device::ScreenHeight();
        if (engine::RectTransform* cancel = PosButtonCancel.Get())
            cancel->SetAnchoredPosition(landscape ? engine::Vector2(-23, -18) : engine::Vector2(-80, -14));
    }
    // Held at y = 0 only once the slide has ended; doing it earlier would overwrite the tween's
    // position each frame.
    if (tweeningCompleted)
        if (engine::GameObject* view = ObjectMainView.Get()) {
            engine::Vector3 p = view->transform()->localPosition();
            view->transform()->SetLocalPosition(engine::Vector3(p.x, 0, p.z));
        }
}

void PopupGameOver::OnEventOK() {
    PlayerDataManager* player = PlayerDataManager::Instance();
    AppEventTempBox& box = AppEventManager::m_TempBox();
    // Too few coins open the coin shop and leave this popup as it is, so the player can press
    // again after buying.
    if (player->coin < buyItem.normal_price) {
        box.coinCategory = AppEventEnums::CoinCategory::Move;
        box.adAccessedBy = AppEventEnums::AdAccessedBy::Coin_Store_Automatic_Popup;
        PopupManager::Instance()->OpenPopupShopCoin();
        return;
    }
    // Taken before the charge, because the events below report the balance on both sides of it:
    // 1000 coins and a price of 900 give 1000 and 100.
    const int before = player->coin;
    // Refused coins take nothing and keep the offer open.
    if (buyItem.normal_price > 0 && !player->DecreaseCoin(buyItem.normal_price)) return;
    RecordContinue();
    const int gid = LevelId();
    GameMain* game = GameMain::main.Get();
    std::vector<int> left;
    if (game) left.assign(game->countOfEachTargetCount.begin(), game->countOfEachTargetCount.end());
    AppEventManager* events = AppEventManager::Instance();
    // The events go out before Continue raises gameContinueCount and hands over the moves, so they
    // report the state in which the player ran out.
    events->SendAppEventMovePackPurchased(BoosterType::Move5, gid, buyItem.normal_price, box.gameContinueCount,
                                          before, player->coin, left);
    events->SendAppEventCoinConsumed(buyItem.normal_price, gid, before, player->coin,
                                     AppEventEnums::CoinCategory::Move, "Move+ Pack : 5 Moves", buyItem.iid);
    events->SendAppEventInGameItemUsed(gid, buyItem.normal_price, 0, BoosterType::Move5,
                                       MapData::main ? MapData::main->moveCount : 0, game ? game->moveCount : 0,
                                       left);
    Continue();
}

void PopupGameOver::RecordContinue() {
    AppEventTempBox& box = AppEventManager::m_TempBox();
    box.isPurchaseInGameOver = true;
    box.listUsedBoosterOrder.push_back(BoosterType::Move5);
}

void PopupGameOver::WatchAd() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // The listener is set before the ad is shown, so it is in place whenever the ad finishes.
    OrvikAdManager::adsFinishListerner =
        OnceWhileOpen([](Popup& popup) { static_cast<PopupGameOver&>(popup).OnRewardedAdCompleted(); });
    OrvikAdManager::ShowRewardedAd("AddFiveStep", false);
}

void PopupGameOver::OnRewardedAdCompleted() {
    // The popup may have left the stack by the time the video ends; then neither the flag is spent
    // nor a move given.
    if (!IsOpenInStack()) return;
    engine::PlayerPrefs::SetInt(GameMain::OutMoveKey(LevelId()), 1);
    RecordContinue();
    Continue();
}

// Shared end of both payments. With a portrait HUD the moves go through its effect, otherwise
// straight into the game; the continue is counted either way.
void PopupGameOver::Continue() {
    CPanelGameUI* hud = CPanelGameUI::Instance.Get();
    if (hud && hud->varPortrait.Get()) {
        hud->ThrowPurchasedItemEffect(SpawnStringEffectType::SuccessBuyMove, ContinueMoves);
    } else if (GameMain* game = GameMain::main.Get()) {
        // No HUD to fly them to: the bought moves arrive at once.
        game->IncreaseMoveCount(ContinueMoves);
        game->DoGameContinue();
    }
    ++AppEventManager::m_TempBox().gameContinueCount;
    UIManager::Instance()->HideCoinCurrentMenuLayer();
    UIManager::Instance()->HideLoading();
    // Cleared before the popup closes, because the close action is what loses the level.
    eventClose = nullptr;
    Popup::OnEventOK();
}

VEX_REGISTER_COMPONENT(CollectBlockByGameOver);
VEX_REGISTER_COMPONENT(PopupGameOver);
