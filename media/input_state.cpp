/*
 * Keeps for each game key the set of sources holding it and a latch for a press no query has seen,
 * and answers polls from the two.
 */
#include "media/input_state.h"

#include <algorithm>

#include "media/screen.h"

namespace zensora {

namespace {

constexpr std::uint8_t Bit(KeySource source) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(source));
}

}  // namespace

void InputState::Press(GameKey key, KeySource source) {
    KeyState& state = keys_[Index(key)];
    // Only a source that was up latches a press, so repeated calls while it holds the key add
    // none.
    if ((state.heldBy & Bit(source)) == 0)
        state.pressedSince = true;
    state.heldBy |= Bit(source);
}

void InputState::Release(GameKey key, KeySource source) {
    keys_[Index(key)].heldBy &= static_cast<std::uint8_t>(~Bit(source));
}

void InputState::Tap(GameKey key, KeySource source) {
    Release(key, source);
    // Latched without being held: the next query sees a press even though this source is already
    // up.
    keys_[Index(key)].pressedSince = true;
}

void InputState::ReleaseAll() {
    // Presses not yet queried stay latched.
    for (KeyState& state : keys_) state.heldBy = 0;
}

std::uint16_t InputState::Query(int vk) {
    const std::optional<GameKey> key = GameKeyFromVk(vk);
    if (!key)
        return 0;
    KeyState& state = keys_[Index(*key)];
    const unsigned bits =
        (state.heldBy != 0 ? KEY_DOWN_NOW : 0u) | (state.pressedSince ? KEY_PRESSED_SINCE : 0u);
    state.pressedSince = false;
    return static_cast<std::uint16_t>(bits);
}

void InputState::MovePointer(Point point) {
    pointer_ =
        Point{std::clamp(point.x, 0, kScreenWidth - 1), std::clamp(point.y, 0, kScreenHeight - 1)};
}

}  // namespace zensora
