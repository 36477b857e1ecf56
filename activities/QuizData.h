#pragma once
// The number quiz's store, as far as the points centre reads it: the activity's state, the
// guesses left and all players' guesses. Nothing is asked of the server yet; the state stays
// 0 (not running).
class QuizData {
public:
    static inline int activityStatus = 0;

    // What the quiz reply fills.
    static inline int limitCount = 0;
    static inline int allPlayerQuizTimes = 0;

    static void SendGetQuizRequest() {}
    static int GetLimitCount() { return limitCount; }
    static int GetAllPlayerQuizTimes() { return allPlayerQuizTimes; }
};
