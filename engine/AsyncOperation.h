#pragma once
// Base of every operation a routine can wait for with `co_await op` (web requests, scene
// loads, downloads). The operation is marked done on the main thread during frame step 2;
// a routine waiting on it resumes in step 5 of that frame.
#include <memory>

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : progress_; }

    void SetProgress(float p) { progress_ = p; }
    void MarkDone() {
        done_ = true;
        progress_ = 1.0f;
    }

private:
    bool done_ = false;
    float progress_ = 0.0f;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
