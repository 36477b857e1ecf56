#pragma once
// The play session's analytics: the counters box and the level events at the moments a level
// is set up, starts, uses a move, is won, lost, quit or retried, and is left (a booster used
// up is counted by the booster itself).
// The play session calls these at those moments; a level test-played from the level editor
// counts nothing and reports nothing. The interstitial gates are the session's own calls.

class GameMain;

namespace LevelAnalytics {

// The level is being set up: the counters box starts a new play and the lobby's time span ends.
void LevelSetUp(int gid);
// The level really starts (once per start, retries and next levels included): the session's
// play count and "LEVEL_STARTED_M".
void LevelStarted(int gid);
// The goals are set: the total goal count the failed event's value reads.
void PlayBegins(const GameMain& game);
// A move was used / a swap made no match.
void MoveUsed();
void UnmatchedSwap();
// Won, before the profile takes the result (the first-clear test reads the current level).
void LevelWon(const GameMain& game);
// Lost: the continue offer was refused.
void LevelLost(const GameMain& game);
// Quit from the quit popup, or retried.
void LevelQuit(const GameMain& game, bool retry);
// The level is left for the lobby or the next level: its time span ends.
void LevelLeft(int gid);
// The player goes on to the next level: the interstitial gate and its event.
void NextLevelInterstitial();

}  // namespace LevelAnalytics
