/*
 * Adds up the playing time of MPEG audio frames by reading only their headers, not decoding the
 * sound. Any ID3v2 tag is skipped first; then each header gives the frame's duration and its size,
 * which leads to the next header. Since every frame is counted by its own values, a changing bit
 * rate does no harm. The reads go through a block buffer, so that most steps need no file access.
 */
#include "media/codecs/mpeg_frames.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace zensora {

namespace {

constexpr std::uint64_t kId3HeaderBytes = 10;
constexpr std::uint8_t kId3FooterFlag = 0x10;
constexpr std::size_t kBlockBytes = 64 * 1024;

// Bit rates in kbit/s by [MPEG-1?][layer I, II, III][index 1..14].
constexpr std::array<std::array<std::array<int, 14>, 3>, 2> kBitRates = {{
    {{{32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
      {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
      {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}},
    {{{32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
      {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
      {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}}},
}};
constexpr std::array<int, 3> kMpeg1Rates = {44100, 48000, 32000};

// The size in bytes includes the header and padding; samples are counted per channel, so samples
// divided by rate is the duration.
struct Frame {
    std::uint64_t bytes;
    int samples;
    int rate;
};

// For the header FFFB9000 the fields are MPEG-1, layer III, 128 kbit/s and 44100 Hz without
// padding: 144 * 128000 / 44100 gives 417 bytes and 1152 samples.
std::optional<Frame> ParseHeader(std::uint32_t header) {
    if ((header >> 21) != 0x7FF)
        return std::nullopt;
    const unsigned version = header >> 19 & 3;    // 0: 2.5, 1: reserved, 2: MPEG-2, 3: MPEG-1
    const unsigned layerBits = header >> 17 & 3;  // 3: layer I, 2: II, 1: III
    const unsigned bitRateIndex = header >> 12 & 0xF;
    const unsigned rateIndex = header >> 10 & 3;
    // Bit rate index 0 states no rate, so no frame size could be worked out; the other values
    // refused here are reserved and would reach outside the tables.
    if (version == 1 || layerBits == 0 || bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    const bool mpeg1 = version == 3;
    const unsigned layer = 4 - layerBits;
    const int bitRate = kBitRates[mpeg1][layer - 1][bitRateIndex - 1] * 1000;
    // MPEG-2 halves the MPEG-1 rates and version 2.5 quarters them: 44100 becomes 22050 or 11025.
    const int rate = kMpeg1Rates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int padding = static_cast<int>(header >> 9 & 1);
    if (layer == 1)
        return Frame{static_cast<std::uint64_t>((12 * bitRate / rate + padding) * 4), 384, rate};
    const int samples = layer == 3 && !mpeg1 ? 576 : 1152;
    return Frame{static_cast<std::uint64_t>(samples / 8 * bitRate / rate + padding), samples, rate};
}

// Reads the file forward in blocks, for the many small reads of a frame walk.
class BlockReader {
  public:
    // Only a reference to the read function is kept, so it must outlive the reader.
    BlockReader(const ReadAt& read, std::uint64_t size) : read_(read), size_(size) {}

    bool Read(std::uint64_t offset, std::span<std::uint8_t> out) {
        if (offset + out.size() > size_)
            return false;
        // A request not wholly inside the block loads a new one starting at its offset. Requests
        // must therefore be no longer than kBlockBytes.
        if (offset < start_ || offset + out.size() > start_ + block_.size()) {
            block_.resize(
                static_cast<std::size_t>(std::min<std::uint64_t>(kBlockBytes, size_ - offset)));
            start_ = offset;
            if (!read_(offset, block_))
                return false;
        }
        std::copy_n(block_.begin() + static_cast<std::ptrdiff_t>(offset - start_), out.size(),
                    out.begin());
        return true;
    }

  private:
    const ReadAt& read_;
    std::uint64_t size_;
    std::uint64_t start_ = 0;
    std::vector<std::uint8_t> block_;
};

// The size has seven bits a byte and leaves out the header and footer: 00 00 02 01 means 257, so
// the sound starts at byte 267, or 277 with a footer. Without a tag the result is 0.
std::uint64_t Id3TagBytes(BlockReader& reader) {
    std::array<std::uint8_t, kId3HeaderBytes> tag{};
    if (!reader.Read(0, tag) || tag[0] != 'I' || tag[1] != 'D' || tag[2] != '3')
        return 0;
    std::uint64_t size = 0;
    for (std::size_t i = 6; i < kId3HeaderBytes; ++i) size = size << 7 | (tag[i] & 0x7F);
    const bool footer = (tag[5] & kId3FooterFlag) != 0;
    return kId3HeaderBytes + size + (footer ? kId3HeaderBytes : 0);
}

}  // namespace

std::optional<double> MpegFramesSeconds(const ReadAt& read, std::uint64_t fileSize) {
    BlockReader reader(read, fileSize);
    std::uint64_t offset = Id3TagBytes(reader);
    double seconds = 0;
    bool anyFrame = false;
    std::array<std::uint8_t, 4> bytes{};
    while (reader.Read(offset, bytes)) {
        const std::uint32_t header = static_cast<std::uint32_t>(bytes[0]) << 24 |
                                     static_cast<std::uint32_t>(bytes[1]) << 16 |
                                     static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
        const std::optional<Frame> frame = ParseHeader(header);
        // A frame cut off by the end of the file is not counted. The minimum size also makes sure
        // that the walk moves forward.
        if (!frame || frame->bytes < bytes.size() || offset + frame->bytes > fileSize)
            break;
        seconds += static_cast<double>(frame->samples) / frame->rate;
        anyFrame = true;
        offset += frame->bytes;
    }
    if (!anyFrame)
        return std::nullopt;
    return seconds;
}

}  // namespace zensora
