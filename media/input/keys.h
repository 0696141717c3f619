#pragma once
// The keys and buttons the game polls: their virtual key codes (the names the game's
// polling uses) and the one table of rows that gives each its name in input scripts and
// the pad buttons that serve it. The SDL backend's rows add the keyboard's and mouse's
// sources (media/sdl/sdl_key_sources.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "media/input/key_source.h"
#include "media/input/pad_buttons.h"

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
    // The pad buttons that serve this key; any of them holds it, each one on its own.
    SourceList<PadButton> padButtons;
};

// Every game key once, in the order of GameKey. A pad's A fires and confirms like the left
// mouse button, B leaves like Escape, Start pauses, the d-pad moves like the arrow keys.
// A key may list several pad buttons; a button serves one key only.
inline constexpr std::array kGameKeys{
    GameKeyInfo{GameKey::Escape, VK_ESCAPE, "esc", {PadButton::B}},
    GameKeyInfo{GameKey::Return, VK_RETURN, "return", {}},
    GameKeyInfo{GameKey::Space, VK_SPACE, "space", {}},
    GameKeyInfo{GameKey::Up, VK_UP, "up", {PadButton::DpadUp}},
    GameKeyInfo{GameKey::Down, VK_DOWN, "down", {PadButton::DpadDown}},
    GameKeyInfo{GameKey::LeftButton, VK_LBUTTON, "lbutton", {PadButton::A}},
    GameKeyInfo{GameKey::RightButton, VK_RBUTTON, "rbutton", {}},
    GameKeyInfo{GameKey::P, VK_P, "p", {}},
    GameKeyInfo{GameKey::Pause, VK_PAUSE, "pause", {PadButton::Start}},
};
inline constexpr std::size_t kGameKeyCount = kGameKeys.size();

constexpr std::size_t Index(GameKey key) {
    return static_cast<std::size_t>(key);
}

constexpr const GameKeyInfo& Info(GameKey key) {
    return kGameKeys[Index(key)];
}

// One source of one game key.
struct KeyBinding {
    GameKey key;
    KeySource source;

    bool operator==(const KeyBinding&) const = default;
};

// The key whose row lists `code` among its sources in `list`, as that key's `device`
// source with the code's place in the list; none when no row lists it. Works on any table
// of per-key rows (a row has `key` and lists of codes), so that each backend derives its
// lookups from its own rows.
template <typename Row, std::size_t N, typename Code>
constexpr std::optional<KeyBinding> FindSource(const std::array<Row, N>& rows,
                                               SourceList<Code> Row::*list, KeyDevice device,
                                               std::type_identity_t<Code> code) {
    for (const Row& row : rows) {
        const SourceList<Code>& codes = row.*list;
        for (std::size_t slot = 0; slot < codes.size(); ++slot) {
            if (codes[slot] == code)
                return KeyBinding{row.key, KeySource{device, static_cast<std::uint8_t>(slot)}};
        }
    }
    return std::nullopt;
}

// The code in `key`'s row at `slot` of `list`: the other way of FindSource; none when the
// row has no such place.
template <typename Row, std::size_t N, typename Code>
constexpr std::optional<Code> CodeOfSource(const std::array<Row, N>& rows,
                                           SourceList<Code> Row::*list, GameKey key,
                                           std::size_t slot) {
    for (const Row& row : rows) {
        if (row.key == key && slot < (row.*list).size())
            return (row.*list)[slot];
    }
    return std::nullopt;
}

// True when no code stands twice in the rows' lists: a source serves one key, once, so a
// source going down or up names its key.
template <typename Row, std::size_t N, typename Code>
constexpr bool EachSourceOnce(const std::array<Row, N>& rows, SourceList<Code> Row::*list) {
    for (const Row& row : rows) {
        const SourceList<Code>& codes = row.*list;
        for (std::size_t slot = 0; slot < codes.size(); ++slot) {
            // The first place that lists this code must be this one (the device is
            // whichever: only the key and the place are compared).
            const std::optional<KeyBinding> first =
                FindSource(rows, list, KeyDevice::Script, codes[slot]);
            if (!first || first->key != row.key || first->source.slot != slot)
                return false;
        }
    }
    return true;
}

// The game key behind a virtual key code or a script name; none for any other.
std::optional<GameKey> GameKeyFromVk(int vk);
std::optional<GameKey> GameKeyFromScriptName(std::string_view name);

// The key a pad button serves, as that key's pad source; none for a button no row lists.
std::optional<KeyBinding> BindingOfPadButton(PadButton button);
// The pad button of a key's pad source: the other way round.
std::optional<PadButton> PadButtonOfSource(GameKey key, KeySource source);

}  // namespace zensora
