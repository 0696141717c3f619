#pragma once
// The simulator's input script: one timed event a line, "TIME VERB ARGS", '#' starts a
// comment. TIME is virtual milliseconds and never decreases from one event to the next.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "media/rect.h"

namespace zensora {

enum class ScriptVerb { Mouse, Down, Up, Tap, Shot, LoseDisplay, RestoreDisplay, Quit };

struct ScriptEvent {
    std::int64_t time = 0;
    ScriptVerb verb = ScriptVerb::Quit;
    int key = 0;       // virtual key of down, up and tap
    Point point;       // screen point of mouse, as written (clamped when applied)
    std::string name;  // file name of shot, without ".png"
    int line = 0;      // line in the script, for messages

    bool operator==(const ScriptEvent&) const = default;
};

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
