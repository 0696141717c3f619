/*
 * Finds pad buttons by their script names.
 */
#include "media/input/pad_buttons.h"

#include "base/enum_table.h"

namespace zensora {

// Info() picks the row by enum value, so the order must match.
static_assert(InEnumOrder(kPadButtons, &PadButtonInfo::button),
              "kPadButtons must list the buttons in the order of PadButton");

std::optional<PadButton> PadButtonFromScriptName(std::string_view name) {
    return FindInTable(kPadButtons, &PadButtonInfo::button,
                       [name](const PadButtonInfo& row) { return row.scriptName == name; });
}

}  // namespace zensora
