/*
 * Paints a list of rectangular blits into a target of four-byte pixels, optionally on several
 * threads. RunBlits cuts the target into horizontal bands, and RunBlit clips each blit to a band's
 * rows and picks the pixel routine for its rule. Bands share no rows, so painting needs no locks,
 * and each band runs the blits in list order, so overlaps come out as on a single thread. BandPool
 * keeps its workers asleep between jobs and returns from Run only when every band is finished.
 */
#include "engine/ui/PixelBlend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x / 255 for 0 <= x <= 255 * 255, without a division.
inline unsigned Div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }

// Overwrites the pixels, alpha included, without blending. Going through memcpy keeps the bytes in
// r, g, b, a order on any machine and needs no alignment of d.
void FillRow(uint8_t* d, int w, DrawColor c) {
    uint32_t px;
    const uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
    std::memcpy(&px, bytes, 4);
    for (int i = 0; i < w; ++i) std::memcpy(d + i * 4, &px, 4);
}

void PlainPixel(const uint8_t* s, uint8_t* d) {
    const unsigned a = s[3];
    if (a == 0) return;
    // The two early exits affect the result, not just the speed: shifting by 8 divides by 256, so
    // the sums below would turn an opaque 255 into 254 and darken the target under a transparent
    // pixel. In between, source 200 at alpha 128 over 100 gives 100 + 49 = 149.
    if (a == 255) {
        std::memcpy(d, s, 4);
        return;
    }
    const unsigned inv = 255 - a;
    d[0] = static_cast<uint8_t>(((s[0] * a) >> 8) + ((d[0] * inv) >> 8));
    d[1] = static_cast<uint8_t>(((s[1] * a) >> 8) + ((d[1] * inv) >> 8));
    d[2] = static_cast<uint8_t>(((s[2] * a) >> 8) + ((d[2] * inv) >> 8));
    d[3] = static_cast<uint8_t>(((a * 255) >> 8) + ((d[3] * inv) >> 8));
}

void ConvertedPixel(const uint8_t* s, uint8_t* d) {
    const int a = s[3];
    if (a == 0) return;
    // Swaps the first and third bytes, so the source's blue-first order lands red first in the
    // target.
    const int c[3] = {s[2], s[1], s[0]};
    if (a == 255) {
        d[0] = static_cast<uint8_t>(c[0]);
        d[1] = static_cast<uint8_t>(c[1]);
        d[2] = static_cast<uint8_t>(c[2]);
        d[3] = 255;
        return;
    }
    // The shift floors a negative difference, as SDL's does.
    for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(d[k] + (((c[k] - d[k]) * a) >> 8));
    d[3] = static_cast<uint8_t>(a + ((d[3] * (255 - a)) >> 8));
}

void TintedPixel(const uint8_t* s, bool bgra, DrawColor m, uint8_t* d) {
    const unsigned sr = bgra ? s[2] : s[0], sb = bgra ? s[0] : s[2];
    // The tint's alpha scales the source's first, and the result weighs both sides of the blend.
    // Source 200 tinted by 128 becomes 100; at alpha 128 over 200 that gives 50 + 99 = 149. No
    // early exits are needed, since Div255 is exact at both ends: alpha 0 leaves the target as it
    // was.
    const unsigned a = Div255(s[3] * unsigned(m.a));
    const unsigned inv = 255 - a;
    const unsigned c[3] = {Div255(sr * m.r), Div255(s[1] * unsigned(m.g)), Div255(sb * m.b)};
    for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(Div255(c[k] * a) + Div255(inv * d[k]));
    d[3] = static_cast<uint8_t>(a + Div255(inv * d[3]));
}

#if defined(__SSE2__)

// Four pixels of the Plain rule at once; the same sums as PlainPixel.
inline void PlainRow(const uint8_t* s, uint8_t* d, int w) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i ff = _mm_set1_epi16(0x00FF);
    // Puts 255 in the alpha lane of each pixel. ORed into the multiplier, it makes alpha count as
    // a * 255 while the colours use a, as in PlainPixel.
    const __m128i alphaLanes = _mm_set_epi16(0x00FF, 0, 0, 0, 0x00FF, 0, 0, 0);
    const __m128i opaque = _mm_set1_epi32(255);
    int i = 0;
    for (; i + 4 <= w; i += 4) {
        __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
        __m128i a32 = _mm_srli_epi32(src, 24);
        __m128i none = _mm_cmpeq_epi32(a32, zero);
        int noneBits = _mm_movemask_epi8(none);
        if (noneBits == 0xFFFF) continue;  // a transparent run: nothing to do
        __m128i full = _mm_cmpeq_epi32(a32, opaque);
        if (_mm_movemask_epi8(full) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), src);
            continue;
        }
        __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i * 4));
        // Widening to 16 bits makes room for products up to 255 * 255 = 65025, which fit unsigned;
        // hence the logical shift afterwards.
        __m128i sLo = _mm_unpacklo_epi8(src, zero), sHi = _mm_unpackhi_epi8(src, zero);
        __m128i dLo = _mm_unpacklo_epi8(dst, zero), dHi = _mm_unpackhi_epi8(dst, zero);
        // Copies each pixel's alpha into all four of its lanes; XOR with 255 below then yields 255
        // - a.
        __m128i aLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xFF), 0xFF);
        __m128i aHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xFF), 0xFF);
        __m128i rLo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sLo, _mm_or_si128(aLo, alphaLanes)), 8),
                                    _mm_srli_epi16(_mm_mullo_epi16(dLo, _mm_xor_si128(aLo, ff)), 8));
        __m128i rHi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sHi, _mm_or_si128(aHi, alphaLanes)), 8),
                                    _mm_srli_epi16(_mm_mullo_epi16(dHi, _mm_xor_si128(aHi, ff)), 8));
        __m128i out = _mm_packus_epi16(rLo, rHi);
        // A mixed group needs PlainPixel's two exits per pixel: opaque pixels take the source and
        // transparent ones keep the target exactly.
        out = _mm_or_si128(_mm_and_si128(full, src), _mm_andnot_si128(full, out));
        out = _mm_or_si128(_mm_and_si128(none, dst), _mm_andnot_si128(none, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), out);
    }
    // Finishes the up to three pixels left over: a width of 10 takes two groups of four, then 2
    // here.
    for (; i < w; ++i) PlainPixel(s + i * 4, d + i * 4);
}

