// The lobby at a few points of the player's progress, the episode list open.
#include <string>

#include "core/PlayerDataManager.h"
#include "core/SceneControlManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/EncryptedPrefs.h"
#include "engine/ui/Gallery.h"
#include "screens/lobby/SceneLobby.h"
#include "ui/UIManager.h"
#include "gallery/LobbyGalleryAccess.h"
#include "monetization/DemoAds.h"
#include "screens/lobby/UIEpisodeItemList.h"

namespace lobbygallery {

void SetProgress(int cur) {
    PlayerDataManager* player = PlayerDataManager::Instance();
    player->CurrentLevelNo = cur;
    player->dicPlayedLevelStarPoint.clear();
    // Since 7 leaves 1 when divided by 3, the stars cycle 2, 3, 1: level 1 gets 2, level 2 gets 3,
    // level 3 gets 1. The loop stops below cur, so cur = 1 leaves the map empty.
    for (int L = 1; L < cur; ++L) player->dicPlayedLevelStarPoint[L] = 1 + (L * 7) % 3;
    // Stored too: the profile reads the store again when it starts.
    player->SaveLocalScoreAndStarPoint();
    // Today's spin is taken, so the lobby opens on the map alone.
    engine::EncryptedPrefs::SetString("LastDailyBonus", PlayerDataManager::DateText(engine::DateTime::Now()));
}

// Tries again on each update until the lobby stands, then hides the bar once and disables itself.
void CoinBarHider::Update() {
    SceneControlManager* scenes = SceneControlManager::instance.Get();
    if (!scenes || scenes->IsLoadingScene || scenes->CurrentSceneType != SceneType::Lobby) return;
    if (UIManager* ui = UIManager::instance.Get()) ui->HideCoinCurrentMenuLayer();
    SetEnabled(false);
}

// Progress is stored before the scene is requested, so the lobby starts from it. Setting the type
// to FirstLoad also keeps a lobby from an earlier entry from being taken for the new one by
// CoinBarHider, which tests for Lobby.
void ShowLobbyAt(int cur) {
    SetProgress(cur);
    SceneControlManager* scenes = SceneControlManager::Instance();
    scenes->CurrentSceneType = SceneType::FirstLoad;
    scenes->LoadScene(SceneType::Lobby, SceneChangeEffect::None);
}

}  // namespace lobbygallery

namespace {

VEX_GALLERY_ENTRY(ShowLobbyFirst, "lobby:1", "the lobby of a new player: level 1 current at the bottom of the map") {
    lobbygallery::ShowLobbyAt(1);
}
VEX_GALLERY_ENTRY(ShowLobbyWithBanner, "lobby:banner",
                  "the lobby of a new player with the demo banner shown: the play bar and the map above it") {
    lobbygallery::ShowLobbyAt(1);
    DemoBannerStrip::Show(true);
}
VEX_GALLERY_ENTRY(ShowLobbyForty, "lobby:40", "the lobby at level 40: the cleared balls below with their stars") {
    lobbygallery::ShowLobbyAt(40);
}
VEX_GALLERY_ENTRY(ShowLobbyLast, "lobby:695", "the lobby near the last level: 695 current, nothing above 700") {
    lobbygallery::ShowLobbyAt(695);
}
VEX_GALLERY_ENTRY(ShowLobbyEpisode, "lobby:episode", "the episode list with episode 2 open at level 27") {
    // At level 27 the levels 1 to 26 are cleared.
    lobbygallery::ShowLobbyAt(27);
    engine::GameObject* host = engine::GameObject::Create("LobbyEpisodeOpener");
    // The opener works over two updates once the lobby is up: the first builds the list, the
    // second presses the item. Episode 2 is listObj[0], because episode 1 is the base item and not
    // in that list.
    host->AddComponent<lobbygallery::EpisodeOpener>()->episode = 2;
}

}  // namespace

namespace {

VEX_GALLERY_ENTRY(ShowIntroStory, "intro", "the intro story of a first start, its first text being typed") {
    SceneControlManager* scenes = SceneControlManager::Instance();
    scenes->CurrentSceneType = SceneType::FirstLoad;
    scenes->LoadScene(SceneType::Message, SceneChangeEffect::None);
}

}  // namespace

#include "ui/BannerManager.h"

namespace {

VEX_GALLERY_ENTRY(ShowUpdateBanner, "banner:update", "the update banner slid in over the lobby, held shown") {
    lobbygallery::ShowLobbyAt(12);
    if (Banner* banner = BannerManager::Instance()->Open(BannerType::BannerUpdate)) banner->stopShowDelay = true;
    // Hiding the bar has to wait for the lobby, so a component on its own object does it rather
    // than a direct call here.
    engine::GameObject::Create("LobbyCoinBarHider")->AddComponent<lobbygallery::CoinBarHider>();
}

}  // namespace
