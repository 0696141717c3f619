/*
 * Scales a picture into a target of another size, redrawing only what depends on the changed
 * source pixels, and finds those pixels by comparing two pictures. Where the target is a whole
 * multiple of the source, pixels are simply repeated. Otherwise the constructor works out for each
 * target column and row which two neighbouring source pixels it mixes and how; Scale then mixes
 * source rows across into two buffers and mixes those two down into each target row. The vector
 * paths do the same rounding as the portable one, and the constructor settles which of them runs.
 */
#include "media/sdl/picture_scaler.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace zensora {

namespace {

// Weights count in 256ths, so that dividing by the full weight is a shift by kWeightBits; the two
// constants must change together.
constexpr std::uint32_t kFullWeight = 256;
constexpr int kWeightBits = 8;
constexpr int kChannels = 4;
constexpr int kGatherPixels = 4;  // one 128-bit load

// The two pixels mixed channel by channel, `weight` / 256 of the second, rounded. Red and
// blue share one word: 255 * 256 + 128 still fits in their 16 bits.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    // The two weights add up to 256, which keeps each sum within its 16 bits. For channels 100 and
    // 200 at weight 64: (100 * 192 + 200 * 64 + 128) >> 8 = 32128 >> 8 = 125. The top byte is
    // masked out and comes out as 0.
    const std::uint32_t keep = kFullWeight - weight;
    const std::uint32_t redBlue =
        (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight + 0x800080) >> kWeightBits) & 0xFF00FF;
    const std::uint32_t green =
        (((a & 0x00FF00) * keep + (b & 0x00FF00) * weight + 0x008000) >> kWeightBits) & 0x00FF00;
    return redBlue | green;
}

// out = a and b mixed, `weight` / 256 of b, over n pixels.
void MixRowsPortable(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weight,
                     std::uint32_t* out, int n) {
    for (int x = 0; x < n; ++x) out[x] = Mix(a[x], b[x], weight);
}

#if defined(__SSE2__)
// Takes weights 0 to 256. The low halves of the products are enough: the largest sum, 255 * 256 +
// 128 = 65408, still fits 16 unsigned bits, and the logical shift reads it as unsigned.
void MixRowsSse2(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weight,
                 std::uint32_t* out, int n) {
    // Four pixels at a time, each channel widened to 16 bits.
    const __m128i keep = _mm_set1_epi16(static_cast<short>(kFullWeight - weight));
    const __m128i take = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i half = _mm_set1_epi16(kFullWeight / 2);
    const __m128i zero = _mm_setzero_si128();
    auto mix = [&](__m128i from, __m128i to) {
        const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(from, keep), _mm_mullo_epi16(to, take));
        return _mm_srli_epi16(_mm_add_epi16(sum, half), kWeightBits);
    };
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        const __m128i low = mix(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero));
        const __m128i high = mix(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
    }
    // The last n - x pixels, at most three, would not fill a register; a vector load there could
    // run past the row.
    MixRowsPortable(a + x, b + x, weight, out + x, n - x);
}

// SSSE3 multiplies unsigned by signed bytes and adds pairs. The weights (1 to 255) are the
// unsigned side, the pixels less 128 the signed one: a pair then sums to the plain mix's
// keep * a + take * b less 128 * 256, which fits 16 bits exactly, so the result is the same.
constexpr std::uint8_t kPixelBias = 0x80;
// Adds the 128 * 256 back and the half for rounding, modulo 2^16.
constexpr short kUnbiasAndHalf = static_cast<short>(kPixelBias * kFullWeight + kFullWeight / 2);

// Flipping the top bit of a byte and reading it as signed is the same as subtracting 128: 0
// becomes -128 and 200 becomes 72. The target attribute allows instructions beyond the build's
// baseline, so these functions may run only on a processor for which RunnablePaths lists the path.
__attribute__((target("ssse3"))) __m128i BiasedPixels(const std::uint32_t* at) {
    return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
                         _mm_set1_epi8(static_cast<char>(kPixelBias)));
}

