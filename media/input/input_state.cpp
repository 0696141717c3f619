/*
 * Keeps for each key a set of holding sources and a press latch, and one pointer that mouse and
 * stick share. Query reports a key's two states and uses up the latch; FollowStick moves the
 * pointer by the time between its calls.
 */
#include "media/input/input_state.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "media/drawing/screen.h"

namespace zensora {

namespace {

constexpr std::size_t kHeldBits = 16;
// Four devices with four slots fill the 16 bits exactly; a fifth of either needs a wider heldBy.
static_assert(kKeyDeviceCount * kMaxSourcesPerDevice <= kHeldBits,
              "KeyState::heldBy has one bit per source");

constexpr std::uint16_t Bit(KeySource source) {
    // Pad is device 3, so its slot 1 gets bit 3 * 4 + 1 = 13. A slot of 4 or more would land on
    // another source's bit.
    const std::size_t bit =
        static_cast<std::size_t>(source.device) * kMaxSourcesPerDevice + source.slot;
    return static_cast<std::uint16_t>(1u << bit);
}

// A pixel's centre, where the mouse puts the pointer.
constexpr double kPixelCentre = 0.5;

}  // namespace

void InputState::Press(GameKey key, KeySource source) {
    KeyState& state = keys_[Index(key)];
    // Tested before the bit is set below, or no press would ever latch.
    if ((state.heldBy & Bit(source)) == 0)
        state.pressedSince = true;
    state.heldBy |= Bit(source);
}

void InputState::Release(GameKey key, KeySource source) {
    keys_[Index(key)].heldBy &= static_cast<std::uint16_t>(~Bit(source));
}

void InputState::Tap(GameKey key, KeySource source) {
    Release(key, source);
    keys_[Index(key)].pressedSince = true;
}

void InputState::ReleaseAll() {
    for (KeyState& state : keys_) state.heldBy = 0;
    stick_ = StickDeflection{};
}

std::uint16_t InputState::Query(int vk) {
    const std::optional<GameKey> key = GameKeyFromVk(vk);
    if (!key)
        return 0;
    KeyState& state = keys_[Index(*key)];
    // A fresh press that is still held reads 0x8001, the next query 0x8000.
    const unsigned bits =
        (state.heldBy != 0 ? kKeyDownNow : 0u) | (state.pressedSince ? kKeyPressedSince : 0u);
    state.pressedSince = false;
    return static_cast<std::uint16_t>(bits);
}

void InputState::ForgetPress(int vk) {
    if (const std::optional<GameKey> key = GameKeyFromVk(vk))
        keys_[Index(*key)].pressedSince = false;
}

void InputState::MovePointer(Point point) {
    const Point held{std::clamp(point.x, 0, kScreenWidth - 1),
                     std::clamp(point.y, 0, kScreenHeight - 1)};
    // With the pointer at x 100.9, a mouse point at 100 in the same row changes nothing.
    if (held == Pointer())
        return;
    pointer_ = PlayPosition{held.x + kPixelCentre, held.y + kPixelCentre};
}

Point InputState::Pointer() const {
    return Point{static_cast<std::int32_t>(std::floor(pointer_.x)),
                 static_cast<std::int32_t>(std::floor(pointer_.y))};
}

bool InputState::FollowStick(std::int64_t nowMs) {
    const std::int64_t elapsed = lastStickMs_ ? nowMs - *lastStickMs_ : 0;
    // Noted even at rest, so that a stick pushed after a long pause does not jump by the whole
    // pause.
    lastStickMs_ = nowMs;
    if (StickAtRest(stick_))
        return false;
    pointer_ = StickStep(pointer_, stick_, elapsed);
    return true;
}

}  // namespace zensora
