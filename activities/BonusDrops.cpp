/*
 * Computes bonus amounts from a prize and a random factor, and runs the bubble panel's drop rule
 * as a small state machine. Release and ContinerDropNewBall answer which drop is due; the panel
 * then reports back through DropStarted, DropFinished and Taken, which update the state the next
 * answer depends on.
 */
#include "activities/BonusDrops.h"

#include <vector>

namespace bonusdrops {

int BubbleRedpackScore(int taskPrize, float r) {
    // Each step truncates: a prize of 101 gives 50, then 33, and r = 1.2 makes that 39.
    const int base = static_cast<int>(static_cast<double>(taskPrize / 2) / 1.5);
    return static_cast<int>(static_cast<double>(r) * base);
}

int SurpriseScore(int taskPrize, float r) { return static_cast<int>(static_cast<double>(r) * taskPrize); }

int AutoRainScore(int taskPrize, float r) { return static_cast<int>(static_cast<double>(r) * (taskPrize / 2)); }

BubbleDropState::Step BubbleDropState::Release(const Draw& draw) {
    if (!isEverHappen) {
        isEverHappen = true;
        resultList.fill(kCoinBubble);
        std::vector<int> open = {0, 1, 2, 3};
        const int coin = draw(static_cast<int>(open.size()));
        resultList[open[coin]] = kCoinBubble;
        // Removing the coin's place keeps the red packet from landing on it. Draws of 1 and 1 put
        // the coin at bubble 1 and, from {0, 2, 3}, the packet at bubble 2.
        open.erase(open.begin() + coin);
        const int packet = draw(static_cast<int>(open.size()));
        resultList[open[packet]] = kRedpackBubble;
        open.erase(open.begin() + packet);
        for (int i : open) resultList[i] = draw(2);
        return Step::FirstDrop;
    }
    remainSurpriseNum += 1;
    return ContinerDropNewBall();
}

BubbleDropState::Step BubbleDropState::ContinerDropNewBall() const {
    if (CheckRemainSpaceToDropBall() && isLastJumpFinish && remainSurpriseNum > 0) return Step::Redrop;
    return Step::Nothing;
}

bool BubbleDropState::CheckRemainSpaceToDropBall() const {
    for (bool s : shown)
        if (!s) return true;
    return false;
}

void BubbleDropState::DropStarted(Step step, const Draw& draw) {
    if (step == Step::FirstDrop) {
        shown.fill(true);
        return;
    }
    if (step != Step::Redrop) return;
    for (int i = 0; i < kBubbles; ++i) {
        if (shown[i]) continue;
        shown[i] = true;
        // The last bubble, index 4, is the surprise pack and has no entry in resultList.
        if (i < kRewardBubbles) resultList[i] = draw(2);
    }
    remainSurpriseNum = 0;
}

void BubbleDropState::Taken(int index) {
    if (index >= 0 && index < kBubbles) shown[index] = false;
}

}  // namespace bonusdrops