// Eight sums of byte pairs from each of `low` and `high`, as four pixels.
__attribute__((target("ssse3"))) __m128i PackPairSums(__m128i low, __m128i high) {
    // For channels 100 and 200 at weights 192 and 64 the pair sum is -28 * 192 + 72 * 64 = -768;
    // adding 32768 + 128 gives 32128, and the shift gives 125, as in Mix. Sums up to 65408 look
    // negative as signed words, so the shift must be the logical one.
    const __m128i unbias = _mm_set1_epi16(kUnbiasAndHalf);
    return _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(low, unbias), kWeightBits),
                            _mm_srli_epi16(_mm_add_epi16(high, unbias), kWeightBits));
}

// For weights 1 to 255; rows taken whole are copied.
__attribute__((target("ssse3"))) void MixRowsSsse3(const std::uint32_t* a, const std::uint32_t* b,
                                                   std::uint32_t weight, std::uint32_t* out,
                                                   int n) {
    // The low byte of each word weighs the pixel from a, the high byte the one from b, matching
    // the order in which the unpacks below interleave them. Weight 64 gives 0x40C0. A weight of 0
    // would put 256 into the low byte and spill into the high one.
    const __m128i weights =
        _mm_set1_epi16(static_cast<short>((kFullWeight - weight) | (weight << kWeightBits)));
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i va = BiasedPixels(a + x);
        const __m128i vb = BiasedPixels(b + x);
        const __m128i low = _mm_maddubs_epi16(weights, _mm_unpacklo_epi8(va, vb));
        const __m128i high = _mm_maddubs_epi16(weights, _mm_unpackhi_epi8(va, vb));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), PackPairSums(low, high));
    }
    MixRowsPortable(a + x, b + x, weight, out + x, n - x);
}

// Two target pixels as eight sums of byte pairs.
__attribute__((target("ssse3"))) __m128i MixPair(const std::uint32_t* from,
                                                 const std::uint8_t* bytes,
                                                 const std::uint8_t* weights) {
    // Loads four source pixels and lines up, for each channel, the byte of the first pixel with
    // that of the second, as the tables from QuadGathers say. The tables are read with aligned
    // loads, so they must lie on 16-byte boundaries; the pixels need no alignment.
    const __m128i paired = _mm_shuffle_epi8(
        BiasedPixels(from), _mm_load_si128(reinterpret_cast<const __m128i*>(bytes)));
    return _mm_maddubs_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(weights)), paired);
}

__attribute__((target("ssse3"))) void AcrossSsse3(const std::uint32_t* in,
                                                  const PixelQuadGather* quads, size_t count,
                                                  std::uint32_t* out) {
    constexpr size_t kHalf = 16;
    for (size_t q = 0; q < count; ++q, out += 4) {
        const PixelQuadGather& quad = quads[q];
        // Each quad makes four target pixels in two pairs, and each pair has its own base because
        // one load of four source pixels may not reach all that the quad needs. The second pair's
        // tables start 16 bytes into the quad's.
        const __m128i low = MixPair(in + quad.bases[0], quad.bytes.data(), quad.weights.data());
        const __m128i high =
            MixPair(in + quad.bases[1], quad.bytes.data() + kHalf, quad.weights.data() + kHalf);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), PackPairSums(low, high));
    }
}

// The same in 256-bit registers, which AVX2 handles as two 128-bit lanes.
__attribute__((target("avx2"))) __m256i Lanes(const void* low, const void* high) {
    // The cast leaves the upper lane undefined until the insert fills it. Two separate loads let
    // the lanes come from different places in the row.
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(static_cast<const __m128i*>(low))),
        _mm_loadu_si128(static_cast<const __m128i*>(high)), 1);
}

__attribute__((target("avx2"))) __m256i BiasedLanes(__m256i pixels) {
    return _mm256_xor_si256(pixels, _mm256_set1_epi8(static_cast<char>(kPixelBias)));
}

