#pragma once
// What the lobby's gallery entries share with the tests: the player's progress at a level,
// and the lobby shown at it.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "screens/lobby/SceneLobby.h"
#include "screens/lobby/UIEpisodeItemList.h"

namespace lobbygallery {

// cur current, every level below it cleared with one to three stars.
void SetProgress(int cur);
void ShowLobbyAt(int cur);

// Once the lobby is up: builds its episode list, shows it and opens one episode at once.
class EpisodeOpener : public engine::Behaviour {
public:
    int episode = 1;

protected:
    void Update() override {
        SceneLobby* lobby = SceneLobby::instance.Get();
        if (!lobby || !lobby->LevelBallScrollRect || step_ >= 2) return;
        if (step_++ == 0) {
            // The list takes the map's place between the bars.
            for (const char* path : {"LobbyCanvas/RTLevelBallScrollPanel", "LobbyCanvas/SideLeft", "LobbyCanvas/SideRight",
                                     "LobbyCanvas/RedPacketHubAnchor"})
                if (engine::Transform* t = lobby->transform()->Find(path)) t->gameObject()->SetActive(false);
            lobby->LevelBallScrollRect->gameObject()->SetActive(true);
            lobby->LoadLevelBallList();
            return;
        }
        // The items have started and know their closed size.
        engine::GameObject* base = lobby->BaseEpisodeListItem.Get();
        engine::GameObject* item = episode == 1 ? base : (static_cast<int>(lobby->listObj.size()) >= episode - 1
                                                              ? lobby->listObj[episode - 2].Get()
                                                              : nullptr);
        if (auto* e = item ? item->GetComponent<UIEpisodeItemList>() : nullptr) e->OnPressButton(true);
    }

private:
    int step_ = 0;
};

// Once the lobby is up, hides the coin bar: it is drawn over the popup layer, where a banner
// slides in.
class CoinBarHider : public engine::Behaviour {
protected:
    void Update() override;
};

}  // namespace lobbygallery
