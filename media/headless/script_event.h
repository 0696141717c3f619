#pragma once
// One timed input event of the headless platform: what the simulator's script says
// happens, and when (virtual milliseconds).
#include <cstdint>
#include <string>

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

}  // namespace zensora
