#pragma once
// Colours as both programs write them: one number, red + 256 * green + 65536 * blue,
// and the colours they share.
#include <cstdint>

namespace zensora {

using PackedColor = std::int32_t;

constexpr PackedColor RGB(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}
constexpr int RedOf(PackedColor color) {
    return color & 0xFF;
}
constexpr int GreenOf(PackedColor color) {
    return (color >> 8) & 0xFF;
}
constexpr int BlueOf(PackedColor color) {
    return (color >> 16) & 0xFF;
}

inline constexpr PackedColor kWhite = RGB(255, 255, 255);
inline constexpr PackedColor kGrey = RGB(128, 128, 128);

}  // namespace zensora
