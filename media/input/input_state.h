#pragma once
// What the game's input reads see, fed by either backend: which keys are down, which were
// pressed since their last query, and where the pointer is in play coordinates.
#include <array>
#include <cstdint>
#include <optional>

#include "media/drawing/rect.h"
#include "media/input/key_source.h"
#include "media/input/keys.h"
#include "media/input/stick_motion.h"

namespace zensora {

class InputState {
  public:
    // A key is held while any of its sources holds it (Return and keypad Enter, two pad
    // buttons of one key). A press latches only when this source did not already hold the
    // key (key repeat); a release lets go of this source only.
    void Press(GameKey key, KeySource source);
    void Release(GameKey key, KeySource source);
    // Pressed and released again before anyone looked: only the latch remains.
    void Tap(GameKey key, KeySource source);
    // The window lost the keyboard and mouse: nothing is held any more and the stick is at
    // rest (a pad's events stop too); unread presses stay.
    void ReleaseAll();
    // kKeyDownNow while down, kKeyPressedSince when pressed since this key's previous
    // query; clears that latch. 0 for keys the game does not use.
    std::uint16_t Query(int vk);
    // Drops a press that no query has seen (the latch), leaving whether the key is down.
    void ForgetPress(int vk);

    // The pointer in play coordinates, held within 0..639 x 0..479. Whichever moved last
    // places it: the mouse sets it (a point in the pixel it is already in keeps the
    // stick's fraction), the stick moves it on from there.
    void MovePointer(Point point);
    Point Pointer() const;

    // The game pad's stick, held until the next change.
    void SetStick(StickDeflection stick) { stick_ = stick; }
    // Moves the pointer by the stick over the ms since the previous call (none at the
    // first); false, and the pointer untouched, while the stick is at rest.
    bool FollowStick(std::int64_t nowMs);

  private:
    struct KeyState {
        std::uint16_t heldBy = 0;  // one bit per KeySource
        bool pressedSince = false;
    };

    std::array<KeyState, kGameKeyCount> keys_{};
    PlayPosition pointer_{0.5, 0.5};
    StickDeflection stick_{};
    std::optional<std::int64_t> lastStickMs_;
};

}  // namespace zensora
