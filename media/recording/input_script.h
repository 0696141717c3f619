#pragma once
// The saved form of the game's input: a script of timed events, one a line,
// "TIME VERB ARGS", '#' starting a comment. TIME is milliseconds of the game's clock and
// never decreases from one event to the next. The simulator reads it; WriteScript writes
// the same form back.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "media/drawing/rect.h"
#include "media/input/input_state.h"
#include "media/input/key_source.h"
#include "media/input/keys.h"
#include "media/input/stick_motion.h"

namespace zensora {

enum class ScriptVerb {
    Mouse,
    Down,
    Up,
    Tap,
    Stick,
    Shot,
    LoseDisplay,
    RestoreDisplay,
    FocusLost,
    FocusBack,
    Quit
};

struct ScriptEvent {
    std::int64_t time = 0;
    ScriptVerb verb = ScriptVerb::Quit;
    GameKey key = GameKey::Escape;  // of down, up and tap
    // Who holds that key: the Script device for the keyboard's and mouse's names, for
    // "pad-..." that pad button's source of the key.
    KeySource source{KeyDevice::Script};
    StickDeflection stick;  // of stick
    Point point;            // screen point of mouse, as written (clamped when applied)
    std::string name;       // file name of shot, without ".png"
    int line = 0;           // line in the script, for messages

    bool operator==(const ScriptEvent&) const = default;
};

// Parses a whole script, or says what is wrong: "FILE:LINE: what"; fileName only names it
// in that message.
Result<std::vector<ScriptEvent>> ParseScript(std::string_view text, std::string_view fileName);

// The events as script lines that ParseScript reads back as the same events.
std::string WriteScript(const std::vector<ScriptEvent>& events);

}  // namespace zensora
