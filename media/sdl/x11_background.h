#pragma once
// What the X server shows in the window where it holds nothing of ours yet (after a
// resize, or uncovered): SDL leaves the window without a background, so the server shows
// whatever the screen showed there before, such as the top-left corner of the full-screen
// picture right after leaving full screen.
struct SDL_Window;

namespace zensora {

// Has the X server fill such parts of the window with black; nothing when the window is
// not an X11 one.
void UseBlackX11Background(SDL_Window* window);

}  // namespace zensora
