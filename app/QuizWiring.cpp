// The number quiz's store reaches its panels: the points centre's quiz entry and the quiz panels.
#include "activities/QuizData.h"
#include "app/GameHooks.h"
#include "screens/views/DrawMainManager.h"
#include "screens/views/QuizActivityManager.h"
#include "screens/views/QuizHistoryManager.h"

void InstallQuizHooks() {
    QuizDataHooks& h = QuizData::hooks;
    h.updateQuiz = [] {
        // A panel that exists is not enough here: its IsUpdate() must agree as well, or the new
        // quiz data is not pushed to it.
        if (DrawMainManager* main = DrawMainManager::Instance.Get(); main && main->IsUpdate()) main->UpdateQuiz();
    };
    h.quizUpdateView = [] {
        if (QuizActivityManager* quiz = QuizActivityManager::Instance.Get()) quiz->UpdateView(false);
    };
    h.openLotteryResult = [] {
        if (QuizActivityManager* quiz = QuizActivityManager::Instance.Get()) quiz->OpenLotteryResult();
    };
    h.historyUpdated = [](bool isSelf) {
        // isSelf picks which of the two history panels is told. The player's own list ends its
        // loading state before it is filled and is updated whenever its panel exists; the other
        // list must also pass IsUpdate().
        if (isSelf) {
            if (QuizMyHistoryManager* mine = QuizMyHistoryManager::Instance.Get()) {
                mine->StopLoading();
                mine->UpdateList();
            }
        } else if (QuizHistoryManager* all = QuizHistoryManager::Instance.Get(); all && all->IsUpdate()) {
            all->UpdateList();
        }
    };
    // Only the submit button is refreshed when the request ends; the rest of the quiz panel stays
    // as it is.
    h.moneyRequestEnded = [] {
        if (QuizActivityManager* quiz = QuizActivityManager::Instance.Get()) quiz->RefreshSubmitButton();
    };
}
