#include "media/sdl/picture_scaler.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zensora {

namespace {

constexpr std::uint32_t kFullWeight = 256;
constexpr int kWeightBits = 8;

// The two pixels mixed channel by channel, `weight` / 256 of the second, rounded. Red and
// blue share one word: 255 * 256 + 128 still fits in their 16 bits.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    const std::uint32_t keep = kFullWeight - weight;
    const std::uint32_t redBlue =
        (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight + 0x800080) >> kWeightBits) & 0xFF00FF;
    const std::uint32_t green =
        (((a & 0x00FF00) * keep + (b & 0x00FF00) * weight + 0x008000) >> kWeightBits) & 0x00FF00;
    return redBlue | green;
}

// out = a and b mixed, `weight` / 256 of b, over n pixels.
void MixRows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weight,
             std::uint32_t* out, int n) {
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time, each channel widened to 16 bits.
    const __m128i keep = _mm_set1_epi16(static_cast<short>(kFullWeight - weight));
    const __m128i take = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i half = _mm_set1_epi16(kFullWeight / 2);
    const __m128i zero = _mm_setzero_si128();
    auto mix = [&](__m128i from, __m128i to) {
        const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(from, keep), _mm_mullo_epi16(to, take));
        return _mm_srli_epi16(_mm_add_epi16(sum, half), kWeightBits);
    };
    for (; x + 4 <= n; x += 4) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        const __m128i low = mix(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero));
        const __m128i high = mix(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < n; ++x) out[x] = Mix(a[x], b[x], weight);
}

}  // namespace

PictureScaler::PictureScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      targetWidth_(targetWidth),
      targetHeight_(targetHeight) {
    const int factor = targetWidth / std::max(sourceWidth, 1);
    if (factor >= 1 && factor * sourceWidth == targetWidth &&
        factor * sourceHeight == targetHeight) {
        factor_ = factor;
        return;
    }
    columns_ = Taps(sourceWidth, targetWidth);
    for (const Tap& tap : columns_) {
        const auto keep = static_cast<std::uint16_t>(kFullWeight - tap.weight);
        const auto take = static_cast<std::uint16_t>(tap.weight);
        columnWeights_.push_back({keep, keep, keep, keep, take, take, take, take});
    }
    rows_ = Taps(sourceHeight, targetHeight);
    for (std::vector<std::uint32_t>& row : across_) row.resize(static_cast<size_t>(targetWidth));
}

std::vector<PictureScaler::Tap> PictureScaler::Taps(int sourceSize, int targetSize) {
    std::vector<Tap> taps(static_cast<size_t>(std::max(targetSize, 0)));
    for (int t = 0; t < targetSize; ++t) {
        // The target pixel's centre in source pixels, in 1/256ths.
        const long long centre =
            (static_cast<long long>(2 * t + 1) * sourceSize * kFullWeight + targetSize) /
                (2LL * targetSize) -
            kFullWeight / 2;
        const long long clamped =
            std::clamp<long long>(centre, 0, static_cast<long long>(sourceSize - 1) * kFullWeight);
        Tap& tap = taps[static_cast<size_t>(t)];
        tap.first = static_cast<int>(clamped >> kWeightBits);
        tap.second = std::min(tap.first + 1, sourceSize - 1);
        tap.weight = static_cast<std::uint32_t>(clamped & (kFullWeight - 1));
        // The last pixel is taken whole from its left neighbour's pair, so that the two
        // pixels mixed always lie side by side.
        if (tap.first == sourceSize - 1 && sourceSize >= 2) {
            tap.first = sourceSize - 2;
            tap.weight = kFullWeight;
        }
    }
    return taps;
}