// Per lane, eight sums of byte pairs from each of `low` and `high` as four pixels.
__attribute__((target("avx2"))) __m256i PackPairSumLanes(__m256i low, __m256i high) {
    const __m256i unbias = _mm256_set1_epi16(kUnbiasAndHalf);
    return _mm256_packus_epi16(_mm256_srli_epi16(_mm256_add_epi16(low, unbias), kWeightBits),
                               _mm256_srli_epi16(_mm256_add_epi16(high, unbias), kWeightBits));
}

__attribute__((target("avx2"))) void MixRowsAvx2(const std::uint32_t* a, const std::uint32_t* b,
                                                 std::uint32_t weight, std::uint32_t* out, int n) {
    const __m256i weights =
        _mm256_set1_epi16(static_cast<short>((kFullWeight - weight) | (weight << kWeightBits)));
    int x = 0;
    // Eight pixels at a time, with the same arithmetic as MixRowsSsse3 and the same limit of
    // weights to 1 to 255.
    for (; x + 8 <= n; x += 8) {
        const __m256i va = BiasedLanes(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x)));
        const __m256i vb = BiasedLanes(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + x)));
        // Unpacking and packing both stay within a lane, so the pixels keep their order.
        const __m256i low = _mm256_maddubs_epi16(weights, _mm256_unpacklo_epi8(va, vb));
        const __m256i high = _mm256_maddubs_epi16(weights, _mm256_unpackhi_epi8(va, vb));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), PackPairSumLanes(low, high));
    }
    // The shorter paths finish the row: of 15 pixels, eight are mixed here, four by MixRowsSsse3
    // and three by the portable loop.
    MixRowsSsse3(a + x, b + x, weight, out + x, n - x);
}

// Four target pixels, their two pairs in the two lanes, as sixteen sums of byte pairs.
__attribute__((target("avx2"))) __m256i MixQuad(const std::uint32_t* in,
                                                const PixelQuadGather& quad) {
    // The byte shuffle works within each lane, so the indices 0 to 15 in each half of the table
    // count from that half's own base. That is why the same tables serve both this and the SSSE3
    // path. Here they are loaded whole and must lie on 32-byte boundaries.
    const __m256i pixels = BiasedLanes(Lanes(in + quad.bases[0], in + quad.bases[1]));
    const __m256i bytes = _mm256_load_si256(reinterpret_cast<const __m256i*>(quad.bytes.data()));
    const __m256i weights =
        _mm256_load_si256(reinterpret_cast<const __m256i*>(quad.weights.data()));
    return _mm256_maddubs_epi16(weights, _mm256_shuffle_epi8(pixels, bytes));
}

__attribute__((target("avx2"))) void AcrossAvx2(const std::uint32_t* in,
                                                const PixelQuadGather* quads, size_t count,
                                                std::uint32_t* out) {
    // Packing two quads lane by lane gives the pixels' 64-bit quarters in the order
    // 0, 2, 1, 3.
    constexpr int kQuartersInOrder = 0b11'01'10'00;
    size_t q = 0;
    for (; q + 2 <= count; q += 2, out += 8) {
        const __m256i packed = PackPairSumLanes(MixQuad(in, quads[q]), MixQuad(in, quads[q + 1]));
        // Before the permute the pixels stand as 0, 1, 4, 5 in the low lane and 2, 3, 6, 7 in the
        // high one; swapping the two middle quarters puts them in order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                            _mm256_permute4x64_epi64(packed, kQuartersInOrder));
    }
    // An odd last quad is left to the 128-bit version.
    AcrossSsse3(in, quads + q, count - q, out);
}
#endif

// Picks the row mixer for the path, falling back to the portable one. The weight must be 1 to 255,
// as two of the mixers need; Scale copies the rows of weight 0 and 256 itself.
void MixRows(ScalerPath path, const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weight,
             std::uint32_t* out, int n) {
#if defined(__SSE2__)
    if (path == ScalerPath::Avx2)
        return MixRowsAvx2(a, b, weight, out, n);
    if (path == ScalerPath::Ssse3)
        return MixRowsSsse3(a, b, weight, out, n);
    if (path == ScalerPath::Sse2)
        return MixRowsSse2(a, b, weight, out, n);
#endif
    (void)path;
    MixRowsPortable(a, b, weight, out, n);
}

}  // namespace

