/*
 * Turns the arguments into an optional screen mode, so that a caller can tell "not given" from
 * either choice.
 */
#include "shell/display_option.h"

namespace zensora {

DisplayOption ParseDisplayOption(const std::vector<std::string>& arguments) {
    DisplayOption option;
    for (const std::string& argument : arguments) {
        if (argument == "--window") {
            option.fullScreen = false;
        } else if (argument == "--fullscreen") {
            option.fullScreen = true;
        } else {
            // Stops at the first unknown argument but keeps a mode set before it: `--window x`
            // gives fullScreen false together with an error, so check the error first.
            option.error = "unknown option '" + argument + "'";
            return option;
        }
    }
    return option;
}

}  // namespace zensora
