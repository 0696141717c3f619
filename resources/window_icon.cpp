#include "resources/window_icon.h"

#include <cmath>
#include <cstddef>

// Begin and end of the embedded pixels, defined by the generated assembler source.
extern "C" const std::uint8_t zensora_window_icon_begin[];
extern "C" const std::uint8_t zensora_window_icon_end[];

namespace zensora {

namespace {

constexpr std::size_t kBytesPerPixel = 4;

}  // namespace

IconPicture WindowIcon() {
    const auto size = static_cast<std::size_t>(zensora_window_icon_end - zensora_window_icon_begin);
    const auto side = static_cast<int>(std::lround(std::sqrt(size / kBytesPerPixel)));
    if (static_cast<std::size_t>(side) * side * kBytesPerPixel != size)
        return {};
    return {side, {zensora_window_icon_begin, size}};
}

}  // namespace zensora