// The order counts: FastestPath and the constructor take the last entry. Portable is always there,
// so the list is never empty. SSE2 needs no check at run time because the build already assumes
// it, while the later two are asked of the processor.
std::vector<ScalerPath> RunnablePaths() {
    std::vector<ScalerPath> paths{ScalerPath::Portable};
#if defined(__SSE2__)
    paths.push_back(ScalerPath::Sse2);
    if (__builtin_cpu_supports("ssse3"))
        paths.push_back(ScalerPath::Ssse3);
    if (__builtin_cpu_supports("avx2"))
        paths.push_back(ScalerPath::Avx2);
#endif
    return paths;
}

ScalerPath FastestPath() {
    return RunnablePaths().back();
}

PictureScaler::PictureScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                             ScalerPath path, int nearest)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      targetWidth_(targetWidth),
      targetHeight_(targetHeight),
      path_(path) {
    // A path this machine cannot run is replaced by the last runnable one, since calling its code
    // would be an illegal instruction.
    const std::vector<ScalerPath> runnable = RunnablePaths();
    if (std::find(runnable.begin(), runnable.end(), path_) == runnable.end())
        path_ = runnable.back();
    // From 640 x 480, a target of 1280 x 960 gives factor 2 and fits both ways; 1920 x 1080 gives
    // factor 3 across, but 3 * 480 is 1440, so that one goes through the taps. The max keeps an
    // empty source from dividing by zero.
    const int factor = targetWidth / std::max(sourceWidth, 1);
    if (factor >= 1 && factor * sourceWidth == targetWidth &&
        factor * sourceHeight == targetHeight) {
        // A factor above 0 tells Scale to repeat pixels; the taps and row buffers stay unfilled,
        // and `nearest` plays no part.
        factor_ = factor;
        return;
    }
    nearest = std::max(nearest, 1);
    columns_ = Taps(sourceWidth, targetWidth, nearest);
    // Four 16-bit weights for the first pixel's channels and four for the second's, one register's
    // worth for the SSE2 loop in Across. They are built whatever the path, because the SSSE3 and
    // AVX2 paths may still fall back to SSE2 below.
    for (const Tap& tap : columns_) {
        const auto keep = static_cast<std::uint16_t>(kFullWeight - tap.weight);
        const auto take = static_cast<std::uint16_t>(tap.weight);
        columnWeights_.push_back({keep, keep, keep, keep, take, take, take, take});
    }
    rows_ = Taps(sourceHeight, targetHeight, nearest);
    if (path_ == ScalerPath::Ssse3 || path_ == ScalerPath::Avx2) {
        // Without gather tables the path becomes SSE2 for the mixing of rows as well. That happens
        // when the source or the target is under four pixels wide, or when the taps lie too far
        // apart for one load.
        quads_ = QuadGathers();
        if (quads_.empty())
            path_ = ScalerPath::Sse2;
    }
    // As wide as the whole target, so that Across can index them by target column even when only
    // some columns are redrawn.
    for (std::vector<std::uint32_t>& row : across_) row.resize(static_cast<size_t>(targetWidth));
}

