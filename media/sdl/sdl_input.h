#pragma once
// The window-free part of the real game's input: which keys are down and which were
// pressed since their last query, and where the pointer is in play coordinates when
// the picture is letterboxed into a window of any size.
#include <array>
#include <cstdint>

#include "media/rect.h"
#include "media/screen.h"

namespace zensora {

inline constexpr int kMinWholeScaleShare = 85;

// The physical keys and buttons the game can see. Return and keypad Enter are both
// VK_RETURN.
enum class InputSource {
    Escape,
    Return,
    KeypadEnter,
    Space,
    Up,
    Down,
    LeftButton,
    RightButton,
    P,
    Pause
};
inline constexpr int kInputSourceCount = 10;

// Down state and "pressed since the previous query" latch of every key.
class KeyLatch {
  public:
    void Press(InputSource source);
    void Release(InputSource source);
    // The window lost the keyboard and mouse: nothing is held any more.
    void ReleaseAll();
    // KEY_DOWN_NOW while down, KEY_PRESSED_SINCE when pressed since this key's previous
    // query; clears that latch. 0 for keys the game does not use.
    std::uint16_t Query(int vk);

  private:
    std::array<bool, kInputSourceCount> down_{};
    std::array<bool, kInputSourceCount> pressedSince_{};
};

// Where the 640 x 480 picture lands in an output, centred with black bars on the
// remaining sides: a whole multiple of its size when that keeps at least
// kMinWholeScaleShare percent of the largest size with its aspect, else that size.
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = kScreenWidth;
    int height = kScreenHeight;
    bool operator==(const PictureRect&) const = default;

    // True when every play pixel becomes a square block of whole output pixels.
    bool IntegerScale() const {
        return width % kScreenWidth == 0 && width / kScreenWidth * kScreenHeight == height;
    }
};

PictureRect FitPicture(int outputWidth, int outputHeight);

// A window pixel in play coordinates, always within 0..639 x 0..479.
Point WindowToPlay(const PictureRect& picture, int windowX, int windowY);

}  // namespace zensora
