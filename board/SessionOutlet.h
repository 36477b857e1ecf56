#pragma once
// What the play session says to and asks of the screens and services around it. The session
// never includes the HUD, the popups, the analytics or the ads: app/ fills these at start-up
// (app/SessionWiring.cpp). An empty hook does nothing and an empty query answers its neutral
// value, so a board runs headless with none of them.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/level/LevelCodes.h"
#include "engine/Math.h"

class GameMain;
class MapData;

// The level popups the session asks for; the app's wiring knows which screen each one is.
enum class LevelPopup : int {
    MessageStart,         // the goals intro; its close starts the play
    LiteTutorial,         // a level's tutorial card
    GameOver,             // the continue offer
    GameOverCollectInfo,  // the continue offer listing the goals still to collect
    Quit,                 // the quit or retry question
    GameStartResult,      // the clear popup, with the level's score and stars
};

// The board masks the camera shows while its cells move: the glide to the next sub-board and
// the digging scroll.
enum class SessionMask : int { Lollimere, Digging };

struct LevelPopupRequest {
    LevelPopup kind = LevelPopup::MessageStart;
    // Run when the popup closes; run at once when none can open, so a result always leads on.
    std::function<void()> close;
    // The popup's yes or next button.
    std::function<void()> ok;
    int tutorial = -1;        // LiteTutorial: which card
    int score = 0;            // GameStartResult: the level's score
    int stars = 0;            // GameStartResult: the stars shown (1 to 3)
};

struct SessionOutlet {
    // The in-game HUD and the UI manager around it.
    struct Hud {
        // A level starts: the counters, goals and stars are laid out for it, then slide in.
        std::function<void(const MapData& level)> levelShown;
        // The play screen's background settles in with the board's scale-in.
        std::function<void()> backgroundScaledIn;
        std::function<void(int moves)> moveCountChanged;
        std::function<void(int score)> scoreChanged;
        // A goal's counter reads count (-1 for the connect goal's tick when nothing is left).
        std::function<void(CollectBlockType goal, int count)> goalCountChanged;
        // A move's step (or a booster's) has come to rest; won when the goals are met.
        std::function<void(bool won, bool afterBooster)> stepEnded;
        std::function<void()> turnStarted;
        std::function<void()> boosterCountsChanged;
        // The points a crush scored, shown where it happened.
        std::function<void(int points, const engine::Vector3& at, int colorId)> scoreShown;
        // Bought moves fly from `from` (the moves counter's own effect when none) to the
        // counter and arrive with the flight. False when there is no counter to fly to.
        std::function<bool(int moves, std::optional<engine::Vector3> from)> flyBoughtMoves;
        std::function<void(SessionMask kind)> cameraMask;
        std::function<void()> cameraUnmask;
        // A booster being aimed is put back; the coin bar over the board goes.
        std::function<void()> cancelBooster;
        std::function<void()> hideCoinMenu;
        // The HUD slides out (a win).
        std::function<void()> hideUI;
        // Where a goal's counter stands, in the effect camera's world ({} without a HUD).
        std::function<engine::Vector3(CollectBlockType goal)> goalCounterPosition;
        // The HUD is laid out for a portrait screen (true without a HUD).
        std::function<bool()> portraitLayout;
        // The goals the HUD shows, in its order (none without a HUD).
        std::function<std::vector<CollectBlockType>()> shownGoals;
    } hud;

    // The popup layer.
    struct Popups {
        // True when a popup opened.
        std::function<bool(const LevelPopupRequest& request)> open;
        // Every popup closes, without its close action.
        std::function<void()> closeAll;
        // Any popup open, or one still closing.
        std::function<bool()> anyOpen;
        // A live popup on top.
        std::function<bool()> onTop;
        // The popup on top is closed as a player closes it; false when none is open.
        std::function<bool()> closeTop;
    } popups;

    // The questions after a win: a rating, and notifications.
    struct Prompts {
        // The red-packet feature is open to this player.
        std::function<bool()> redPacketOpen;
        // Local notifications are switched on in the settings and allowed by the device.
        std::function<bool()> pushOn;
        // A yes/no box with these texts; answer runs once (false for no or a close). False
        // when no box opened.
        std::function<bool(const std::string& title, const std::string& message, std::function<void(bool)> answer)>
            askYesNo;
        // Switches local notifications on, and opens the device's settings when it refuses them.
        std::function<void()> switchOnPush;
    } prompts;

    // The level analytics.
    struct Analytics {
        std::function<void(int gid)> levelStarted;
        std::function<void(const GameMain& game)> playBegan;
        std::function<void()> moveUsed;
        std::function<void()> unmatchedSwap;
        // The player's swap itself made this special (not a cascade after it).
        std::function<void(Powerup kind)> specialMadeByMove;
        std::function<void(const GameMain& game)> levelWon;
        std::function<void(const GameMain& game)> levelLost;
        std::function<void(const GameMain& game, bool retry)> levelQuit;
        std::function<void(int gid)> levelLeft;
        // The clear popup's next button.
        std::function<void()> nextLevelChosen;
    } analytics;

    // The ads, the shop's offers and the red-packet box.
    struct Ads {
        // A chance for an interstitial.
        std::function<void()> interstitialChance;
        // A purchase offer after a win; then runs when it closes. False when none opened.
        std::function<bool(int currentLevel, int lastPlayedLevel, std::function<void()> then)> offerAfterWin;
        // A level is won; currentLevel when it was the player's current level (its first clear).
        std::function<void(int level, bool currentLevel)> levelCleared;
        // The game scene is enabled (the banner hides) and shown (the red-packet box shows).
        std::function<void()> gameSceneEnabled;
        std::function<void()> gameSceneShown;
    } ads;

    // The level editor, whose level a test play plays.
    struct Editor {
        // The test play is over and the editor scene is being loaded again: the editor takes
        // its level back.
        std::function<void()> testPlayEnded;
    } editor;
};

inline SessionOutlet sessionOutlet;

// Calls a hook when it is set.
template <class F, class... A>
void Tell(const F& hook, A&&... args) {
    if (hook) hook(std::forward<A>(args)...);
}

// Asks a query when it is set, else answers the neutral value.
template <class R, class F, class... A>
R Ask(const F& query, R neutral, A&&... args) {
    return query ? query(std::forward<A>(args)...) : neutral;
}
