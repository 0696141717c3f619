// Zensora, the game: the shell on the SDL platform.
#include "media/sdl/sdl_platform.h"
#include "shell/app.h"
#include "shell/start_options.h"

int main(int argc, char** argv) {
    using namespace zensora;
    StartOptions options;
    if (const auto status =
            HandleCommandLine(kZensoraProgram, StartOptionTable(), argc, argv, options))
        return *status;
    SdlPlatform platform;
    return RunZensora(platform);
}
