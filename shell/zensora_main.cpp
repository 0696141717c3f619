// Zensora, the game: the shell on the SDL platform.
#include <cstdio>
#include <string>

#include "media/sdl/sdl_platform.h"
#include "media/sdl/window_mode.h"
#include "music/settings_entry.h"
#include "shell/app.h"
#include "shell/start_options.h"

int main(int argc, char** argv) {
    using namespace zensora;
    StartOptions options;
    if (const auto status =
            HandleCommandLine(kZensoraProgram, StartOptionTable(), argc, argv, options))
        return *status;
    Settings settings = Settings::Read();
    SdlPlatform platform;
    platform.ChooseFullScreen(StartFullScreen(options.fullScreen, settings.Fullscreen()));
    const int status = RunZensora(platform);
    if (!platform.Switched())
        return status;
    // Alt+Enter's choice is kept for the next start.
    settings.SetFullscreen(platform.FullScreen());
    std::string error;
    if (!settings.Save(&error))
        std::fprintf(stderr, "zensora: the choice of window or full screen was not stored: %s\n",
                     error.c_str());
    return status;
}
