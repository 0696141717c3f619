/*
 * Builds the program's parts, runs the main menu and turns the way it ends into an exit status.
 * RunZensora catches what the menu throws: a request to quit is a normal end with status 0,
 * whereas the failures it handles give status 1, with a message on stderr unless the display is
 * what is missing.
 */
#include "shell/app.h"

#include <cstdio>

#include "media/codecs/font_choice.h"
#include "media/trace/trace_events.h"

namespace zensora {

// Members are built in the order App declares them, so `display` must stay declared before
// `bitmaps`, which is given it.
App::App(Platform& platform_, Tracer tracer_, const GameSettings& settings)
    : platform(platform_),
      tracer(tracer_),
      display(platform_, tracer_,
              settings.fontFiles.empty() ? FontResolver(ResolveFontFile)
                                         : ChosenFontsFirst(settings.fontFiles)),
      bitmaps(display),
      effects(platform_, tracer_),
      music(platform_, tracer_, settings.musicFolder) {}

namespace {

void Shutdown(App& app) {
    app.display.Release();
    app.music.StopMusic();
}

}  // namespace

int RunZensora(Platform& platform, Tracer tracer, const GameSettings& settings) {
    App app(platform, tracer, settings);
    platform.Audio().SetVolumes(settings.musicVolume, settings.effectsVolume);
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
    } catch (const ProgramFault& fault) {
        std::fprintf(stderr, "zensora: %s\n", fault.error.message.c_str());
        return 1;
    } catch (const BitmapUnavailable& failure) {
        std::fprintf(stderr, "zensora: cannot load bitmap %s: %s\n", failure.name.c_str(),
                     failure.why.c_str());
        return 1;
    }
    // Reached after a normal return and after QuitProgram; the handlers for failures return before
    // it and trace no Exit.
    tracer.Trace(trace::Exit);
    return 0;
}

}  // namespace zensora
