#pragma once
// The game's command line: what it sets, and the table of its options.
#include <span>

#include "cli/command_line.h"

namespace zensora {

// Set by the game's options; --help and --version are answered before the game starts.
struct StartOptions {};

inline constexpr ProgramText kZensoraProgram{
    "zensora", "Zensora, a full-screen shooter about surviving school (German texts)."};

std::span<const OptionRow<StartOptions>> StartOptionTable();

}  // namespace zensora
