#include "media/pad_buttons.h"

#include <algorithm>

namespace zensora {

namespace {

constexpr bool TableInButtonOrder() {
    for (std::size_t i = 0; i < kPadButtons.size(); ++i) {
        if (Index(kPadButtons[i].button) != i)
            return false;
    }
    return true;
}
static_assert(TableInButtonOrder(), "kPadButtons must list the buttons in the order of PadButton");

// Each game key has at most one button, so a key read back names its button.
constexpr bool OneButtonPerKey() {
    for (std::size_t i = 0; i < kPadButtons.size(); ++i) {
        for (std::size_t j = i + 1; j < kPadButtons.size(); ++j) {
            if (kPadButtons[i].key == kPadButtons[j].key)
                return false;
        }
    }
    return true;
}
static_assert(OneButtonPerKey(), "two pad buttons stand for one game key");

template <typename Matches>
std::optional<PadButton> FindButton(Matches matches) {
    const auto* row = std::find_if(kPadButtons.begin(), kPadButtons.end(), matches);
    if (row == kPadButtons.end())
        return std::nullopt;
    return row->button;
}

}  // namespace

std::optional<PadButton> PadButtonFromScriptName(std::string_view name) {
    return FindButton([name](const PadButtonInfo& row) { return row.scriptName == name; });
}

std::optional<PadButton> PadButtonOfKey(GameKey key) {
    return FindButton([key](const PadButtonInfo& row) { return row.key == key; });
}

}  // namespace zensora
