#pragma once
// Virtual key codes that the game polls with GetAsyncKeyState.
namespace zensora {

inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_P = 0x50;

// GetAsyncKeyState bits: down at this moment / pressed since the previous query.
inline constexpr unsigned KEY_DOWN_NOW = 0x8000;
inline constexpr unsigned KEY_PRESSED_SINCE = 0x0001;

}  // namespace zensora
