// The number quiz's store reaches its panels: the points centre's quiz entry and the quiz panels.
#include "activities/QuizData.h"
#include "app/GameHooks.h"
#include "screens/views/DrawMainManager.h"

void InstallQuizHooks() {
    QuizDataHooks& h = QuizData::hooks;
    h.updateQuiz = [] {
        if (DrawMainManager* main = DrawMainManager::Instance.Get(); main && main->IsUpdate()) main->UpdateQuiz();
    };
}
