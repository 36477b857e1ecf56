/*
 * Registers gallery samples of the popups and the coin bar and opens them with fixed data. A popup
 * entry calls ShowOverBackdrop, which loads the lobby or a level and leaves a GalleryBackdrop
 * polling; once that screen is at rest, it calls ShowPopup, which stages the data, opens the popup
 * and fills it according to its class. The samples work on global state, such as MapData::main,
 * GameMain and the player data, so one sample's staging stays until something replaces it.
 * EnsureUiLayer has to succeed before the popup or coin bar functions are used.
 */
#include "gallery/PopupGallery.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "core/PlayerDataManager.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Template.h"
#include "engine/platform/Json.h"
#include "engine/ui/Gallery.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "board/GameMain.h"
#include "board/level/MapData.h"
#include "screens/popups/PopupGameStart.h"
#include "screens/popups/PopupLiteTutorial.h"
#include "screens/popups/PopupRewardItems.h"
#include "screens/popups/PopupSetting.h"
#include "board/BoardManager.h"
#include "core/SceneControlManager.h"
#include "engine/Behaviour.h"
#include "engine/Time.h"
#include "screens/hud/CPanelGameUI.h"
#include "board/spawn/SpawnString.h"
#include "screens/lobby/SceneLobby.h"
#include "gallery/LobbyGalleryAccess.h"


