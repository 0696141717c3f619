// Zensora, the game: the shell on the SDL platform.
#include <SDL.h>

#include "media/sdl_platform.h"
#include "shell/app.h"
#include "shell/start_options.h"

int main(int argc, char** argv) {
    using namespace zensora;
    StartOptions options;
    if (const auto status =
            HandleCommandLine(kZensoraProgram, StartOptionTable(), argc, argv, options))
        return *status;
    // The desktop's mixer lists the game's sound under this name.
    SDL_SetHint(SDL_HINT_APP_NAME, "Zensora");
    SdlPlatform platform;
    return RunZensora(platform);
}
