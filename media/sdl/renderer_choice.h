#pragma once
// Which video driver and renderer the real game's window uses.

namespace zensora {

// SDL falls back to drivers that show nothing when there is no display; they count only
// when asked for by name (SDL_VIDEODRIVER).
bool DriverShowsAnything();

enum class RendererChoice {
    Renderer,      // an SDL renderer: OpenGL on a graphics card, or the one the player chose
    WindowMemory,  // no graphics card: the picture goes straight into the window's memory
};

// Without a graphics card, writing into the window's shared-memory image is the cheapest
// way to scale the picture (the software renderer stays the fallback). The environment
// variable SDL_RENDER_DRIVER still wins. Sets SDL's renderer hint to match.
RendererChoice ChooseRenderer();

}  // namespace zensora
