#pragma once
// The program: owns the display, the pictures, the sounds, the music and the options
// for its whole life and runs the main menu.
#include <utility>

#include "base/random.h"
#include "base/result.h"
#include "media/game_settings.h"
#include "media/platform.h"
#include "media/trace/tracer.h"
#include "music/bg_music.h"
#include "shell/options.h"
#include "stage/bitmaps.h"
#include "stage/display.h"
#include "stage/effects.h"

namespace zensora {

struct App {
    App(Platform& platform, Tracer tracer, const GameSettings& settings);

    Platform& platform;
    const Tracer tracer;
    Display display;
    Bitmaps bitmaps;
    Effects effects;
    BgMusic music;
    Options options;
    Random random;  // the one generator of the program
};

// Thrown when the screen cannot be had at start; the program ends with status 1.
struct DisplayUnavailable {};

// Thrown at start when a font the texts are drawn in cannot be found; status 1.
struct FontUnavailable {
    FontSpec font;
};

// Thrown by a screen that a failed call leaves no way to go on; RunZensora reports the
// error and the program ends with status 1.
struct ProgramFault {
    Error error;
};

// The value of a call that a screen cannot go on without; its error ends the program.
template <typename T>
T OrFault(Result<T> result) {
    if (!result)
        throw ProgramFault{result.GetError()};
    return std::move(result).Value();
}

// Runs Zensora from start to end on the given platform with the settings read at start,
// tracing what it shows to `tracer`; the result is the exit status.
int RunZensora(Platform& platform, Tracer tracer, const GameSettings& settings);

// The main menu, from set-up to shutdown; returns when the player quits.
void RunMainMenu(App& app);

}  // namespace zensora
