/*
 * Tells from the current session's counters whether the board rests, may match or may spew from a
 * factory, answering false without a session, and works out how long a throw flies.
 */
#include "board/PieceSession.h"

#include <cmath>

#include "board/PieceBoard.h"

bool PieceSession::CanIWait() {
    PieceSession* g = Current();
    return g && g->animate == 0 && g->matching == 0 && g->gravity == 0 && g->rolling == 0 &&
           g->fillingMilkEffectCount == 0 && g->throwingMoveEffectCount == 0;
}

bool PieceSession::CanIMatch() {
    PieceSession* g = Current();
    return g && g->animate == 0 && g->gravity == 0 && g->rolling == 0;
}

bool PieceSession::CanISpewCandyFactory() {
    PieceSession* g = Current();
    return g && g->SpewingCandyFactoryCount == 0;
}

float PieceSession::CalculateThrowingTime(const engine::Vector3& startPos, const engine::Vector3& targetPos) {
    const float cells = engine::Vector3::Distance(startPos, targetPos) / PieceBoard::slotoffset;
    // The cube root keeps long throws short: with throwFlyingTime at 0.5, one cell takes 0.5 and
    // eight cells only 1.0.
    return throwFlyingTime * std::cbrt(cells);
}