namespace popupgallery {

// Follows the order of dicPopupList and comes back empty when the manager has no list.
std::vector<PopupType> ShownTypes() {
    std::vector<PopupType> out;
    PopupManager* manager = PopupManager::Instance();
    if (PopupList* list = manager->m_PopupList.Get())
        for (const auto& [type, path] : list->dicPopupList) out.push_back(type);
    return out;
}

// Can be called repeatedly: once a popup manager with its popup group exists, it returns true
// without building a second layer.
bool EnsureUiLayer(engine::Scene* scene) {
    if (PopupManager* m = PopupManager::instance.Get(); m && m->ParentPopupGroup.Get()) return true;
    // Root names are matched exactly. A root renamed in the scene file would drop out here without
    // an error.
    static const std::set<std::string> kUiRoots = {"EventSystem", "UIManager", "PopupManager", "PopupCamera",
                                                   "PopupCanvas", "CoinCurrencyMenu", "UIOverlayEffectCanvas"};
    auto text = engine::Resources::LoadText("Scenes/FirstLoadScene");
    if (!text) return false;
    engine::Json scene_file = engine::ParseJsonQuiet(*text);
    if (scene_file.is_discarded() || !scene_file.contains("roots")) {
        engine::Log::Error("popupgallery: Scenes/FirstLoadScene does not parse");
        return false;
    }
    // The kept roots are wrapped as a small scene of their own and turned back into text, because
    // ParseScene reads text. Roots without a name are passed over.
    engine::Json kept = engine::Json::array();
    for (const auto& root : scene_file["roots"])
        if (root.contains("name") && kUiRoots.count(root["name"].get<std::string>())) kept.push_back(root);
    std::string error;
    auto t = engine::Template::ParseScene(engine::Json{{"roots", kept}}.dump(), "Scenes/FirstLoadScene", &error);
    if (!t) {
        engine::Log::Error("popupgallery: " + error);
        return false;
    }
    return engine::InstantiateScene(*t, scene ? scene : engine::SceneManager::GetActiveScene());
}

// A level with three goals, and a play session holding how many of each are left. Over a
// running level its own goals are used, so the popup and the HUD behind it agree.
void StageLevel(std::array<int, 3> left) {
    // The live path needs the game, the level and the board together; if one is missing, the
    // sample level further down is used.
    GameMain* game = GameMain::main.Get();
    if (game && MapData::main && BoardManager::main) {
        // With every goal met the level would end under the popup: the counts stay.
        if (left == std::array<int, 3>{0, 0, 0}) return;
        // Cleared first, so a type that is not among the goals set below keeps no count from play.
        game->countOfEachTargetCount.fill(0);
        for (size_t i = 0; i < 3 && i < MapData::main->collectBlocks.size(); ++i) {
            const MapDataCollectBlock& goal = MapData::main->collectBlocks[i];
            // An empty goal slot has no block type to look up, so its number in `left` goes
            // unused.
            if (goal.blockType.empty()) continue;
            const CollectBlockType type = goal.GetCollectBlockType();
            // No more can be left than the goal asks for: with 20 wanted by the sample and a goal
            // of 15, 15 is shown.
            const int count = std::min(left[i], goal.count);
            game->countOfEachTargetCount[static_cast<size_t>(type)] = count;
            // The HUD behind the popup shows the same counts.
            if (CPanelGameUI* hud = CPanelGameUI::Find()) hud->UpdateCollect(type, count);
        }
        return;
    }
    // Without a running level a small one is made up and becomes MapData::main, so later samples
    // find it there too.
    auto level = std::make_shared<MapData>();
    level->gid = 12;
    level->target = GoalTarget::Score;
    const char* codes[3] = {"N1", "N3", "J"};
    // Goal sizes, separate from what is left. With `left` at 12, 0, 5 the play session stands at 8
    // of 20, 15 of 15 and 25 of 30 collected.
    const int counts[3] = {20, 15, 30};
    for (int i = 0; i < 3; ++i) level->collectBlocks[i] = MapDataCollectBlock(codes[i], counts[i]);
    MapData::main = level;
    // An existing GameMain is reused even when the level or board was missing, so there is no
    // second one.
    if (!game) game = engine::GameObject::Create("GameMain")->AddComponent<GameMain>();
    game->isCollectMode = true;
    game->countOfEachTargetCount.fill(0);
    // The counts are indexed by block type, not by the goal's position, so each code is turned
    // into its type first.
    for (int i = 0; i < 3; ++i)
        game->countOfEachTargetCount[static_cast<size_t>(MapDataCollectBlock::GetCollectBlockTypeFromString(codes[i]))] =
            left[i];
}

// The game-over samples stand over a level whose moves ran out, as the HUD then shows.
void StageOutOfMoves() {
    // Call after StageLevel, which creates a GameMain when there is none; without one this does
    // nothing.
    GameMain* game = GameMain::main.Get();
    if (!game) return;
    game->moveCount = 0;
    if (CPanelGameUI* hud = CPanelGameUI::Find()) hud->SetMoveCount(0);
}

// Staging comes before Open, so the popup already finds its level and counts as it opens. The
// sample contents are set afterwards, since they need the popup object itself.
Popup* ShowPopup(PopupType type) {
    PopupManager* manager = PopupManager::Instance();
    switch (type) {
        case PopupType::PopupGameMessageStart: StageLevel({20, 15, 30}); break;
        case PopupType::PopupGameOver:
            // One piece of the first goal is left and the other two goals are met.
            StageLevel({1, 0, 0});
            StageOutOfMoves();
            break;
        case PopupType::PopupGameOverCollectInfo:
            StageLevel({12, 0, 5});
            StageOutOfMoves();
            break;
        // Over a running level, three zeros leave the counts as they are; on the made-up level
        // they mark all three goals as met.
        case PopupType::PopupGameStart: StageLevel({0, 0, 0}); break;
        case PopupType::PopupEventDailySpinReward:
            // Today's free spin still to take.
            PlayerDataManager::Instance()->lastRecvDailyBonusDateTime = engine::DateTime::Now().AddDays(-1);
            break;
        default: break;
    }
    const bool overlap = type == PopupType::PopupRewardItems;
    // The goals intro opens without the blocker, as a level start opens it.
    const bool blocking = type != PopupType::PopupGameMessageStart;
    // Only the overlap and blocking arguments differ between types; the rest are the same for all
    // samples.
    Popup* popup = manager->Open(type, true, nullptr, nullptr, nullptr, false, false, false, overlap, false, blocking);
    if (!popup) return nullptr;
    // The casts go by class, not by PopupType: types that share a class get the same sample, and a
    // popup that matches none keeps what it opened with.
    if (auto* lite = dynamic_cast<PopupLiteTutorial*>(popup)) lite->SetData(1);
    // This class also serves as the result screen, so the sample passes a score of 12480, three
    // stars and the GameResult kind.
    if (auto* clear = dynamic_cast<PopupGameStart*>(popup))
        clear->SetPopupLevelSuccess(12480, MapData::main ? MapData::main->gid : 12, GoalTarget::Score, 3, false,
                                    PopupGameStart::PoupGameStartType::GameResult);
    if (auto* common = dynamic_cast<PopupCommon*>(popup))
        common->SetText("Notice", "Are you sure you want to leave this level? Your moves will be lost.");
    if (auto* reward = dynamic_cast<PopupRewardItems*>(popup)) {
        reward->SetData({RewardItemData(ServerItemIndex::Coin, 250), RewardItemData(ServerItemIndex::BoosterHammer, 2),
                         RewardItemData(ServerItemIndex::BoosterCandyPack, 1)});
    }
    // The in-level form of the settings, which is why IsLevelPopup lists PopupSetting and puts a
    // level behind it.
    if (auto* setting = dynamic_cast<PopupSetting*>(popup)) setting->SetPopup(UIOptionButton::OptionMenuType::Game);
    return popup;
}

void ShowCoinBar() {
    UIManager* ui = UIManager::Instance();
    ui->SetCoinCurrencyMenuLayer(false);
    ui->ShowDoubleShopCoinAlarm(true);
}

}  // namespace popupgallery