RowSpan PictureScaler::Scale(const std::uint32_t* source, RowSpan changed, PixelTarget target) {
    changed.first = std::max(changed.first, 0);
    changed.end = std::min(changed.end, sourceHeight_);
    if (changed.Empty())
        return RowSpan{};
    if (factor_ > 0) {
        for (int y = changed.first; y < changed.end; ++y) {
            std::uint32_t* first = target.pixels + y * factor_ * target.pitch;
            ScaleWholeRow(source + static_cast<std::ptrdiff_t>(y) * sourceWidth_, first);
            for (int copy = 1; copy < factor_; ++copy) {
                std::memcpy(first + copy * target.pitch, first,
                            static_cast<size_t>(targetWidth_) * sizeof(std::uint32_t));
            }
        }
        return RowSpan{changed.first * factor_, changed.end * factor_};
    }
    // Target rows drawn from any changed source row; the taps rise with the row.
    RowSpan written{targetHeight_, targetHeight_};
    for (int t = 0; t < targetHeight_; ++t) {
        if (rows_[static_cast<size_t>(t)].second >= changed.first) {
            written.first = t;
            break;
        }
    }
    written.end = written.first;
    while (written.end < targetHeight_ &&
           rows_[static_cast<size_t>(written.end)].first < changed.end)
        ++written.end;
    for (int t = written.first; t < written.end; ++t) {
        const Tap& tap = rows_[static_cast<size_t>(t)];
        const std::uint32_t* upper = Across(source, tap.first, tap.first & 1);
        const std::uint32_t* lower = Across(source, tap.second, tap.second & 1);
        std::uint32_t* out = target.pixels + t * target.pitch;
        if (tap.weight == 0) {
            std::memcpy(out, upper, static_cast<size_t>(targetWidth_) * sizeof(std::uint32_t));
            continue;
        }
        MixRows(upper, lower, tap.weight, out, targetWidth_);
    }
    // The next picture's rows are new.
    acrossRow_[0] = acrossRow_[1] = -1;
    return written;
}

void PictureScaler::ScaleWholeRow(const std::uint32_t* sourceRow, std::uint32_t* targetRow) const {
    if (factor_ == 1) {
        std::memcpy(targetRow, sourceRow, static_cast<size_t>(sourceWidth_) * sizeof(*targetRow));
        return;
    }
    if (factor_ == 2) {
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= sourceWidth_; x += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sourceRow + x));
            auto* out = reinterpret_cast<__m128i*>(targetRow + 2 * x);
            _mm_storeu_si128(out, _mm_unpacklo_epi32(four, four));
            _mm_storeu_si128(out + 1, _mm_unpackhi_epi32(four, four));
        }
#endif
        for (; x < sourceWidth_; ++x) {
            targetRow[2 * x] = sourceRow[x];
            targetRow[2 * x + 1] = sourceRow[x];
        }
        return;
    }
    for (int x = 0; x < sourceWidth_; ++x) {
        std::fill_n(targetRow + static_cast<std::ptrdiff_t>(x) * factor_, factor_, sourceRow[x]);
    }
}

const std::uint32_t* PictureScaler::Across(const std::uint32_t* source, int sourceRow, int slot) {
    std::vector<std::uint32_t>& row = across_[slot];
    if (acrossRow_[slot] == sourceRow)
        return row.data();
    acrossRow_[slot] = sourceRow;
    const std::uint32_t* in = source + static_cast<std::ptrdiff_t>(sourceRow) * sourceWidth_;
#if defined(__SSE2__)
    if (sourceWidth_ >= 2) {
        // Each target pixel from the two neighbours loaded together, widened to 16 bits per
        // channel and weighted by the column's pair of weights.
        const __m128i zero = _mm_setzero_si128();
        const __m128i half = _mm_set1_epi16(kFullWeight / 2);
        for (int x = 0; x < targetWidth_; ++x) {
            const Tap& tap = columns_[static_cast<size_t>(x)];
            const __m128i pair = _mm_unpacklo_epi8(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + tap.first)), zero);
            const __m128i weights =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(columnWeights_[x].data()));
            const __m128i parts = _mm_mullo_epi16(pair, weights);
            const __m128i sum = _mm_add_epi16(_mm_add_epi16(parts, _mm_srli_si128(parts, 8)), half);
            row[static_cast<size_t>(x)] = static_cast<std::uint32_t>(
                _mm_cvtsi128_si32(_mm_packus_epi16(_mm_srli_epi16(sum, kWeightBits), zero)));
        }
        return row.data();
    }
#endif
    for (int x = 0; x < targetWidth_; ++x) {
        const Tap& tap = columns_[static_cast<size_t>(x)];
        row[static_cast<size_t>(x)] = Mix(in[tap.first], in[tap.second], tap.weight);
    }
    return row.data();
}

RowSpan ChangedRows(const std::uint32_t* now, const std::uint32_t* before, int width, int height) {
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(std::uint32_t);
    auto same = [&](int y) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * width;
        return std::memcmp(now + at, before + at, rowBytes) == 0;
    };
    RowSpan changed{0, height};
    while (changed.first < height && same(changed.first)) ++changed.first;
    while (changed.end > changed.first && same(changed.end - 1)) --changed.end;
    return changed;
}

}  // namespace zensora