// Works as if each source pixel were first repeated `nearest` times and the result then mixed
// linearly to the target size. For 2 pixels to 3 with nearest 1, the centres come out at -43, 128
// and 299: the first is clamped to 0 and takes pixel 0 whole, the second mixes both halves
// equally, and the third is clamped to 256 and takes pixel 1 whole.
std::vector<PictureScaler::Tap> PictureScaler::Taps(int sourceSize, int targetSize, int nearest) {
    const int enlarged = sourceSize * nearest;
    std::vector<Tap> taps(static_cast<size_t>(std::max(targetSize, 0)));
    for (int t = 0; t < targetSize; ++t) {
        // The target pixel's centre in enlarged pixels, in 1/256ths.
        const long long centre =
            (static_cast<long long>(2 * t + 1) * enlarged * kFullWeight + targetSize) /
                (2LL * targetSize) -
            kFullWeight / 2;
        // Target centres that fall outside the outermost source centres take the edge pixel rather
        // than reading beyond it.
        const long long clamped =
            std::clamp<long long>(centre, 0, static_cast<long long>(enlarged - 1) * kFullWeight);
        const int below = static_cast<int>(clamped >> kWeightBits);
        const int above = std::min(below + 1, enlarged - 1);
        Tap& tap = taps[static_cast<size_t>(t)];
        // With nearest 2, positions between the two copies of one source pixel get weight 0, so
        // mixing happens only where two different source pixels meet. For 2 pixels to 3 the first
        // centre is 43, between enlarged pixels 0 and 1, both copies of pixel 0, so it is taken
        // whole.
        tap.first = below / nearest;
        tap.second = std::min(tap.first + 1, sourceSize - 1);
        // Two enlarged pixels of one block are that source pixel whole.
        tap.weight = above / nearest == tap.first
                         ? 0
                         : static_cast<std::uint32_t>(clamped & (kFullWeight - 1));
        // The last pixel is taken whole from its left neighbour's pair, so that the two
        // pixels mixed always lie side by side and both lie within the row.
        if (tap.first == sourceSize - 1 && sourceSize >= 2) {
            // The second pixel is already the last one, so a weight of 256 picks it. From here on
            // second is first + 1 in each tap of a source at least two pixels wide; the eight-byte
            // load in Across relies on that.
            tap.first = sourceSize - 2;
            tap.weight = kFullWeight;
        }
    }
    return taps;
}

std::vector<PixelQuadGather> PictureScaler::QuadGathers() const {
    constexpr size_t kQuad = 4;
    std::vector<PixelQuadGather> quads;
    if (sourceWidth_ < kGatherPixels)
        return quads;
    // Only whole groups of four get tables; up to three columns at the right end are left to the
    // plain loop in Across.
    for (size_t x = 0; x + kQuad <= columns_.size(); x += kQuad) {
        PixelQuadGather quad;
        for (size_t pair = 0; pair < 2; ++pair) {
            // The pair's load starts at its first source pixel, moved left near the row's end so
            // that all four pixels read lie within the row.
            const int base = std::min(columns_[x + 2 * pair].first, sourceWidth_ - kGatherPixels);
            quad.bases[pair] = base;
            for (size_t half = 0; half < 2; ++half) {
                const Tap& tap = columns_[x + 2 * pair + half];
                int from = tap.first;
                int to = tap.second;
                std::uint32_t keep = kFullWeight - tap.weight;
                std::uint32_t take = tap.weight;
                // A weight of 256 fits no byte: a pixel taken whole is mixed half and half
                // with itself.
                if (tap.weight == 0 || tap.weight == kFullWeight) {
                    from = to = tap.weight == 0 ? tap.first : tap.second;
                    keep = take = kFullWeight / 2;
                }
                // One pixel outside the loaded four gives up the tables for the whole width.
                // Shrinking 640 columns to 160 does this at once: the first pair's taps start at
                // pixels 1 and 5, and the load from 1 ends at 4.
                if (from < base || to >= base + kGatherPixels)
                    return {};
                for (int channel = 0; channel < kChannels; ++channel) {
                    // Each pair has 16 bytes, each target pixel 8 of them, and each channel two:
                    // the byte from the first pixel, then the one from the second. For pair 1,
                    // half 0, channel 2 this is 20; with source pixels 1 and 2 past the base, the
                    // entries are 6 and 10.
                    const size_t at = (2 * pair + half) * kChannels * 2 + 2 * channel;
                    quad.bytes[at] = static_cast<std::uint8_t>(kChannels * (from - base) + channel);
                    quad.bytes[at + 1] =
                        static_cast<std::uint8_t>(kChannels * (to - base) + channel);
                    quad.weights[at] = static_cast<std::uint8_t>(keep);
                    quad.weights[at + 1] = static_cast<std::uint8_t>(take);
                }
            }
        }
        quads.push_back(quad);
    }
    return quads;
}