namespace {

// The level the level popups open over: goal pieces to collect and no tutorial.
constexpr int kBackdropLevel = 2;

// Decides the backdrop of a popup entry. A type not listed opens over the lobby, so a new popup
// that needs a level has to be added here.
bool IsLevelPopup(PopupType type) {
    switch (type) {
        case PopupType::PopupGameMessageStart:
        case PopupType::PopupLiteTutorial:
        case PopupType::PopupGameOver:
        case PopupType::PopupGameOverCollectInfo:
        case PopupType::PopupGameQuit:
        case PopupType::PopupGameStart:
        case PopupType::PopupSetting: return true;
        default: return false;
    }
}

// Shows the coin bar with its badge once the UI manager has started: its start sets the badge
// from the profile, which has not bought the double coins.
class GalleryCoinBar : public engine::Behaviour {
protected:
    void Update() override {
        UIManager* ui = UIManager::instance.Get();
        // Acting before IsInit would be undone, as the manager's own start sets the badge again.
        if (!ui || !ui->IsInit) return;
        popupgallery::ShowCoinBar();
        engine::Object::Destroy(gameObject());
    }
};

// Shows a gallery sample once the screen it belongs over is up and at rest: the lobby's map,
// or a level's board with its HUD (its own goals intro sent away as the player would).
class GalleryBackdrop : public engine::Behaviour {
public:
    std::function<void()> show;
    // Chooses the test for being at rest: a level's play state when true, the presence of the
    // lobby when false.
    bool level = false;
    float notBefore = 0;  // seconds after the entry opened

protected:
    // Each test that fails ends the frame's work, so the sample waits as long as it takes. Time is
    // added before the tests and so includes the loading, while frames count only once they all
    // pass.
    void Update() override {
        elapsed_ += engine::Time::deltaTime();
        SceneControlManager* scenes = SceneControlManager::Instance();
        PopupManager* popups = PopupManager::Instance();
        if (scenes->IsLoadingScene) return;
        if (level) {
            GameMain* game = GameMain::main.Get();
            if (!game) return;
            // Tried on each frame, because the intro may appear some time after the level does.
            if (popups->IsOpendPopupObject(PopupType::PopupGameMessageStart)) popups->CloseAllPopup(true);
            // Play has begun, the last turn is settled and nothing on the board asks for a wait; a
            // sample opened earlier could cover a board still in motion.
            if (!game->isPlaying || !game->isTurnResultEnd || !GameMain::CanIWait()) return;
        } else if (!SceneLobby::instance) {
            return;
        }
        // A few frames for the screen to settle under the sample.
        if (++frames_ < 5 || elapsed_ < notBefore) return;
        // Clears whatever the screen opened by itself, so the sample is not stacked on another
        // popup.
        popups->CloseAllPopup(false);
        if (show) show();
        engine::Object::Destroy(gameObject());
    }

private:
    // Frames that passed the tests, in total and not in a row: a failing frame does not reset it.
    // With no minimum time, the fifth such frame shows the sample.
    int frames_ = 0;
    float elapsed_ = 0;
};

}  // namespace

