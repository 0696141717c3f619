/*
 * Turns SDL key, mouse button and controller button codes into the game's own by searching the
 * header's tables backwards, from source to key. The tables are checked at compile time, so a bad
 * row stops the build.
 */
#include "media/sdl/sdl_key_sources.h"

#include "base/enum_table.h"

namespace zensora {

namespace {

static_assert(InEnumOrder(kSdlKeyRows, &SdlKeyRow::key),
              "kSdlKeyRows must list the keys in the order of GameKey");
static_assert(kSdlKeyRows.size() == kGameKeyCount, "kSdlKeyRows must have a row per game key");
// A code in two rows would leave the lookup two answers; two codes in one row, like Return and
// keypad Enter, are fine.
static_assert(EachSourceOnce(kSdlKeyRows, &SdlKeyRow::keycodes),
              "an SDL key serves one game key, listed once");
static_assert(EachSourceOnce(kSdlKeyRows, &SdlKeyRow::mouseButtons),
              "a mouse button serves one game key, listed once");
static_assert(InEnumOrder(kSdlPadButtons, &SdlPadButtonRow::button),
              "kSdlPadButtons must list the buttons in the order of PadButton");
static_assert(kSdlPadButtons.size() == kPadButtonCount,
              "kSdlPadButtons must give every pad button its controller button");

}  // namespace

std::optional<KeyBinding> BindingOfKey(SDL_Keycode key) {
    return FindSource(kSdlKeyRows, &SdlKeyRow::keycodes, KeyDevice::Keyboard, key);
}

std::optional<KeyBinding> BindingOfButton(Uint8 button) {
    return FindSource(kSdlKeyRows, &SdlKeyRow::mouseButtons, KeyDevice::Mouse, button);
}

std::optional<PadButton> PadButtonOfController(Uint8 button) {
    // Both sides compare as integers: the Start code yields PadButton::Start, while Back matches
    // no row and yields none.
    return FindInTable(
        kSdlPadButtons, &SdlPadButtonRow::button,
        [button](const SdlPadButtonRow& row) { return row.controllerButton == button; });
}

}  // namespace zensora
