#pragma once
// The two choices a game is played with, read from the settings screen's options.
#include <cstdint>

namespace zensora {

struct GameOptions {
    std::int32_t shotIntervalMs = 0;  // least time between two shots
    std::int32_t startGrade = 0;      // the school year the career starts in
};

}  // namespace zensora
