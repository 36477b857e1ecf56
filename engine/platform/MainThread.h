#pragma once
// Hand-off of work from any thread to the main thread.
//
// Post may be called from any thread. The core's main-thread queue installs itself as the
// poster (SetPoster) and from then on receives every post, with the posts that were waiting
// handed over first, in order. Until one is installed, posts wait here and run in frame
// step 2 (a FrameHooks hook), in posting order; a post made while they run waits for the
// next frame. An action that throws is logged and the others still run.
#include <functional>

namespace engine {

class MainThread {
public:
    using Action = std::function<void()>;
    using Poster = std::function<void(Action)>;

    // An empty action is refused with a log line.
    static void Post(Action action);
    // An empty poster goes back to the built-in queue.
    static void SetPoster(Poster poster);
    // Runs the waiting posts of the built-in queue (the frame hook calls it).
    static void RunPending();
    // Number of posts waiting in the built-in queue.
    static size_t PendingCount();
};

}  // namespace engine
