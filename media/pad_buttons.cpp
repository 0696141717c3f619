/*
 * Finds a pad button by its script name or by the game key it stands for, and checks at compile
 * time the table's order and that its keys are unique.
 */
#include "media/pad_buttons.h"

#include "base/enum_table.h"

namespace zensora {

namespace {

static_assert(InEnumOrder(kPadButtons, &PadButtonInfo::button),
              "kPadButtons must list the buttons in the order of PadButton");

// Each game key has at most one button, so a key read back names its button.
constexpr bool OneButtonPerKey() {
    for (std::size_t i = 0; i < kPadButtons.size(); ++i) {
        // Starting j past i compares each pair once and never a row with itself, which would count
        // as a duplicate.
        for (std::size_t j = i + 1; j < kPadButtons.size(); ++j) {
            if (kPadButtons[i].key == kPadButtons[j].key)
                return false;
        }
    }
    return true;
}
// Were two buttons to share a key, PadButtonOfKey could name only one of them.
static_assert(OneButtonPerKey(), "two pad buttons stand for one game key");

}  // namespace

std::optional<PadButton> PadButtonFromScriptName(std::string_view name) {
    return FindInTable(kPadButtons, &PadButtonInfo::button,
                       [name](const PadButtonInfo& row) { return row.scriptName == name; });
}

std::optional<PadButton> PadButtonOfKey(GameKey key) {
    return FindInTable(kPadButtons, &PadButtonInfo::button,
                       [key](const PadButtonInfo& row) { return row.key == key; });
}

}  // namespace zensora
