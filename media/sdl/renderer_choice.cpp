#include "media/sdl/renderer_choice.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "media/codecs/sdl_handles.h"

namespace zensora {

namespace {

// True when OpenGL runs on a graphics card: the opengl renderer then scales on the card
// and really waits for the retrace. OpenGL drawn by the processor (llvmpipe and the
// like, as under Xvfb) costs more than the software renderer and is not chosen.
bool HardwareOpenGl() {
    // A graphics card shows up as a device node; without one, OpenGL could only be drawn
    // by the processor, and finding that out costs a fifth of a second at start.
    std::error_code ignored;
    const bool device = std::filesystem::exists("/dev/dri", ignored) ||
                        std::filesystem::exists("/dev/nvidiactl", ignored);
    if (!device)
        return false;
    const SdlWindowPtr probe(
        SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL));
    if (!probe)
        return false;
    std::unique_ptr<void, void (*)(SDL_GLContext)> context(SDL_GL_CreateContext(probe.get()),
                                                           SDL_GL_DeleteContext);
    if (!context)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr)
        return false;
    const std::string_view renderer(reinterpret_cast<const char*>(name));
    for (const std::string_view software : {"llvmpipe", "softpipe", "Software", "swrast"}) {
        if (renderer.find(software) != std::string_view::npos)
            return false;
    }
    return true;
}

}  // namespace

bool DriverShowsAnything() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        return false;
    const std::string_view name(driver);
    if (name != "offscreen" && name != "dummy")
        return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked != nullptr && name == asked;
}

RendererChoice ChooseRenderer() {
    const char* chosen = SDL_getenv("SDL_RENDER_DRIVER");
    if (chosen != nullptr && chosen[0] != '\0')
        return RendererChoice::Renderer;
    const bool hardware = HardwareOpenGl();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, hardware ? "opengl" : "software");
    return hardware ? RendererChoice::Renderer : RendererChoice::WindowMemory;
}

}  // namespace zensora
