// Zensora, the game: the shell on the SDL platform.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "media/sdl/sdl_platform.h"
#include "media/sdl/window_mode.h"
#include "music/settings_entry.h"
#include "shell/app.h"
#include "shell/display_option.h"

int main(int argc, char** argv) {
    const zensora::DisplayOption option =
        zensora::ParseDisplayOption(std::vector<std::string>(argv + 1, argv + argc));
    if (!option.error.empty()) {
        std::fprintf(stderr, "zensora: %s\nUsage: zensora [--window | --fullscreen]\n",
                     option.error.c_str());
        return 2;
    }
    const std::filesystem::path settings = zensora::SettingsFilePath();
    const bool fullScreen =
        zensora::StartFullScreen(option.fullScreen, zensora::ReadFullscreen(settings));
    zensora::SdlPlatform platform;
    platform.ChooseFullScreen(fullScreen);
    const int status = zensora::RunZensora(platform);
    // Alt+Enter's choice is kept for the next start.
    std::string error;
    if (platform.Switched() && !zensora::WriteFullscreen(settings, platform.FullScreen(), &error)) {
        std::fprintf(stderr, "zensora: the choice of window or full screen was not stored: %s\n",
                     error.c_str());
    }
    return status;
}