#else

inline void PlainRow(const uint8_t* s, uint8_t* d, int w) {
    for (int i = 0; i < w; ++i) PlainPixel(s + i * 4, d + i * 4);
}

#endif

}  // namespace

void RunBlit(const BlitOp& op, uint8_t* target, int targetPitch, int rowBegin, int rowEnd) {
    // Only rows are clipped; the columns from op.x to op.x + op.w must already fit in the target.
    const int y0 = std::max(op.y, rowBegin), y1 = std::min(op.y + op.h, rowEnd);
    if (y0 >= y1 || op.w <= 0) return;
    for (int y = y0; y < y1; ++y) {
        uint8_t* d = target + static_cast<size_t>(y) * targetPitch + static_cast<size_t>(op.x) * 4;
        // The source row is counted from op.y, not from the band's start: a blit at y 10 in a band
        // starting at 16 begins with source row 6. Only Fill can do without src, as the other
        // rules read from s.
        const uint8_t* s = op.src ? op.src + static_cast<size_t>(y - op.y) * op.srcPitch : nullptr;
        switch (op.rule) {
            case BlendRule::Fill: FillRow(d, op.w, op.color); break;
            case BlendRule::Plain: PlainRow(s, d, op.w); break;
            case BlendRule::Converted:
                for (int i = 0; i < op.w; ++i) ConvertedPixel(s + i * 4, d + i * 4);
                break;
            case BlendRule::Tinted:
                for (int i = 0; i < op.w; ++i) TintedPixel(s + i * 4, op.srcBgra, op.color, d + i * 4);
                break;
        }
    }
}

BandPool::BandPool(int threads) {
    int n = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    // Clamping also covers hardware_concurrency returning 0. The count includes the calling
    // thread, which takes band 0, so 4 means three workers with bands 1 to 3.
    n = std::clamp(n, 1, 8);
    for (int band = 1; band < n; ++band) workers_.emplace_back([this, band] { Work(band); });
}

BandPool::~BandPool() {
    {
        // Setting the flag under the lock keeps a worker from missing it between testing the
        // condition and falling asleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void BandPool::Run(const std::function<void(int)>& job) {
    if (workers_.empty()) {
        job(0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the address is kept, which is valid because Run doesn't return before all workers
        // have finished with the job. Run holds one job at a time, so calls must not overlap or
        // come from inside a job.
        job_ = &job;
        pending_ = static_cast<int>(workers_.size());
        ++generation_;
    }
    wake_.notify_all();
    job(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
}

void BandPool::Work(int band) {
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Comparing generations makes a worker run each job once and go back to sleep, and
            // filters out spurious wakeups.
            wake_.wait(lock, [this, seen] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            job = job_;
        }
        (*job)(band);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (--pending_ == 0) done_.notify_one();
        }
    }
}

void RunBlits(const std::vector<BlitOp>& ops, uint8_t* target, int targetPitch, int targetHeight, BandPool* pool) {
    if (ops.empty()) return;
    size_t area = 0;
    for (const BlitOp& op : ops) area += static_cast<size_t>(op.w) * op.h;
    // A small batch costs less on this thread than waking the others.
    const int bands = pool && area >= 16384 ? pool->bands() : 1;
    auto paint = [&](int band) {
        // Each band ends where the next begins, so rounding leaves no gap: height 10 in 4 bands
        // splits at 0, 2, 5, 7 and 10.
        const int rowBegin = targetHeight * band / bands, rowEnd = targetHeight * (band + 1) / bands;
        for (const BlitOp& op : ops) RunBlit(op, target, targetPitch, rowBegin, rowEnd);
    };
    if (bands == 1) paint(0);
    else pool->Run(paint);
}

}  // namespace engine
