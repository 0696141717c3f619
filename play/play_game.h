#pragma once
// One whole game: a school career from the chosen grade to its end.
#include "base/random.h"
#include "play/game_options.h"
#include "stage/bitmaps.h"
#include "stage/display.h"
#include "stage/effects.h"

namespace zensora {

void PlayGame(Display& display, Bitmaps& bitmaps, Effects& effects, MusicUpkeep& music,
              Random& random, const GameOptions& options);

}  // namespace zensora