namespace popupgallery {

// Returns before the sample appears: `show` is kept by the host and runs in a later frame.
// MapData::main and the level number are set before the scene load, so the game scene starts on
// the chosen level.
void ShowOverBackdrop(bool level, std::function<void()> show, float notBefore) {
    popupgallery::EnsureUiLayer();
    SceneControlManager* scenes = SceneControlManager::Instance();
    if (level) {
        LevelResult<MapData> loaded = MapData::Load(kBackdropLevel);
        // A level that fails to load ends the call before the scene changes, and `show` is then
        // dropped.
        if (!loaded) {
            engine::Log::Error("popupgallery: the backdrop level does not load: " + loaded.error());
            return;
        }
        MapData::main = std::make_shared<MapData>(loaded.take());
        PlayerDataManager::Instance()->CurrentLevelNo = kBackdropLevel;
        // A level shows the coin bar only over its store.
        UIManager::Instance()->HideCoinCurrentMenuLayer();
    } else {
        // Gives the lobby a fixed progress, so its map does not depend on the player's own.
        lobbygallery::SetProgress(12);
    }
    // Makes the change start from FirstLoad, whatever screen was up before.
    scenes->CurrentSceneType = SceneType::FirstLoad;
    scenes->LoadScene(level ? SceneType::Game : SceneType::Lobby, SceneChangeEffect::None);
    auto* host = engine::GameObject::Create("GalleryBackdrop")->AddComponent<GalleryBackdrop>();
    host->show = std::move(show);
    host->level = level;
    host->notBefore = notBefore;
}

}  // namespace popupgallery

namespace {

// The entry name carries the enum's number, so renumbering PopupType renames the entries. The
// backdrop is chosen when the entry runs, not when it is registered.
void Register(PopupType type, const char* what) {
    std::string name = "popup:" + std::to_string(static_cast<int>(type));
    engine::Gallery::Register(name, what, [type] {
        popupgallery::ShowOverBackdrop(IsLevelPopup(type), [type] { popupgallery::ShowPopup(type); });
    });
}

// Registration happens while the program's statics are initialised; the bool exists only to give
// that code an initialiser to run in.
[[maybe_unused]] const bool registered = [] {
    Register(PopupType::PopupCommonYesNo, "the yes/no box");
    Register(PopupType::PopupCommonInfo, "the info box");
    Register(PopupType::PopupCommonAlarm, "the alarm box");
    Register(PopupType::PopupInAppPurchaseFailed, "purchase failed");
    Register(PopupType::PopupShopCoin, "the coin shop");
    Register(PopupType::PopupConnectionLost, "connection lost");
    Register(PopupType::PopupAppQuit, "the app-quit confirmation");
    Register(PopupType::PopupSetting, "the settings popup, from a level");
    Register(PopupType::PopupRewardItems, "three rewards with claim and double");
    Register(PopupType::PopupEventDailySpinReward, "the daily spin with the free spin of the day");
    Register(PopupType::PopupVantrelCrossPromotion, "the cross promotion (removes itself without one)");
    Register(PopupType::PopupCoinDoubleShop, "the double-coins shop");
    Register(PopupType::PopupAppQuitCrossPromotion, "the promotion offered on quitting");
    Register(PopupType::PopupGameMessageStart, "the goals intro of a level with three goals");
    Register(PopupType::PopupLiteTutorial, "the lite tutorial of the striped candy");
    Register(PopupType::PopupGameOver, "out of moves with one goal piece left");
    Register(PopupType::PopupGameOverCollectInfo, "out of moves with two goals unmet and one met");
    Register(PopupType::PopupGameQuit, "the quit popup of a running level");
    Register(PopupType::PopupGameStart, "a level cleared with three stars, settled");
    // The screen is taken 4.5 s after the entry opens: the moves are then passing the top panel.
    engine::Gallery::Register("level:flight", "five bought moves flying over the HUD into the move counter", [] {
        // The 3 second minimum places the flight against the picture: thrown at 3.0 at the
        // earliest, the moves have been under way for up to 1.5 seconds at 4.5.
        popupgallery::ShowOverBackdrop(true, [] {
            if (CPanelGameUI* hud = CPanelGameUI::Instance.Get())
                hud->ThrowPurchasedItemEffect(SpawnStringEffectType::SuccessBuyMove, 5);
        }, 3.0f);
    });
    // The bar is shown at once and again by GalleryCoinBar after the manager's start, which would
    // otherwise have the last word on the badge.
    engine::Gallery::Register("coinbar", "the coin bar with its double-coins badge", [] {
        popupgallery::EnsureUiLayer();
        popupgallery::ShowCoinBar();
        engine::GameObject::Create("GalleryCoinBar")->AddComponent<GalleryCoinBar>();
    });
    return true;
}();

}  // namespace