// Whole source rows in, target rows out: the full width is passed on and only the vertical extent
// of what was written comes back.
RowSpan PictureScaler::Scale(const std::uint32_t* source, RowSpan changed, PixelTarget target) {
    const Rect written = Scale(source, Rect{0, changed.first, sourceWidth_, changed.end}, target);
    if (written.Width() <= 0 || written.Height() <= 0)
        return RowSpan{};
    return RowSpan{written.top, written.bottom};
}

// Takes the changed part in source pixels, clipped to the picture, and returns the part of the
// target written, which is empty when nothing was. `target` stands for the whole target picture,
// with its pitch counted in pixels, not bytes.
Rect PictureScaler::Scale(const std::uint32_t* source, Rect changed, PixelTarget target) {
    changed.left = std::max(changed.left, 0);
    changed.top = std::max(changed.top, 0);
    changed.right = std::min(changed.right, sourceWidth_);
    changed.bottom = std::min(changed.bottom, sourceHeight_);
    if (changed.Width() <= 0 || changed.Height() <= 0)
        return Rect{};
    if (factor_ > 0) {
        const int width = changed.Width() * factor_;
        for (int y = changed.top; y < changed.bottom; ++y) {
            std::uint32_t* first =
                target.pixels + y * factor_ * target.pitch + changed.left * factor_;
            // Only the first of the factor_ equal target rows is built pixel by pixel; the others
            // are copied from it. With factor 3, a change starting at column 10, row 20 is written
            // from column 30, row 60.
            ScaleRowPart(source + static_cast<std::ptrdiff_t>(y) * sourceWidth_ + changed.left,
                         first, changed.Width());
            for (int copy = 1; copy < factor_; ++copy) {
                std::memcpy(first + copy * target.pitch, first,
                            static_cast<size_t>(width) * sizeof(std::uint32_t));
            }
        }
        return Rect{changed.left * factor_, changed.top * factor_, changed.right * factor_,
                    changed.bottom * factor_};
    }
    // Target rows drawn from any changed source row; the taps rise with the row.
    RowSpan written{targetHeight_, targetHeight_};
    // For 4 source rows to 6, the taps pair rows 0-1, 0-1, 1-2, 1-2, 2-3 and 2-3. A change in row
    // 1 therefore redraws target rows 0 to 3, and one in row 3 redraws rows 4 and 5. Weights are
    // not looked at, so a row that takes its other source row whole may be redrawn needlessly.
    for (int t = 0; t < targetHeight_; ++t) {
        if (rows_[static_cast<size_t>(t)].second >= changed.top) {
            written.first = t;
            break;
        }
    }
    written.end = written.first;
    while (written.end < targetHeight_ &&
           rows_[static_cast<size_t>(written.end)].first < changed.bottom)
        ++written.end;
    const RowSpan columns = ColumnsFor(changed.left, changed.right);
    if (written.Empty() || columns.Empty())
        return Rect{};
    // The rows kept across belong to the last picture or other columns.
    acrossRow_[0] = acrossRow_[1] = -1;
    const size_t width = static_cast<size_t>(columns.end - columns.first);
    for (int t = written.first; t < written.end; ++t) {
        const Tap& tap = rows_[static_cast<size_t>(t)];
        // Neighbouring source rows differ in their lowest bit and so never share a buffer:
        // fetching the lower row cannot overwrite the upper. Going from rows 4 and 5 to rows 5 and
        // 6, row 5 stays in slot 1 and only row 6 is mixed anew, into slot 0.
        const std::uint32_t* upper = Across(source, tap.first, tap.first & 1, columns);
        const std::uint32_t* lower = Across(source, tap.second, tap.second & 1, columns);
        std::uint32_t* out = target.pixels + t * target.pitch + columns.first;
        // A source row taken whole is copied.
        if (tap.weight == 0 || tap.weight == kFullWeight) {
            std::memcpy(out, (tap.weight == 0 ? upper : lower) + columns.first,
                        width * sizeof(std::uint32_t));
            continue;
        }
        MixRows(path_, upper + columns.first, lower + columns.first, tap.weight, out,
                static_cast<int>(width));
    }
    return Rect{columns.first, written.first, columns.end, written.end};
}

