/*
 * Sets one environment variable unless it already has a value.
 */
#include "media/sdl/compose_table.h"

#include <cstdlib>

namespace zensora {

void LeaveOutComposeTable() {
    constexpr int kKeepPlayersChoice = 0;
    setenv("XCOMPOSEFILE", "/dev/null", kKeepPlayersChoice);
}

}  // namespace zensora
