/*
 * Maps scale modes to names and back through one table, searched by name one way and indexed by
 * the enum's value the other, so its rows must follow ScaleMode's order.
 */
#include "media/scale_mode.h"

#include <array>

#include "base/enum_table.h"

namespace zensora {

namespace {

struct ScaleModeInfo {
    ScaleMode mode;
    std::string_view name;
};

constexpr std::array kScaleModes{
    ScaleModeInfo{ScaleMode::Auto, "auto"},
    ScaleModeInfo{ScaleMode::Sharp, "sharp"},
    ScaleModeInfo{ScaleMode::Smooth, "smooth"},
    ScaleModeInfo{ScaleMode::Whole, "whole"},
};
static_assert(InEnumOrder(kScaleModes, &ScaleModeInfo::mode),
              "kScaleModes must list the modes in the order of ScaleMode");

}  // namespace

// The comparison is exact: "Sharp" with a capital finds nothing.
std::optional<ScaleMode> ScaleModeNamed(std::string_view name) {
    return FindInTable(kScaleModes, &ScaleModeInfo::mode,
                       [name](const ScaleModeInfo& info) { return info.name == name; });
}

std::string_view ScaleModeName(ScaleMode mode) {
    return kScaleModes[static_cast<std::size_t>(mode)].name;
}

// A misspelt setting is not reported here; it reads as kDefaultScaleMode.
ScaleMode StoredScaleMode(std::string_view stored) {
    return ScaleModeNamed(stored).value_or(kDefaultScaleMode);
}

}  // namespace zensora