RowSpan PictureScaler::ColumnsFor(int left, int right) const {
    // The taps rise with the column, as with the rows.
    RowSpan columns{targetWidth_, targetWidth_};
    for (int t = 0; t < targetWidth_; ++t) {
        if (columns_[static_cast<size_t>(t)].second >= left) {
            columns.first = t;
            break;
        }
    }
    columns.end = columns.first;
    while (columns.end < targetWidth_ && columns_[static_cast<size_t>(columns.end)].first < right)
        ++columns.end;
    // SSSE3 and AVX2 work on groups of four target pixels from the row's start.
    if (!quads_.empty() && (path_ == ScalerPath::Ssse3 || path_ == ScalerPath::Avx2)) {
        constexpr int kQuad = 4;
        // The gather tables exist only for groups starting at multiples of four, so columns 5 to 9
        // are widened to 4 to 12. The end stays within the target, whose width need not be a
        // multiple of four. The rectangle Scale returns includes the extra columns.
        columns.first -= columns.first % kQuad;
        columns.end = std::min(targetWidth_, (columns.end + kQuad - 1) / kQuad * kQuad);
    }
    return columns;
}

void PictureScaler::ScaleRowPart(const std::uint32_t* sourceRow, std::uint32_t* targetRow,
                                 int count) const {
    if (factor_ == 1) {
        std::memcpy(targetRow, sourceRow, static_cast<size_t>(count) * sizeof(*targetRow));
        return;
    }
    if (factor_ == 2) {
        int x = 0;
#if defined(__SSE2__)
        // Four source pixels become eight: the low unpack gives the first two twice each, the high
        // one the last two. Whatever is left is doubled by the loop below.
        for (; x + 4 <= count; x += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sourceRow + x));
            auto* out = reinterpret_cast<__m128i*>(targetRow + 2 * x);
            _mm_storeu_si128(out, _mm_unpacklo_epi32(four, four));
            _mm_storeu_si128(out + 1, _mm_unpackhi_epi32(four, four));
        }
#endif
        for (; x < count; ++x) {
            targetRow[2 * x] = sourceRow[x];
            targetRow[2 * x + 1] = sourceRow[x];
        }
        return;
    }
    for (int x = 0; x < count; ++x) {
        std::fill_n(targetRow + static_cast<std::ptrdiff_t>(x) * factor_, factor_, sourceRow[x]);
    }
}

const std::uint32_t* PictureScaler::Across(const std::uint32_t* source, int sourceRow, int slot,
                                           RowSpan columns) {
    std::vector<std::uint32_t>& row = across_[slot];
    // A slot already holding this source row is reused. It is valid only for the columns and
    // picture of the current Scale call, which is why Scale clears both slots first.
    if (acrossRow_[slot] == sourceRow)
        return row.data();
    acrossRow_[slot] = sourceRow;
    const std::uint32_t* in = source + static_cast<std::ptrdiff_t>(sourceRow) * sourceWidth_;
    int x = columns.first;
#if defined(__SSE2__)
    if (path_ == ScalerPath::Avx2 || path_ == ScalerPath::Ssse3) {
        // ColumnsFor starts the columns on a group of four.
        const size_t firstQuad = static_cast<size_t>(columns.first) / 4;
        // With 1023 target columns there are 255 quads, so columns 1020 to 1022 are left to the
        // last loop. If the range starts in that tail, no quad is run and x stays at its first
        // column.
        const size_t endQuad = std::min(quads_.size(), (static_cast<size_t>(columns.end) + 3) / 4);
        if (endQuad > firstQuad) {
            std::uint32_t* out = row.data() + 4 * firstQuad;
            if (path_ == ScalerPath::Avx2)
                AcrossAvx2(in, quads_.data() + firstQuad, endQuad - firstQuad, out);
            else
                AcrossSsse3(in, quads_.data() + firstQuad, endQuad - firstQuad, out);
            x = static_cast<int>(4 * endQuad);
        }
    }
    // The load below takes two pixels at once, which a source one pixel wide does not have.
    if (path_ == ScalerPath::Sse2 && sourceWidth_ >= 2) {
        // Each target pixel from the two neighbours loaded together, widened to 16 bits per
        // channel and weighted by the column's pair of weights.
        const __m128i zero = _mm_setzero_si128();
        const __m128i half = _mm_set1_epi16(kFullWeight / 2);
        for (; x < columns.end; ++x) {
            const Tap& tap = columns_[static_cast<size_t>(x)];
            const __m128i pair = _mm_unpacklo_epi8(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + tap.first)), zero);
            const __m128i weights =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(columnWeights_[x].data()));
            const __m128i parts = _mm_mullo_epi16(pair, weights);
            // Shifting by eight bytes lays the second pixel's products over the first's, so one
            // add gives the channel sums. The weights are 16 bits wide here, so 0 and 256 need no
            // special case.
            const __m128i sum = _mm_add_epi16(_mm_add_epi16(parts, _mm_srli_si128(parts, 8)), half);
            row[static_cast<size_t>(x)] = static_cast<std::uint32_t>(
                _mm_cvtsi128_si32(_mm_packus_epi16(_mm_srli_epi16(sum, kWeightBits), zero)));
        }
    }
