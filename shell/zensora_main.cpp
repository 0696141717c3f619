// Zensora, the game: the shell on the SDL platform.
#include "media/sdl/sdl_platform.h"
#include "shell/app.h"

int main() {
    zensora::SdlPlatform platform;
    return zensora::RunZensora(platform);
}
