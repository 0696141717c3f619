#include "play/play_game.h"

namespace zensora {

// The game itself is not built yet: "Spiel starten" returns to the menu at once.
void PlayGame(Display&, Bitmaps&, Effects&, MusicUpkeep&, const Options&) {}

}  // namespace zensora
