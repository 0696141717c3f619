#include "shell/start_options.h"

#include <vector>

namespace zensora {

namespace {
// Window or full screen: one of them at most.
constexpr std::string_view kDisplayGroup = "display";
}  // namespace

std::span<const OptionRow<StartOptions>> StartOptionTable() {
    // One row per option: {"--name", "help line", [](StartOptions& o) { ... }, "group"}.
    static const std::vector<OptionRow<StartOptions>> rows{
        {"--window", "play in a window (Alt+Enter switches)",
         [](StartOptions& o) { o.fullScreen = false; }, kDisplayGroup},
        {"--fullscreen", "play in full screen (the default)",
         [](StartOptions& o) { o.fullScreen = true; }, kDisplayGroup},
    };
    return rows;
}

}  // namespace zensora
