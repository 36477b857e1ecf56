#pragma once
// The number quiz's store: the current period, the winners of all players, the player's own
// wins and the previous period's result, as the reward server last sent them. The server
// decides the period, the winning number and every prize; the client keeps what it is told.
// State is class-wide and lives for the whole run; each reply replaces the record it carries,
// and only once the whole record has been read (a reply short of a key changes nothing).
//
// The views above hang on the hooks (the game installs them).
#include <functional>
#include <string>
#include <vector>

class ReplyMap;

// The current period.
struct QuizModule {
    int activityId = 0;
    std::string beginTime;
    std::string endTime;
    int activityStatus = 0;
    int prize = 0;
    int countLimit = 0;
    int allPlayersGuessCount = 0;
    std::vector<int> numberDistriCountList;
    std::vector<int> numberList;
    int cumulAllPlayersRotateCount = 0;
};

// One winning record; the player's own records carry only the first three.
struct QuizHistoryItemModule {
    int activityId = 0;
    int guessNumber = 0;
    int prize = 0;
    int playerId = 0;
    std::string nickname;
    std::string headImgUrl;
};

// A winners' list.
struct QuizHistoryModule {
    int totalPrize = 0;
    int totalRecordCount = 0;
    std::vector<QuizHistoryItemModule> recordList;
    // A records reply has been read into it.
    bool received = false;
};

// The previous period's result.
struct QuizSettlepreModule {
    int activityId = 0;
    std::string beginTime;
    std::string endTime;
    int guessNumber = 0;
    int prize = 0;
    int playerId = 0;
    int guessCount = 0;
    std::string nickname;
    std::string headImgUrl;
    std::vector<int> preNumberList;
};

struct QuizDataHooks {
    // DrawMainManager.UpdateQuiz, while the points centre's main panel is shown.
    std::function<void()> updateQuiz;
    // QuizActivityManager.UpdateView(false), while the quiz panel exists.
    std::function<void()> quizUpdateView;
    // The winners' lists redraw: isSelf the player's own, else all players' (while shown).
    std::function<void(bool isSelf)> historyUpdated;
    // QuizActivityManager.OpenLotteryResult: a settlement reply came.
    std::function<void()> openLotteryResult;
    // A guess or a settlement is no longer on its way (the panel's buttons become usable).
    std::function<void()> moneyRequestEnded;
};

class QuizData {
public:
    static inline QuizDataHooks hooks;

    // Points per guess.
    static constexpr int QuizCost = 100;

    static inline QuizModule _QuizModule;
    static inline QuizHistoryModule _QuizHistoryModule;
    static inline QuizHistoryModule _QuizMyHistoryModule;
    static inline QuizSettlepreModule _QuizSettlepreModule;
    // A period-data reply has been read.
    static inline bool _bQuizReceived = false;

    // The names the points centre reads.
    static inline int& activityStatus = _QuizModule.activityStatus;
    static inline int& limitCount = _QuizModule.countLimit;
    static inline int& allPlayerQuizTimes = _QuizModule.cumulAllPlayersRotateCount;

    // Each only while the red-packet entry is open.
    static void SendGetQuizRequest();
    static void SendGetHistoryRequest(bool isSelf);
    static void SendSettlepreguessRequest();

    // Guesses left in the period: countLimit less the own guesses; 0 before any period data.
    static int GetLimitCount();
    static int GetAllPlayerQuizTimes() { return _QuizModule.cumulAllPlayersRotateCount; }

    // The reply readers; each returns whether the record was replaced.
    static bool UpdateQuizData(const ReplyMap& reply);
    static bool UpdateHistory(const ReplyMap& reply);
    static bool UpdateMyHistory(const ReplyMap& reply);
    static bool UpdateSetlepreData(const ReplyMap& reply);

    static const QuizModule& GetQuizData() { return _QuizModule; }
    static const QuizHistoryModule& GetHistoryData() { return _QuizHistoryModule; }
    static const QuizHistoryModule& GetMyHistoryData() { return _QuizMyHistoryModule; }
    static const QuizSettlepreModule& GetQuizSettlepre() { return _QuizSettlepreModule; }

    // The own guesses as the panels write them: each after two blanks, and a line break after
    // the fifth when there are more (QuizPanel), or separated by two blanks (the result).
    static std::string GuessLineText(const std::vector<int>& numbers);
    static std::string GuessListText(const std::vector<int>& numbers);

    // Everything back to the start of a run.
    static void Clear();
};
