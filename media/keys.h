#pragma once
// The keys and buttons the game polls: their virtual key codes (the names the game's
// polling uses) and the one table that gives each its name in input scripts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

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
inline constexpr unsigned kKeyDownNow = 0x8000;
inline constexpr unsigned kKeyPressedSince = 0x0001;

// A key or button the game can see, whatever device holds it.
enum class GameKey : std::uint8_t {
    Escape,
    Return,
    Space,
    Up,
    Down,
    LeftButton,
    RightButton,
    P,
    Pause
};

struct GameKeyInfo {
    GameKey key;
    int vk;
    std::string_view scriptName;
};

// Every game key once, in the order of GameKey.
inline constexpr std::array kGameKeys{
    GameKeyInfo{GameKey::Escape, VK_ESCAPE, "esc"},
    GameKeyInfo{GameKey::Return, VK_RETURN, "return"},
    GameKeyInfo{GameKey::Space, VK_SPACE, "space"},
    GameKeyInfo{GameKey::Up, VK_UP, "up"},
    GameKeyInfo{GameKey::Down, VK_DOWN, "down"},
    GameKeyInfo{GameKey::LeftButton, VK_LBUTTON, "lbutton"},
    GameKeyInfo{GameKey::RightButton, VK_RBUTTON, "rbutton"},
    GameKeyInfo{GameKey::P, VK_P, "p"},
    GameKeyInfo{GameKey::Pause, VK_PAUSE, "pause"},
};
inline constexpr std::size_t kGameKeyCount = kGameKeys.size();

constexpr std::size_t Index(GameKey key) {
    return static_cast<std::size_t>(key);
}

constexpr const GameKeyInfo& Info(GameKey key) {
    return kGameKeys[Index(key)];
}

// The game key behind a virtual key code or a script name; none for any other.
std::optional<GameKey> GameKeyFromVk(int vk);
std::optional<GameKey> GameKeyFromScriptName(std::string_view name);

}  // namespace zensora
