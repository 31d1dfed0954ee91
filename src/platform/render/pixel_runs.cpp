/*
 * Turns an ARGB image into runs of pixels per row and draws those runs straight into a surface's
 * memory. The constructor scans each row once and sorts its pixels into skipped, opaque and
 * blended stretches; copyTo() later clips those runs to the target and picks a copy or a blend for
 * each. fillBlended() shares the same blending loop for plain rectangles. Pixels are written
 * directly through the surface's pointer and pitch, and only the pixel size is checked, so callers
 * must pass surfaces in ARGB order.
 */
#include "platform/render/pixel_runs.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pawline {

namespace {

// Opaque stretches at least this long are copied whole; shorter ones stay in the blended run around them.
constexpr int solidRun = 8;
// See-through gaps at least this long end a blended run; shorter ones are skipped pixel by pixel.
constexpr int clearGap = 4;

Uint32 alphaOf(Uint32 v) {
    return v >> 24;
}

// A straight-alpha pixel over the target, as SDL's copy of a blended texture does it (each channel
// weighted by the alpha and shifted down by 8 bits; the target's alpha gains the rest).
Uint32 blend(Uint32 s, Uint32 d) {
    const Uint32 a = alphaOf(s);
    const Uint32 na = 255u - a;
    auto channel = [&](int shift, Uint32 weight) {
        // The two weights add up to 255, so a sum is at most 254 and cannot spill into the next
        // channel. Red 255 at alpha 128 over red 0 gives 255 * 128 >> 8 = 127. Even alpha 255
        // would turn 255 into 254, which is why blendRun() handles opaque and see-through pixels
        // without calling this.
        return ((((s >> shift) & 0xffu) * weight) >> 8) + ((((d >> shift) & 0xffu) * na) >> 8);
    };
    return (channel(24, 255u) << 24) | (channel(16, a) << 16) | (channel(8, a) << 8) | channel(0, a);
}

// A run of straight-alpha pixels over the target: see-through ones leave it, opaque ones replace it, the
// rest are blended.
void blendRun(const Uint32* src, Uint32* out, int n) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, each channel a 16-bit lane, with the same arithmetic as blend().
    const __m128i zero = _mm_setzero_si128();
    // Lanes 3 and 7 hold alpha. OR-ing 255 into them gives alpha the fixed weight 255, as
    // channel(24, 255u) does, while the colour lanes keep the pixel's own alpha.
    const __m128i alphaWords = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i opaque = _mm_set1_epi32(255);
    auto half = [&](__m128i s, __m128i d) {
        // Copies each pixel's alpha into all four of its lanes. XOR with 255 below then equals 255
        // - a, and the largest product, 255 * 255 = 65025, still fits an unsigned 16-bit lane.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
        const __m128i weighted = _mm_srli_epi16(_mm_mullo_epi16(s, _mm_or_si128(a, alphaWords)), 8);
        const __m128i kept = _mm_srli_epi16(_mm_mullo_epi16(d, _mm_xor_si128(a, full)), 8);
        return _mm_add_epi16(weighted, kept);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i alpha = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        // Four see-through pixels leave the target as it is, so it is neither read nor written.
        if (_mm_movemask_epi8(clear) == 0xffff) continue;
        const __m128i solid = _mm_cmpeq_epi32(alpha, opaque);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                         half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
        // The shifts would darken opaque and untouched pixels by one step, so solid pixels take
        // the source exactly and clear ones get the target back.
        mixed = _mm_or_si128(_mm_and_si128(solid, s), _mm_andnot_si128(solid, mixed));
        mixed = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), mixed);
    }
#endif
    // Finishes the up to three pixels left over from the groups of four, or the whole run when
    // SSE2 is not available.
    for (; i < n; ++i) {
        const Uint32 a = alphaOf(src[i]);
        if (a == 255u)
            out[i] = src[i];
        else if (a != 0u)
            out[i] = blend(src[i], out[i]);
    }
}

// The same with the colour and alpha multiplied first, as SDL's modulated copies do.
Uint32 blendModulated(Uint32 s, Uint32 d, SDL_Color mod) {
    Uint32 sa = alphaOf(s) * mod.a / 255u;
    Uint32 sr = ((s >> 16) & 0xffu) * mod.r / 255u;
    Uint32 sg = ((s >> 8) & 0xffu) * mod.g / 255u;
    Uint32 sb = (s & 0xffu) * mod.b / 255u;
    // From here the colour is premultiplied, so each channel is at most sa and adding the target's
    // share, at most 255 - sa, stays within 255. An opaque red 255 with mod.a 128 becomes 128 at
    // alpha 128; over opaque black that gives red 128, alpha 255.
    if (sa < 255u) {
        sr = sr * sa / 255u;
        sg = sg * sa / 255u;
        sb = sb * sa / 255u;
    }
    const Uint32 na = 255u - sa;
    const Uint32 da = sa + na * alphaOf(d) / 255u;
    const Uint32 dr = sr + na * ((d >> 16) & 0xffu) / 255u;
    const Uint32 dg = sg + na * ((d >> 8) & 0xffu) / 255u;
    const Uint32 db = sb + na * (d & 0xffu) / 255u;
    return (da << 24) | (dr << 16) | (dg << 8) | db;
}

}  // namespace

