#include "media/sdl/sdl_input.h"

#include <algorithm>

#include "media/keys.h"

namespace zensora {

namespace {

constexpr int Index(InputSource source) {
    return static_cast<int>(source);
}

// The keys behind one virtual key code.
struct VirtualKey {
    int vk;
    InputSource first;
    InputSource second;
};

constexpr std::array<VirtualKey, 9> kVirtualKeys{{
    {VK_ESCAPE, InputSource::Escape, InputSource::Escape},
    {VK_RETURN, InputSource::Return, InputSource::KeypadEnter},
    {VK_SPACE, InputSource::Space, InputSource::Space},
    {VK_UP, InputSource::Up, InputSource::Up},
    {VK_DOWN, InputSource::Down, InputSource::Down},
    {VK_LBUTTON, InputSource::LeftButton, InputSource::LeftButton},
    {VK_RBUTTON, InputSource::RightButton, InputSource::RightButton},
    {VK_P, InputSource::P, InputSource::P},
    {VK_PAUSE, InputSource::Pause, InputSource::Pause},
}};

// Division that rounds toward minus infinity, for pixels left of or above the picture.
int FloorDiv(long long numerator, long long denominator) {
    long long quotient = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0)
        --quotient;
    return static_cast<int>(quotient);
}

}  // namespace

void KeyLatch::Press(InputSource source) {
    const int i = Index(source);
    if (!down_[i])
        pressedSince_[i] = true;
    down_[i] = true;
}

void KeyLatch::Release(InputSource source) {
    down_[Index(source)] = false;
}

void KeyLatch::ReleaseAll() {
    down_.fill(false);
}

std::uint16_t KeyLatch::Query(int vk) {
    const auto key = std::find_if(kVirtualKeys.begin(), kVirtualKeys.end(),
                                  [vk](const VirtualKey& k) { return k.vk == vk; });
    if (key == kVirtualKeys.end())
        return 0;
    const int a = Index(key->first);
    const int b = Index(key->second);
    const bool down = down_[a] || down_[b];
    const bool pressed = pressedSince_[a] || pressedSince_[b];
    pressedSince_[a] = false;
    pressedSince_[b] = false;
    return static_cast<std::uint16_t>((down ? KEY_DOWN_NOW : 0) |
                                      (pressed ? KEY_PRESSED_SINCE : 0));
}

PictureRect FitPicture(int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0)
        return PictureRect{};
    PictureRect picture;
    // The largest size with the picture's aspect: width-limited when the output is
    // relatively narrower than 4:3.
    if (static_cast<long long>(outputWidth) * kScreenHeight <=
        static_cast<long long>(outputHeight) * kScreenWidth) {
        picture.width = outputWidth;
        picture.height =
            static_cast<int>(static_cast<long long>(outputWidth) * kScreenHeight / kScreenWidth);
    } else {
        picture.height = outputHeight;
        picture.width =
            static_cast<int>(static_cast<long long>(outputHeight) * kScreenWidth / kScreenHeight);
    }
    // Crisp whole-pixel blocks are worth a slightly smaller picture.
    const int wholeScale = std::min(outputWidth / kScreenWidth, outputHeight / kScreenHeight);
    if (wholeScale >= 1 && 100 * wholeScale * kScreenWidth >= kMinWholeScaleShare * picture.width) {
        picture.width = wholeScale * kScreenWidth;
        picture.height = wholeScale * kScreenHeight;
    }
    picture.x = (outputWidth - picture.width) / 2;
    picture.y = (outputHeight - picture.height) / 2;
    return picture;
}

Point WindowToPlay(const PictureRect& picture, int windowX, int windowY) {
    if (picture.width <= 0 || picture.height <= 0)
        return Point{};
    const int x =
        FloorDiv(static_cast<long long>(windowX - picture.x) * kScreenWidth, picture.width);
    const int y =
        FloorDiv(static_cast<long long>(windowY - picture.y) * kScreenHeight, picture.height);
    return Point{std::clamp(x, 0, kScreenWidth - 1), std::clamp(y, 0, kScreenHeight - 1)};
}

}  // namespace zensora
