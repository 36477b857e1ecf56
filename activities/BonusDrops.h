#pragma once
// The amounts of the bonus drops drawn on the device (bubbles, surprise pack, timed rain) and
// the bubble panel's release and re-drop rule, kept apart from the panel's objects so the rule
// can be driven and checked step by step.
#include <array>
#include <functional>

namespace bonusdrops {

// A red-packet bubble: trunc(r x base), base = trunc(trunc(prize / 2) / 1.5), r in [0.5, 1.5].
int BubbleRedpackScore(int taskPrize, float r);
// The surprise pack: trunc(r x prize), r in [0.75, 1].
int SurpriseScore(int taskPrize, float r);
// A timed rain: trunc(r x trunc(prize / 2)), r in [0.8, 1].
int AutoRainScore(int taskPrize, float r);

// Kinds of a reward bubble.
inline constexpr int kCoinBubble = 0;
inline constexpr int kRedpackBubble = 1;
inline constexpr int kRewardBubbles = 4;
inline constexpr int kBubbles = 5;  // the four rewards and the surprise pack (last)

// The release and re-drop rule of the bubble panel. The panel tells it what happened (a
// release, a bubble taken, a drop finished) and does what it answers.
class BubbleDropState {
public:
    enum class Step { Nothing, FirstDrop, Redrop };

    // Draws whole numbers in [0, n).
    using Draw = std::function<int(int n)>;

    bool isEverHappen = false;
    std::array<int, kRewardBubbles> resultList{};
    int remainSurpriseNum = 0;
    // Set at the end of every drop, never cleared: no re-drop before the first drop is down.
    bool isLastJumpFinish = false;
    std::array<bool, kBubbles> shown{};

    // A lucky move: the first time the kinds are drawn (at least one coin and one red packet)
    // and the first drop starts; later releases count, and re-drop when one is due.
    Step Release(const Draw& draw);
    // After a reward: a re-drop when one is due.
    Step ContinerDropNewBall() const;
    bool CheckRemainSpaceToDropBall() const;
    // The bubbles a drop shows; a re-drop draws the missing reward bubbles' kinds anew and
    // clears the count of releases.
    void DropStarted(Step step, const Draw& draw);
    void DropFinished() { isLastJumpFinish = true; }
    void Taken(int index);
};

}  // namespace bonusdrops
