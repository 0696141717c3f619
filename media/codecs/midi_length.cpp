/*
 * Works out the playing time of a MIDI file from its events, without synthesizing anything. The
 * chunks are walked in file order, and each track is read event by event to add up its delta
 * times, while its tempo changes go into one map shared by all tracks. Only when every track has
 * been read is the latest end tick turned into seconds, because a tempo change in one track
 * governs the others too. A damaged track makes the whole result empty rather than giving a
 * partial length.
 */
#include "media/codecs/midi_length.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <vector>

namespace zensora {

namespace {

constexpr std::size_t kHeaderBytes = 14;  // "MThd", its size, format, tracks, division
constexpr std::size_t kChunkHeaderBytes = 8;
constexpr double kDefaultMicrosecondsPerQuarter = 500000;
constexpr double kMicrosecondsPerSecond = 1e6;
constexpr std::uint8_t kMeta = 0xFF, kSysEx = 0xF0, kSysExContinued = 0xF7;
constexpr std::uint8_t kTempo = 0x51, kEndOfTrack = 0x2F;

// Reads a big-endian number of up to four bytes; the caller must have checked that they are there.
// The bytes 07 A1 20 give 500000.
std::uint32_t Big(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// Microseconds per quarter note from each tick on where the tempo changes.
using TempoMap = std::map<std::uint64_t, double>;

// Reads one track's events; its end in ticks, or nothing when it is damaged.
class TrackReader {
  public:
    TrackReader(std::span<const std::uint8_t> track, TempoMap& tempos)
        : track_(track), tempos_(tempos) {}

    // A track whose data stops cleanly after an event is accepted without an end-of-track event. A
    // delta time with no event after it counts as damage.
    std::optional<std::uint64_t> EndTick() {
        while (at_ < track_.size()) {
            const std::optional<std::uint32_t> delta = Number();
            if (!delta || at_ >= track_.size())
                return std::nullopt;
            tick_ += *delta;
            const std::optional<bool> more = Event();
            if (!more)
                return std::nullopt;
            if (!*more)
                break;
        }
        return tick_;
    }

  private:
    // A variable-length number: seven bits a byte, at most four bytes.
    std::optional<std::uint32_t> Number() {
        // The high bit says that another byte follows: 81 48 gives 1 * 128 + 72 = 200. Four bytes
        // hold 28 bits, so the value cannot overflow; a fourth byte that still has the high bit
        // set is damage.
        std::uint32_t value = 0;
        for (int i = 0; i < 4 && at_ < track_.size(); ++i) {
            const std::uint8_t byte = track_[at_++];
            value = value << 7 | (byte & 0x7Fu);
            if ((byte & 0x80u) == 0)
                return value;
        }
        return std::nullopt;
    }

    // Compares with what is left instead of adding to the position, so a huge count cannot wrap
    // around. The position never passes the end, which keeps the subtraction valid.
    bool Skip(std::uint64_t count) {
        if (count > track_.size() - at_)
            return false;
        at_ += static_cast<std::size_t>(count);
        return true;
    }

    // One event after its delta time: false at the end of the track, nothing when damaged.
    std::optional<bool> Event() {
        // A byte below 0x80 is not a status but the first data byte of an event that repeats the
        // last channel status. It is then left unread here, so that it is skipped with the other
        // data bytes.
        std::uint8_t status = track_[at_];
        if (status >= 0x80)
            ++at_;
        else if (running_ == 0)
            return std::nullopt;
        else
            status = running_;
        if (status == kMeta)
            return Meta();
        if (status == kSysEx || status == kSysExContinued) {
            // A system exclusive event ends the running status, so a data byte directly after it
            // is damage. Meta events leave the running status alone.
            running_ = 0;
            const std::optional<std::uint32_t> length = Number();
            return length && Skip(*length) ? std::optional(true) : std::nullopt;
        }
        if (status >= kSysEx)
            return std::nullopt;  // no other system message belongs in a file
        running_ = status;
        const std::uint8_t kind = status & 0xF0;
        // Program change (C0) and channel pressure (D0) carry one data byte, the other channel
        // messages two.
        const int dataBytes = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
        return Skip(static_cast<std::uint64_t>(dataBytes)) ? std::optional(true) : std::nullopt;
    }

    std::optional<bool> Meta() {
        if (at_ >= track_.size())
            return std::nullopt;
        const std::uint8_t type = track_[at_++];
        const std::optional<std::uint32_t> length = Number();
        // This check comes before the tempo is read, since Big does not test its bounds.
        if (!length || *length > track_.size() - at_)
            return std::nullopt;
        if (type == kTempo && *length == 3) {
            const std::uint32_t microseconds = Big(track_, at_, 3);
            // A tempo of zero would make everything after it take no time, so it is ignored. Of
            // several changes at the same tick the last one read counts.
            if (microseconds > 0)
                tempos_[tick_] = microseconds;
        }
        at_ += *length;
        return type != kEndOfTrack;
    }

    std::span<const std::uint8_t> track_;
    TempoMap& tempos_;
    std::size_t at_ = 0;
    std::uint64_t tick_ = 0;
    std::uint8_t running_ = 0;
};

// Adds up the stretches between tempo changes, each at the tempo in force before the change. With
// 480 ticks to the quarter, an end at tick 960 and a change to 250000 at tick 480, that is 500000
// + 250000 microseconds, or 0.75 seconds. The division must not be zero, which MidiSeconds checks.
double Seconds(std::uint64_t endTick, std::uint32_t ticksPerQuarter, const TempoMap& tempos) {
    double microseconds = 0;
    std::uint64_t tick = 0;
    double perQuarter = kDefaultMicrosecondsPerQuarter;
    for (const auto& [changeTick, tempo] : tempos) {
        if (changeTick >= endTick)
            break;
        microseconds += static_cast<double>(changeTick - tick) * perQuarter / ticksPerQuarter;
        tick = changeTick;
        perQuarter = tempo;
    }
    microseconds += static_cast<double>(endTick - tick) * perQuarter / ticksPerQuarter;
    return microseconds / kMicrosecondsPerSecond;
}

}  // namespace

std::optional<double> MidiSeconds(std::span<const std::uint8_t> file) {
    if (file.size() < kHeaderBytes || std::memcmp(file.data(), "MThd", 4) != 0)
        return std::nullopt;
    const std::uint32_t headerSize = Big(file, 4, 4);
    const std::uint32_t format = Big(file, 8, 2);
    const std::uint32_t division = Big(file, 12, 2);
    // Format 2 plays its tracks one after another; a negative division counts in SMPTE
    // frames. Neither is worth guessing at.
    if (headerSize < 6 || format > 1 || division == 0 || (division & 0x8000u) != 0)
        return std::nullopt;
    TempoMap tempos;
    std::uint64_t endTick = 0;
    bool anyTrack = false;
    // The first chunk is found by the header's stated size, so a header longer than six bytes is
    // skipped whole.
    std::size_t at = 8 + static_cast<std::size_t>(headerSize);
    // A large header size can put the position past the end; testing that first keeps the
    // subtraction from wrapping.
    while (at <= file.size() && file.size() - at >= kChunkHeaderBytes) {
        const std::uint32_t size = Big(file, at + 4, 4);
        const std::size_t body = at + kChunkHeaderBytes;
        // A chunk that claims more than the file holds is cut at the end of the file. Its track
        // may still be accepted if its events end cleanly.
        const std::size_t length = std::min<std::size_t>(size, file.size() - body);
        if (std::memcmp(file.data() + at, "MTrk", 4) == 0) {
            const std::optional<std::uint64_t> trackEnd =
                TrackReader(file.subspan(body, length), tempos).EndTick();
            if (!trackEnd)
                return std::nullopt;
            // Tracks play together, so the one that ends last sets the length.
            endTick = std::max(endTick, *trackEnd);
            anyTrack = true;
        }
        at = body + length;
    }
    if (!anyTrack)
        return std::nullopt;
    return Seconds(endTick, division, tempos);
}

std::optional<double> MidiFileSeconds(const ReadAt& read, std::uint64_t fileSize,
                                      std::uint64_t largest) {
    std::array<std::uint8_t, 4> magic{};
    // The size limit and the four-byte signature are tested before memory for the whole file is
    // taken.
    if (fileSize > largest || !read(0, magic) || std::memcmp(magic.data(), "MThd", 4) != 0)
        return std::nullopt;
    std::vector<std::uint8_t> file(static_cast<std::size_t>(fileSize));
    if (!read(0, file))
        return std::nullopt;
    return MidiSeconds(file);
}

}  // namespace zensora
