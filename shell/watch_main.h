#pragma once
// zensora --replay FILE: a recording watched in the game's own window.
#include "shell/start_options.h"

namespace zensora {

// Watches the recording the options name, with the viewer's keys; the exit status: 0 when
// it ended by itself or the viewer stopped it, 2 for a refused recording, trace file or
// bad options (before any window opens) and for a replay that left its recording, 4 for a
// session that stopped without finishing, watched to its last complete read (one line
// says where), 5 instead of 0 when the trace could not be written whole, 1 when the game
// could not start.
int WatchRecording(const StartOptions& options);

}  // namespace zensora
