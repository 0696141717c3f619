/*
 * Finds game keys by key code, script name or pad button, all from the rows of kGameKeys, whose
 * order and pad buttons are checked while compiling.
 */
#include "media/input/keys.h"

#include <algorithm>

#include "base/enum_table.h"

namespace zensora {

namespace {

// Index() uses the enum value as the row number, so a misplaced row would answer for another key.
static_assert(InEnumOrder(kGameKeys, &GameKeyInfo::key),
              "kGameKeys must list the keys in the order of GameKey");
// FindSource stops at the first match, so a second listing would never be reached.
static_assert(EachSourceOnce(kGameKeys, &GameKeyInfo::padButtons),
              "a pad button serves one game key, listed once");

// Every known pad button does something: kPadButtons names only the buttons a key has.
constexpr bool EveryPadButtonServes() {
    return std::all_of(kPadButtons.begin(), kPadButtons.end(), [](const PadButtonInfo& row) {
        return FindSource(kGameKeys, &GameKeyInfo::padButtons, KeyDevice::Pad, row.button)
            .has_value();
    });
}
static_assert(EveryPadButtonServes(), "a pad button in kPadButtons serves no game key");

}  // namespace

std::optional<GameKey> GameKeyFromVk(int vk) {
    return FindInTable(kGameKeys, &GameKeyInfo::key,
                       [vk](const GameKeyInfo& row) { return row.vk == vk; });
}

std::optional<GameKey> GameKeyFromScriptName(std::string_view name) {
    return FindInTable(kGameKeys, &GameKeyInfo::key,
                       [name](const GameKeyInfo& row) { return row.scriptName == name; });
}

std::optional<KeyBinding> BindingOfPadButton(PadButton button) {
    return FindSource(kGameKeys, &GameKeyInfo::padButtons, KeyDevice::Pad, button);
}

std::optional<PadButton> PadButtonOfSource(GameKey key, KeySource source) {
    // Slots count within one device's list: without this test, slot 0 of Escape's keyboard source
    // would come back as pad button B.
    if (source.device != KeyDevice::Pad)
        return std::nullopt;
    return CodeOfSource(kGameKeys, &GameKeyInfo::padButtons, key, source.slot);
}

}  // namespace zensora
