// The desktop game. For now every run is headless: the still empty game loop at a fixed
// step of 1/50 s, until --seconds/--frames are used up or the game asks to quit.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/CommandLine.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

constexpr double kFps = 50.0;

int RunHeadless(const app::CommandLine& cl) {
    const long long limit = cl.FrameLimit(kFps);
    const auto step = std::chrono::duration<double>(1.0 / kFps);
    auto next = std::chrono::steady_clock::now();
    for (long long frame = 0; limit < 0 || frame < limit; ++frame) {
        engine::Engine::RunFrame(1.0 / kFps);
        if (engine::Application::quitRequested()) break;
        if (limit < 0) {
            // An open-ended run keeps real time instead of spinning a core.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(step);
            std::this_thread::sleep_until(next);
        }
    }
    engine::Application::NotifyQuit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    app::CommandLine cl;
    std::string error;
    if (!app::ParseCommandLine(argc, argv, cl, error)) {
        engine::Log::Error(error);
        std::fprintf(stderr, "%s\n", app::Usage());
        return 2;
    }
    if (cl.help) {
        std::printf("%s\n", app::Usage());
        return 0;
    }
    engine::Log::Info("Vexmarrow");
    if (!cl.headless) engine::Log::Info("The window front end comes later; running headless");
    return RunHeadless(cl);
}
