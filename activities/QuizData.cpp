#include "activities/QuizData.h"

#include "engine/Engine.h"

namespace {
const int kQuizDataResetHook = engine::Engine::AddResetHook([] {
    QuizData::activityStatus = 0;
    QuizData::limitCount = 0;
    QuizData::allPlayerQuizTimes = 0;
});
}  // namespace
