#pragma once
// The font files the game's texts are drawn from, chosen once: written into a recording,
// so that its replay draws the same texts on a machine whose fontconfig would choose
// others (another locale, other fonts installed).
#include <vector>

#include "media/codecs/fonts.h"
#include "media/game_settings.h"

namespace zensora {

// The files fontconfig finds here for the fonts of the texts (menu and status line).
std::vector<FontFile> ResolveTextFonts();

// Looks a font up among `chosen` first, through fontconfig when it is not there.
FontResolver ChosenFontsFirst(std::vector<FontFile> chosen);

}  // namespace zensora
