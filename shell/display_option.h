#pragma once
// The command line's choice of window or full screen: `--window` or `--fullscreen`,
// the last one given winning.
#include <optional>
#include <string>
#include <vector>

namespace zensora {

struct DisplayOption {
    std::optional<bool> fullScreen;  // none when neither is given
    std::string error;               // the option that is not known, if any
};

DisplayOption ParseDisplayOption(const std::vector<std::string>& arguments);

}  // namespace zensora
