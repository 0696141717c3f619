/*
 * Walks the chunk list of a WAVE or AIFF file through the caller's read function and judges a few
 * declared fields without reading the sound data itself. One walker serves both byte orders and
 * hands each chunk's id, place and size to a visitor, which reads contents where it needs them and
 * ends the walk by returning false. A failed read ends the walk too, so the answer then rests on
 * the chunks seen before it.
 */
#include "media/codecs/sound_header.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace zensora {

namespace {

// Enough for any real file's chunks before its sound; a corrupt file stops here.
constexpr int kMaxChunks = 256;
constexpr std::uint64_t kFormHeaderBytes = 12;
constexpr std::uint64_t kChunkHeaderBytes = 8;
constexpr std::uint32_t kWaveFormatBytes = 16;
constexpr std::uint32_t kAiffCommonBytes = 18;
constexpr double kHighestRate = 1e7;

// The last byte goes in first and ends up highest: 44 AC in hex reads as 0xAC44, 44100. `count` is
// at most 4, and the range must lie inside `bytes`.
std::uint32_t Little(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

std::uint64_t Big(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

struct Chunk {
    std::array<char, 4> id;
    std::uint64_t body;  // offset of its contents
    std::uint32_t size;
    // The id has no terminator, so exactly four characters are compared, a trailing space
    // included.
    bool Is(const char* name) const { return std::memcmp(id.data(), name, id.size()) == 0; }
};

// Walks the chunks after a 12-byte form header; `visit` returns false to stop.
template <typename Visit>
void WalkChunks(const ReadAt& read, std::uint64_t fileSize, bool bigEndian, Visit visit) {
    std::uint64_t offset = kFormHeaderBytes;
    for (int i = 0; i < kMaxChunks && offset + kChunkHeaderBytes <= fileSize; ++i) {
        std::array<std::uint8_t, kChunkHeaderBytes> header{};
        if (!read(offset, header))
            return;
        Chunk chunk{{}, offset + kChunkHeaderBytes, 0};
        std::memcpy(chunk.id.data(), header.data(), chunk.id.size());
        chunk.size =
            bigEndian ? static_cast<std::uint32_t>(Big(header, 4, 4)) : Little(header, 4, 4);
        if (!visit(chunk))
            return;
        // Contents of odd size are followed by a pad byte: size 5 at offset 20 leads to 26. Even
        // an empty chunk moves the walk on by its 8 header bytes.
        offset = chunk.body + chunk.size + (chunk.size & 1u);
    }
}

bool WaveFormatIsSound(const ReadAt& read, const Chunk& chunk) {
    std::array<std::uint8_t, kWaveFormatBytes> format{};
    if (chunk.size < format.size() || !read(chunk.body, format))
        return false;
    const std::uint32_t channels = Little(format, 2, 2);
    const std::uint32_t rate = Little(format, 4, 4);
    const std::uint32_t byteRate = Little(format, 8, 4);
    const std::uint32_t blockAlign = Little(format, 12, 2);
    const std::uint32_t bits = Little(format, 14, 2);
    return channels != 0 && rate != 0 && byteRate != 0 && blockAlign != 0 && bits != 0;
}

// The 80-bit extended float of an AIFF common chunk.
double ExtendedToDouble(std::span<const std::uint8_t> bytes) {
    const auto signAndExponent = static_cast<int>(Big(bytes, 0, 2));
    const std::uint64_t mantissa = Big(bytes, 2, 8);
    if (signAndExponent & 0x8000)
        return -1;
    // The mantissa carries its integer bit on top, hence the 63. For 44100 Hz the exponent is
    // 16398 and the mantissa 0xAC44 shifted left by 48; 16398 - 16446 = -48 undoes the shift.
    constexpr int kBias = 16383 + 63;
    return std::ldexp(static_cast<double>(mantissa), signAndExponent - kBias);
}

bool AiffCommonIsSound(const ReadAt& read, const Chunk& chunk) {
    std::array<std::uint8_t, kAiffCommonBytes> common{};
    if (chunk.size < common.size() || !read(chunk.body, common))
        return false;
    const std::uint64_t channels = Big(common, 0, 2);
    const std::uint64_t bits = Big(common, 6, 2);
    const double rate = ExtendedToDouble(std::span(common).subspan(8));
    // The upper limit also turns away the infinity a huge exponent gives, the lower one the -1 of
    // a negative rate.
    return channels != 0 && bits != 0 && rate >= 1 && rate <= kHighestRate;
}

}  // namespace

bool WaveHeaderIsSound(const ReadAt& read, std::uint64_t fileSize) {
    bool formatSeen = false;
    bool sound = false;
    WalkChunks(read, fileSize, false, [&](const Chunk& chunk) {
        if (chunk.Is("fmt ") && !formatSeen) {
            formatSeen = true;
            sound = WaveFormatIsSound(read, chunk);
            return sound;
        }
        if (chunk.Is("data")) {
            // Sound data met before a format chunk leaves the answer false.
            sound = sound && formatSeen;
            return false;
        }
        return true;
    });
    return sound;
}

bool AiffHeaderIsSound(const ReadAt& read, std::uint64_t fileSize) {
    std::array<std::uint8_t, kFormHeaderBytes> form{};
    if (!read(0, form))
        return false;
    const bool aiff = std::memcmp(form.data() + 8, "AIFF", 4) == 0 ||
                      std::memcmp(form.data() + 8, "AIFC", 4) == 0;
    if (!aiff)
        return false;
    // Empty until a common chunk is seen; the two chunks may come in either order.
    std::optional<bool> common;
    bool soundData = false;
    WalkChunks(read, fileSize, true, [&](const Chunk& chunk) {
        if (chunk.Is("COMM") && !common)
            common = AiffCommonIsSound(read, chunk);
        soundData = soundData || chunk.Is("SSND");
        return !(common && soundData);
    });
    return common.value_or(false) && soundData;
}

std::uint64_t AiffFormBytes(const ReadAt& read, std::uint64_t fileSize) {
    std::array<std::uint8_t, kFormHeaderBytes> form{};
    if (!read(0, form))
        return fileSize;
    constexpr std::uint64_t kFormSizeField = 8;
    // The size field does not count the 8 bytes up to its own end: 1000 means 1008. If the sound
    // chunk's contents start at 62 and take 2000 bytes, 2062 are needed, cut to the file size
    // below.
    std::uint64_t needed = kFormSizeField + Big(form, 4, 4);
    WalkChunks(read, fileSize, true, [&](const Chunk& chunk) {
        if (!chunk.Is("SSND"))
            return true;
        needed = std::max(needed, chunk.body + chunk.size);
        return false;
    });
    return std::min(needed, fileSize);
}

}  // namespace zensora
