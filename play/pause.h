#pragma once
// The pause in play: P or the Pause key, or a window that lost the focus, stops the
// frame loop and shows a "Pause" box over the last picture while the music goes on;
// P, Pause or a click goes on (the focus coming back does not), Escape ends the game.
#include "media/music_upkeep.h"
#include "stage/bitmaps.h"
#include "stage/display.h"

namespace zensora {

enum class PauseEnd { Resume, Escape };

// True when P or the Pause key was pressed since the last query.
bool PauseRequested(Platform& platform);
// Drops the presses of P and the Pause key that no query has seen, without a read.
void ForgetPauseRequests(Platform& platform);

// Shows the "Pause" box and waits; the caller restarts its frame timing on Resume.
PauseEnd RunPause(Display& display, Bitmaps& bitmaps, MusicUpkeep& music);

// Draws the "Pause" box onto the screen in the style of the message screen.
void DrawPauseBox(Surface& primary);

}  // namespace zensora
