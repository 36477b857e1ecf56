// The rendered sound set, decoded: every clip sounds, none reaches full scale, effects are
// short unless they loop, music is long enough to loop, and a loop's end joins its start.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/SoundManager.h"

namespace {

// A clip in memory. The samples are interleaved: each frame holds one sample per channel, so in
// stereo left and right alternate.
struct Decoded {
    int channels = 0, rate = 0;
    std::vector<float> samples;
    // 88200 samples in 2 channels at 44100 Hz make 1 second. A clip that did not decode gives 0
    // instead of dividing by zero.
    double Seconds() const { return rate && channels ? static_cast<double>(samples.size()) / channels / rate : 0; }
};

// A file that cannot be opened gives an empty clip; the caller sees that by its sample count.
Decoded Decode(const std::string& file) {
    Decoded d;
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) return d;
    d.channels = info.channels;
    d.rate = info.samplerate;
    d.samples.resize(static_cast<size_t>(info.frames) * info.channels);
    // The header's frame count only sizes the buffer. Cutting it to the frames really read keeps a
    // short file from ending in made-up silence.
    d.samples.resize(static_cast<size_t>(sf_readf_float(f, d.samples.data(), info.frames)) * info.channels);
    sf_close(f);
    return d;
}

// A missing or broken manifest gives a discarded value instead of an exception, and the callers'
// is_object check then fails.
nlohmann::json Manifest(const std::string& folder) {
    std::ifstream in(folder + "/manifest.json");
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str(), nullptr, false);
}

}  // namespace

TEST(SoundSetTest, EveryRenderedClipDecodesAndSitsWithinItsBounds) {
    const std::string folder = engine::SoundManager::RenderedFolder();
    ASSERT_FALSE(folder.empty()) << "no rendered sound set beside the test executable";
    const nlohmann::json manifest = Manifest(folder);
    ASSERT_TRUE(manifest.is_object() && !manifest.empty()) << folder << "/manifest.json";
    // 10 to the power of -0.5/20 is about 0.944 of full scale.
    const double limit = std::pow(10.0, -0.5 / 20);  // -0.5 dBFS
    for (const auto& [name, entry] : manifest.items()) {
        SCOPED_TRACE(name);
        const Decoded d = Decode(folder + "/" + entry.at("file").get<std::string>());
        // Must stop the test, since the mean below divides by the sample count.
        ASSERT_GT(d.samples.size(), 0u) << "does not decode";
        EXPECT_EQ(d.rate, 44100);
        float peak = 0;
        double energy = 0;
        for (float v : d.samples) {
            peak = std::max(peak, std::fabs(v));
            energy += static_cast<double>(v) * v;
        }
        const double rms = std::sqrt(energy / static_cast<double>(d.samples.size()));
        EXPECT_LT(peak, limit) << "peak " << peak;
        EXPECT_GT(peak, 0.05f) << "silent";
        // The peak alone would accept a single click in a silent clip; the RMS over all samples
        // does not.
        EXPECT_GT(rms, 0.005) << "nearly silent";
        const std::string kind = entry.at("kind");
        const bool loop = entry.at("loop");
        // A looping effect is left out of the limit, as it has no natural end.
        if (kind == "effect" && !loop) {
            EXPECT_LT(d.Seconds(), 2.5);
        }
        if (kind == "jingle" && !loop) {
            EXPECT_LT(d.Seconds(), 4.0);
        }
        if (kind == "music") {
            EXPECT_TRUE(loop);
            EXPECT_GE(d.Seconds(), 30.0);
            EXPECT_LE(d.Seconds(), 90.0);
        }
        if (loop) {
            // The last frame runs on into the first without a step.
            for (int c = 0; c < d.channels; ++c) {
                const float first = d.samples[c];
                // The last frame starts one channel count before the end: of 10 stereo samples, 8
                // and 9 are compared with 0 and 1.
                const float last = d.samples[d.samples.size() - d.channels + c];
                EXPECT_LT(std::fabs(first - last), 0.05f) << "channel " << c << ": " << last << " -> " << first;
            }
        }
    }
}

// Music sits under the effects: no music set is as loud as the loudest effects.
TEST(SoundSetTest, MusicSitsUnderTheEffects) {
    const std::string folder = engine::SoundManager::RenderedFolder();
    ASSERT_FALSE(folder.empty());
    const nlohmann::json manifest = Manifest(folder);
    ASSERT_TRUE(manifest.is_object());
    // Whatever is not of kind "music" counts as an effect here, jingles included.
    float effects = 0, music = 0;
    for (const auto& [name, entry] : manifest.items()) {
        const Decoded d = Decode(folder + "/" + entry.at("file").get<std::string>());
        float peak = 0;
        for (float v : d.samples) peak = std::max(peak, std::fabs(v));
        (entry.at("kind") == "music" ? music : effects) = std::max(entry.at("kind") == "music" ? music : effects, peak);
    }
    // Without music the peak would stay 0 and the comparison below would pass for nothing.
    EXPECT_GT(music, 0.0f);
    // With the loudest effect at 0.9, music has to peak below 0.54.
    EXPECT_LT(music, effects * 0.6f) << "music " << music << ", effects " << effects;
}
