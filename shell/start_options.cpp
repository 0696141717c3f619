#include "shell/start_options.h"

#include <vector>

namespace zensora {

std::span<const OptionRow<StartOptions>> StartOptionTable() {
    // One row per option: {"--name", "help line", [](StartOptions& o) { ... }}.
    static const std::vector<OptionRow<StartOptions>> rows{
        {"--window", "play in a window (Alt+Enter switches)",
         [](StartOptions& o) { o.fullScreen = false; }},
        {"--fullscreen", "play in full screen (the default)",
         [](StartOptions& o) { o.fullScreen = true; }},
    };
    return rows;
}

}  // namespace zensora
