#pragma once
// Where a game key's press comes from: a device and which of that device's sources in the
// key's row (Return or keypad Enter, one pad button or another). A key is down while any
// of its sources holds it, and each source is let go of on its own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace zensora {

// Script is the script's own key names ("esc", "lbutton"); its "pad-..." names are Pad.
enum class KeyDevice : std::uint8_t { Keyboard, Mouse, Script, Pad };
inline constexpr std::size_t kKeyDeviceCount = static_cast<std::size_t>(KeyDevice::Pad) + 1;

// How many sources of one device one game key may have.
inline constexpr std::size_t kMaxSourcesPerDevice = 4;

struct KeySource {
    KeyDevice device = KeyDevice::Script;
    std::uint8_t slot = 0;  // the source's place in its device's list of the key's row

    bool operator==(const KeySource&) const = default;
};

// A row's sources of one device, written as a braced list: {SDLK_RETURN, SDLK_KP_ENTER}.
template <typename Code>
class SourceList {
  public:
    constexpr SourceList() = default;
    constexpr SourceList(std::initializer_list<Code> codes) {
        for (const Code code : codes) Add(code);
    }

    constexpr std::size_t size() const { return count_; }
    constexpr bool empty() const { return count_ == 0; }
    constexpr Code operator[](std::size_t slot) const { return codes_[slot]; }
    constexpr const Code* begin() const { return codes_.data(); }
    constexpr const Code* end() const { return codes_.data() + count_; }

  private:
    constexpr void Add(Code code) {
        // Past the capacity this is no constant expression, so a longer table row fails
        // to compile.
        if (count_ == kMaxSourcesPerDevice) {
            TooManySources();
            return;
        }
        codes_[count_++] = code;
    }
    static void TooManySources() {}

    std::array<Code, kMaxSourcesPerDevice> codes_{};
    std::size_t count_ = 0;
};

}  // namespace zensora
