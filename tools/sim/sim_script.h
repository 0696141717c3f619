#pragma once
// The simulator's input script: one timed event a line, "TIME VERB ARGS", '#' starts a
// comment. TIME is virtual milliseconds and never decreases from one event to the next.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "media/headless/script_event.h"

namespace zensora {

struct ParsedScript {
    std::vector<ScriptEvent> events;
    // Empty when the script is good; else "FILE:LINE: what is wrong".
    std::string error;
};

// Parses a whole script; fileName only names it in the error message.
ParsedScript ParseScript(std::string_view text, std::string_view fileName);

// The virtual key of a script key name (esc return space up down lbutton rbutton); 0 if none.
int KeyFromName(std::string_view name);

}  // namespace zensora
