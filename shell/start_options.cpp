#include "shell/start_options.h"

#include <vector>

namespace zensora {

std::span<const OptionRow<StartOptions>> StartOptionTable() {
    // One row per option: {"--name", "help line", [](StartOptions& o) { ... }}.
    static const std::vector<OptionRow<StartOptions>> rows{};
    return rows;
}

}  // namespace zensora
