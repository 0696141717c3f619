#include "shell/app.h"

#include <cstdio>

#include "media/trace_events.h"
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
    const Settings settings = Settings::Read();
    platform.Audio().SetVolumes(settings.MusicVolume(), settings.EffectsVolume());
    try {
        RunMainMenu(app);
    } catch (const QuitProgram&) {
        // The desktop asked us to close: leave the way "Ende" does.
        Shutdown(app);
    } catch (const DisplayUnavailable&) {
        return 1;
    } catch (const FontUnavailable& failure) {
        std::fprintf(stderr, "zensora: cannot find the font \"%s\"%s (fontconfig offers none)\n",
                     failure.font.name.c_str(), failure.font.bold ? ", bold" : "");
        return 1;
    } catch (const BitmapUnavailable& failure) {
        std::fprintf(stderr, "zensora: cannot load bitmap %s: %s\n", failure.name.c_str(),
                     failure.why.c_str());
        return 1;
    }
    if (platform.Tracing())
        platform.Trace(trace::Exit());
    return 0;
}

}  // namespace zensora