PixelRuns::PixelRuns(const Uint32* pixels, int pitchPixels, int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    rowRuns_.reserve(static_cast<size_t>(height_) + 1);
    // One extra element holds a zero past the row's end, so the right-to-left scan can read i + 1
    // at the last pixel.
    std::vector<int> opaqueFrom(static_cast<size_t>(width_) + 1), clearFrom(static_cast<size_t>(width_) + 1);
    for (int y = 0; y < height_; ++y) {
        rowRuns_.push_back(static_cast<uint32_t>(runs_.size()));
        const Uint32* row = pixels + static_cast<ptrdiff_t>(y) * pitchPixels;
        // How many opaque, and how many see-through, pixels start at each x.
        opaqueFrom[static_cast<size_t>(width_)] = clearFrom[static_cast<size_t>(width_)] = 0;
        for (int x = width_ - 1; x >= 0; --x) {
            const Uint32 a = alphaOf(row[x]);
            const auto i = static_cast<size_t>(x);
            opaqueFrom[i] = a == 255u ? opaqueFrom[i + 1] + 1 : 0;
            clearFrom[i] = a == 0u ? clearFrom[i + 1] + 1 : 0;
        }
        auto add = [&](int from, int to, bool opaque) {
            // The run's start index is the size of pixels_ before its own pixels are appended, so
            // the insert has to come second.
            runs_.push_back({from, to - from, static_cast<uint32_t>(pixels_.size()), opaque});
            pixels_.insert(pixels_.end(), row + from, row + to);
        };
        int x = 0;
        while (x < width_) {
            const auto i = static_cast<size_t>(x);
            if (clearFrom[i] > 0) {
                x += clearFrom[i];
            } else if (opaqueFrom[i] >= solidRun) {
                add(x, x + opaqueFrom[i], true);
                x += opaqueFrom[i];
            } else {
                // Starts one past x, so the loop always advances. With 3 soft, 10 opaque and 2
                // soft pixels, the row becomes a blended run of 3, an opaque run of 10 and a
                // blended run of 2; with only 5 opaque ones it is a single blended run of 10.
                int end = x + 1;
                while (end < width_ && clearFrom[static_cast<size_t>(end)] < clearGap &&
                       opaqueFrom[static_cast<size_t>(end)] < solidRun)
                    ++end;
                add(x, end, false);
                x = end;
            }
        }
    }
    // Closing entry: the last row's runs end here, and copyTo() reads entry r + 1 for every row.
    rowRuns_.push_back(static_cast<uint32_t>(runs_.size()));
}

size_t PixelRuns::bytes() const {
    return pixels_.size() * sizeof(Uint32) + runs_.size() * sizeof(Run) + rowRuns_.size() * sizeof(uint32_t);
}

void fillBlended(SDL_Surface* target, const SDL_Rect& rect, Uint32 argb) {
    if (!target || target->format->BytesPerPixel != 4 || alphaOf(argb) == 0u) return;
    const SDL_Rect whole{0, 0, target->w, target->h};
    SDL_Rect box;
    if (!SDL_IntersectRect(&rect, &whole, &box)) return;
    // One row of the colour, reused as the source for each line of the clipped box.
    const std::vector<Uint32> source(static_cast<size_t>(box.w), argb);
    for (int y = box.y; y < box.y + box.h; ++y) {
        Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) +
                                                static_cast<ptrdiff_t>(y) * target->pitch) +
                      box.x;
        if (alphaOf(argb) == 255u)
            std::fill(out, out + box.w, argb);
        else
            blendRun(source.data(), out, box.w);
    }
}

void PixelRuns::copyTo(SDL_Surface* target, int x, int y, SDL_Color mod) const {
    if (!target || target->format->BytesPerPixel != 4) return;
    const bool plain = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
    if (mod.a == 0) return;
    // Only rows that land on the target: with y = -5, height 10 and a target 8 high, rows 5 to 9
    // are drawn.
    const int rowFrom = std::max(0, -y), rowTo = std::min(height_, target->h - y);
    for (int r = rowFrom; r < rowTo; ++r) {
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) +
                                              static_cast<ptrdiff_t>(y + r) * target->pitch);
        for (uint32_t k = rowRuns_[static_cast<size_t>(r)]; k < rowRuns_[static_cast<size_t>(r) + 1]; ++k) {
            const Run& run = runs_[k];
            const int from = std::max(x + run.x, 0), to = std::min(x + run.x + run.length, target->w);
            if (from >= to) continue;
            // Skips the pixels cut off on the left. A run of 10 at run.x = 0 drawn at x = -3 has
            // from = 0 and to = 7, so it reads from its fourth pixel.
            const Uint32* src = pixels_.data() + run.first + (from - x - run.x);
            Uint32* out = dst + from;
            const int n = to - from;
            if (!plain) {
                // A tint can change opaque pixels too, so run.opaque is ignored here and every
                // pixel that is not see-through is blended.
                for (int i = 0; i < n; ++i)
                    if (alphaOf(src[i]) != 0u) out[i] = blendModulated(src[i], out[i], mod);
            } else if (run.opaque) {
                std::memcpy(out, src, static_cast<size_t>(n) * sizeof(Uint32));
            } else {
                blendRun(src, out, n);
            }
        }
    }
}

}  // namespace pawline
