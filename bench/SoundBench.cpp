// Effects started during a cascade: one engine frame that starts 20 effects (the combo rises,
// pops, blasts and thumps of a big cascade) against the same frame without them, through the
// real mixer output on SDL's dummy audio driver, with the rendered clips read ahead as the
// window front end has them. The difference is the hitch an effect start costs a frame.
#include <benchmark/benchmark.h>
#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/platform/SoundManager.h"
#include "engine/ui/SdlSoundOutput.h"

namespace {

class SoundBenchOutput {
public:
    SoundBenchOutput() {
        engine::Log::SetConsole(false);
        engine::Engine::Reset();
        const char* data = std::getenv("VEX_DATA_DIR");
        engine::Resources::SetDataFolder(data ? data : "data");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            out_ = std::make_shared<engine::SdlSoundOutput>();
            if (out_->Open()) engine::SoundManager::SetOutput(out_);
            else out_.reset();
        }
    }
    ~SoundBenchOutput() {
        engine::SoundManager::SetOutput(nullptr);
        if (out_) out_->Close();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool ok() const { return out_ != nullptr; }

private:
    std::shared_ptr<engine::SdlSoundOutput> out_;
};

const std::vector<SFXIndex>& CascadeEffects() {
    static const std::vector<SFXIndex> effects = {
        SFXIndex::Combo_1, SFXIndex::Combo_2, SFXIndex::Combo_3, SFXIndex::Combo_4, SFXIndex::Combo_5,
        SFXIndex::BlockRemove, SFXIndex::BlockDrop, SFXIndex::BlockSwap, SFXIndex::HVBombRemoveRand1of2,
        SFXIndex::HVBombRemoveRand2of2, SFXIndex::SimpleBombRemove, SFXIndex::RainbowBombStart,
        SFXIndex::ChocolateJailRemove, SFXIndex::CrackerRemove, SFXIndex::JellyMake, SFXIndex::RescueBlockRemove,
        SFXIndex::Collect, SFXIndex::CollectGet, SFXIndex::Fusion, SFXIndex::word_excellent};
    return effects;
}

void RunCascadeFrames(benchmark::State& state, bool withEffects) {
    SoundBenchOutput output;
    if (!output.ok()) {
        state.SkipWithError("no audio output");
        return;
    }
    int started = 0;
    for (auto _ : state) {
        if (withEffects) {
            for (SFXIndex i : CascadeEffects()) started += SoundSFX::Play(i) ? 1 : 0;
        }
        engine::Engine::RunFrame(1.0 / 60.0);
        if (withEffects) {
            state.PauseTiming();
            engine::SoundManager::StopAllSFX();
            engine::SoundManager::ClearCalls();
            state.ResumeTiming();
        }
    }
    state.counters["effects_per_frame"] = withEffects && state.iterations() > 0
                                               ? static_cast<double>(started) / static_cast<double>(state.iterations())
                                               : 0.0;
}

void BM_FrameWith20EffectsStarted(benchmark::State& state) { RunCascadeFrames(state, true); }
void BM_FrameWithoutEffects(benchmark::State& state) { RunCascadeFrames(state, false); }

}  // namespace

BENCHMARK(BM_FrameWithoutEffects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWith20EffectsStarted)->Unit(benchmark::kMicrosecond);