#endif
    // Does all columns on the portable path or from a source one pixel wide, and otherwise those
    // the vector loops left.
    for (; x < columns.end; ++x) {
        const Tap& tap = columns_[static_cast<size_t>(x)];
        row[static_cast<size_t>(x)] = Mix(in[tap.first], in[tap.second], tap.weight);
    }
    return row.data();
}

RowSpan ChangedRows(const std::uint32_t* now, const std::uint32_t* before, int width, int height) {
    const Rect rows = ChangedRowsIn(now, before, width, Rect{0, 0, width, height});
    return RowSpan{rows.top, rows.bottom};
}

// Both pictures are `width` pixels wide, while only the columns of `within` are compared. The
// result keeps those columns and trims unchanged rows from top and bottom; unchanged rows in
// between stay in. It is empty when nothing differs.
Rect ChangedRowsIn(const std::uint32_t* now, const std::uint32_t* before, int width, Rect within) {
    if (within.Width() <= 0 || within.Height() <= 0)
        return Rect{};
    const size_t rowBytes = static_cast<size_t>(within.Width()) * sizeof(std::uint32_t);
    auto same = [&](int y) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * width + within.left;
        return std::memcmp(now + at, before + at, rowBytes) == 0;
    };
    int top = within.top;
    while (top < within.bottom && same(top)) ++top;
    if (top == within.bottom)
        return Rect{};
    // Needs no lower bound: the row at `top` is known to differ, so the search from below stops
    // there at the latest.
    int bottom = within.bottom;
    while (same(bottom - 1)) --bottom;
    return Rect{within.left, top, within.right, bottom};
}

Rect ChangedPart(const std::uint32_t* now, const std::uint32_t* before, int width, Rect within) {
    const Rect rows = ChangedRowsIn(now, before, width, within);
    if (rows.Width() <= 0 || rows.Height() <= 0)
        return Rect{};
    // The edges start crossed over, and the first row, which is known to differ, sets both. Later
    // rows can only widen them and are compared only outside them: after differences at columns 5
    // and 9, left is 5 and right is 10, so the next row is searched before column 5 and from
    // column 10 on.
    int left = rows.right;
    int right = rows.left;
    for (int y = rows.top; y < rows.bottom; ++y) {
        const std::uint32_t* a = now + static_cast<std::ptrdiff_t>(y) * width;
        const std::uint32_t* b = before + static_cast<std::ptrdiff_t>(y) * width;
        int x = rows.left;
        while (x < left && a[x] == b[x]) ++x;
        left = x;
        int end = rows.right;
        while (end > right && a[end - 1] == b[end - 1]) --end;
        right = end;
    }
    return Rect{left, rows.top, right, rows.bottom};
}

}  // namespace zensora
