#pragma once
// What the UI layer asks of the play session. The session answers only for the members it
// has: a question about a member it lacks gets the answer of a session that is not playing.
#include "board/GameMain.h"

namespace gamemain_access {

template <class G>
bool BackKeyMayQuit(const G& g) {
    if constexpr (requires { g.isBonusTime; g.outOfGame; })
        return !g.isBonusTime && !g.outOfGame;
    else
        return true;
}

template <class G>
bool PressButtonExit(G& g) {
    if constexpr (requires { g.OnPressButtonExit(); }) {
        g.OnPressButtonExit();
        return true;
    } else {
        return false;
    }
}

template <class G>
bool CanIWait(G& g) {
    if constexpr (requires { g.CanIWait(); })
        return g.CanIWait();
    else
        return true;
}

template <class G>
bool IsFirstBoardSetting(const G& g) {
    if constexpr (requires { g.isFirstBoardSetting; })
        return g.isFirstBoardSetting;
    else
        return false;
}

}  // namespace gamemain_access
