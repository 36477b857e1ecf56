// Gallery entries of the mix effects: level 1 opens, its goals intro is closed, two specials
// are put side by side and swapped, and the picture is taken while their mix plays.
#include <functional>
#include <string>

#include "board/AnimationAssistant.h"
#include "board/BoardManager.h"
#include "board/GameMain.h"
#include "board/cells/Slot.h"
#include "board/chips/Chip.h"
#include "board/level/MapData.h"
#include "board/cells/SlotForChip.h"
#include "board/mix/BombMixEffect.h"
#include "board/mix/RollingCandy.h"
#include "core/SceneControlManager.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

#if __has_include("engine/ui/Gallery.h")
#include "engine/ui/Gallery.h"
#define VEX_HAS_GALLERY 1
#endif

namespace {

// Runs one scripted swap on the live board at a set time after the entry opened.
class MixGalleryDirector : public engine::Behaviour {
public:
    Powerup a = Powerup::None, b = Powerup::None;
    int x = 3, y = 4;
    Side side = Side::Right;
    float swapAt = 2.0f;
    bool roll = false;  // a candy rolls off instead of a swap

    void Begin() {
        StartCoroutine([this]() -> engine::Routine {
            // The board is up and its goals intro is showing.
            while (!BoardManager::main || !BoardManager::main->slotGroup || !GameMain::main)
                co_await engine::NextFrame{};
            // The goals intro and the first level's lesson are closed as they come.
            while (engine::Time::time() < swapAt) {
                co_await engine::WaitSeconds{0.3f};
                if (PopupManager* popups = PopupManager::Instance(); popups && popups->CurrentPopup())
                    popups->CloseAllPopup(true);
            }
            BoardManager* board = BoardManager::main.Get();
            GameMain* game = GameMain::main.Get();
            AnimationAssistant* anim = AnimationAssistant::main.Get();
            if (!board || !game || !anim) co_return;
            if (roll) {
                Slot* cell = board->GetSlot(x, y);
                Chip* candy = board->AddPowerup(x, y, Powerup::CandyChip, -1);
                if (cell && candy) candy->DestroyChip(-1, Side::Top, true);
                co_return;
            }
            const int nx = x + Utils::SideOffsetX(side), ny = y + Utils::SideOffsetY(side);
            Chip* first = a == Powerup::None ? board->GetSlot(x, y)->GetChip() : board->AddPowerup(x, y, a, -1);
            Chip* second = b == Powerup::None ? board->GetSlot(nx, ny)->GetChip() : board->AddPowerup(nx, ny, b, -1);
            if (!first || !second) {
                engine::Log::Error("gallery mix: the board has no pieces to swap");
                co_return;
            }
            game->isPlaying = true;
            anim->SwapTwoItem(first, second, side);
            if (anim->Swaping()) co_return;
            // The swap's gates held (a popup on its way out): the mix starts as the swap would.
            const ChipType ka = first->chipType, kb = second->chipType;
            const auto [c1, c2] = AnimationAssistant::MixColours(*first, *second);
            SlotForChip* to = second->parentSlot.Get();
            SlotForChip* from = first->parentSlot.Get();
            first->HideChip(true);
            second->HideChip(true);
            BombMixEffect::Mix(ka, kb, to, from, c1, c2, side);
        });
    }
};

void OpenMix(Powerup a, Powerup b, float swapAt, int x = 3, int y = 4, Side side = Side::Right, bool roll = false) {
    LevelResult<MapData> loaded = MapData::Load(1);
    if (!loaded) {
        engine::Log::Error("gallery mix: level 1 cannot be opened: " + loaded.error());
        return;
    }
    MapData::main = std::make_shared<MapData>(loaded.take());
    SceneControlManager* scenes = SceneControlManager::Instance();
    scenes->CurrentSceneType = SceneType::FirstLoad;
    UIManager::Instance()->HideCoinCurrentMenuLayer();
    scenes->LoadScene(SceneType::Game, SceneChangeEffect::None);
    engine::GameObject* host = engine::GameObject::Create("MixGalleryDirector");
    engine::SceneManager::DontDestroyOnLoad(host);
    auto* director = host->AddComponent<MixGalleryDirector>();
    director->a = a;
    director->b = b;
    director->x = x;
    director->y = y;
    director->side = side;
    director->swapAt = swapAt;
    director->roll = roll;
    director->Begin();
}

}  // namespace

#ifdef VEX_HAS_GALLERY
// The picture is taken 4.5 s after an entry opens; each swap is timed so that its mix is
// in full play then.
VEX_GALLERY_ENTRY(ShowMixRainbowChip, "mix:rainbow", "a rainbow swapped onto a plain chip throws at its colour") {
    OpenMix(Powerup::RainbowBomb, Powerup::None, 3.3f);
}
VEX_GALLERY_ENTRY(ShowMixRainbowBomb, "mix:rainbowbomb", "a rainbow and a bomb turn a colour into bombs") {
    OpenMix(Powerup::RainbowBomb, Powerup::SimpleBomb, 3.0f);
}
VEX_GALLERY_ENTRY(ShowMixRainbowRainbow, "mix:rings", "two rainbows clear the board ring by ring") {
    OpenMix(Powerup::RainbowBomb, Powerup::RainbowBomb, 1.5f);
}
VEX_GALLERY_ENTRY(ShowMixLargeCandy, "mix:largecandy", "two candies make a large candy rolling right") {
    OpenMix(Powerup::CandyChip, Powerup::CandyChip, 3.3f, 1, 4, Side::Right);
}
VEX_GALLERY_ENTRY(ShowMixCandyRoll, "mix:candyroll", "a crushed candy chip rolling across the board") {
    OpenMix(Powerup::None, Powerup::None, 3.9f, 1, 4, Side::Right, true);
}
VEX_GALLERY_ENTRY(ShowMixBombBomb, "mix:bombbomb", "two bombs blast a 5 x 5 square") {
    OpenMix(Powerup::SimpleBomb, Powerup::SimpleBomb, 4.2f);
}
#endif
