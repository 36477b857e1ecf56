#pragma once
// Copies of pictures onto an 8-bit RGBA target (bytes r, g, b, a; row 0 at the top) done on
// the CPU, with the very same integer arithmetic as SDL's software renderer uses for a
// blended copy, so that a frame painted this way is the frame SDL would have painted:
// - Plain: an RGBA source, untinted. Alpha 0 keeps the target, 255 copies the source,
//   otherwise c = (s*a >> 8) + (d*(255-a) >> 8), and the same for alpha with s = 255.
// - Converted: a BGRA source (text runs), untinted. Alpha 0 keeps, 255 copies, otherwise
//   c = d + floor((s-d)*a / 256), alpha a + (da*(255-a) >> 8).
// - Tinted: either source with a colour and alpha factor: s' = s*m/255, a = sa*ma/255,
//   c = s'*a/255 + (255-a)*d/255, alpha a + (255-a)*da/255 (divisions truncate).
// Rows are split into horizontal bands painted by a small pool of threads; every op of a
// batch is clipped to each band, so the result does not depend on the number of bands.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/ui/DrawList.h"

namespace engine {

enum class BlendRule : uint8_t { Fill, Plain, Converted, Tinted };

struct BlitOp {
    BlendRule rule = BlendRule::Plain;
    const uint8_t* src = nullptr;  // the source pixel that lands on (x, y)
    int srcPitch = 0;              // bytes
    bool srcBgra = false;          // source bytes in b, g, r, a order
    int x = 0, y = 0, w = 0, h = 0;  // target rectangle, inside the target
    DrawColor color;               // Fill: the colour written; Tinted: the factors
};

// Runs one op on target rows [rowBegin, rowEnd).
void RunBlit(const BlitOp& op, uint8_t* target, int targetPitch, int rowBegin, int rowEnd);

// A fixed set of worker threads that run one job per band and return when all are done.
class BandPool {
public:
    // threads <= 0: one per core, at most 8.
    explicit BandPool(int threads = 0);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    int bands() const { return static_cast<int>(workers_.size()) + 1; }
    // Calls job(band) for every band in [0, bands()); band 0 on the calling thread.
    void Run(const std::function<void(int band)>& job);

private:
    void Work(int band);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* job_ = nullptr;
    uint64_t generation_ = 0;
    int pending_ = 0;
    bool stopping_ = false;
};

// Paints a batch of ops in order over the target, in bands when the pool has several.
void RunBlits(const std::vector<BlitOp>& ops, uint8_t* target, int targetPitch, int targetHeight, BandPool* pool);

}  // namespace engine
