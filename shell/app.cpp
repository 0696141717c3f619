#include "shell/app.h"

#include <cstdio>

#include "music/settings_entry.h"

namespace zensora {

App::App(Platform& platform_)
    : platform(platform_),
      display(platform_),
      bitmaps(display),
      effects(platform_),
      music(platform_, ReadMusicPath()) {}

namespace {

void Shutdown(App& app) {
    app.display.Release();
    app.music.StopMusic();
}

}  // namespace

int RunZensora(Platform& platform) {
    App app(platform);
    const std::filesystem::path settings = SettingsFilePath();
    platform.Audio().SetVolumes(ReadVolume(settings, kMusicVolumeKey),
                                ReadVolume(settings, kEffectsVolumeKey));
    try {
        RunMainMenu(app);
    } catch (const QuitProgram&) {
        // The desktop asked us to close: leave the way "Ende" does.
        Shutdown(app);
    } catch (const DisplayUnavailable&) {
        return 1;
    }
    if (platform.Tracing())
        platform.Trace(TraceEvent("exit"));
    return 0;
}

}  // namespace zensora
