#pragma once
// One whole game: a school career from the chosen grade to its end.
#include "media/bitmaps.h"
#include "media/display.h"
#include "media/effects.h"
#include "media/random.h"
#include "shell/options.h"

namespace zensora {

void PlayGame(Display& display, Bitmaps& bitmaps, Effects& effects, MusicUpkeep& music,
              Random& random, const Options& options);

}  // namespace zensora
