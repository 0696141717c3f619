// Zensora, the game: the shell on the SDL platform.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "base/monotonic_clock.h"
#include "cli/command_line.h"
#include "fileio/crash_line.h"
#include "media/recorder.h"
#include "media/sdl/quit_signals.h"
#include "media/sdl/sdl_platform.h"
#include "media/sdl/window_mode.h"
#include "settings/settings_entry.h"
#include "shell/app.h"
#include "shell/run_outputs.h"
#include "shell/start_options.h"
#include "shell/stored_settings.h"

namespace {

// A failed write is told when it happens; the game plays on.
void ReportWriteFailure(const zensora::Error& error) {
    std::fprintf(stderr, "zensora: %s; the game goes on without it\n", error.message.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zensora;
    // The recording's line times and its crash line count from here.
    const std::int64_t programStart = MonotonicMilliseconds();
    CatchQuitSignals();
    StartOptions options;
    if (const auto status =
            HandleCommandLine(kZensoraProgram, StartOptionTable(), argc, argv, options))
        return *status;
    if (options.traceFrames && options.tracePath.empty()) {
        std::fputs("zensora: --trace-frames needs --trace FILE\n", stderr);
        return kWrongUsageStatus;
    }
    Settings settings = Settings::Read();
    GameSettings game = GameSettingsOf(settings);
    game.fullScreen = StartFullScreen(options.fullScreen, settings.Fullscreen());

    Result<RunOutputs> opened =
        OpenRunOutputs({options.recordPath, options.tracePath, {}}, ReportWriteFailure);
    if (!opened) {
        std::fprintf(stderr, "zensora: %s\n", opened.GetError().message.c_str());
        return kWrongUsageStatus;
    }
    RunOutputs& outputs = opened.Value();
    std::optional<Recorder> recorder;
    SdlPlatform platform;
    platform.ChooseFullScreen(game.fullScreen);
    if (outputs.recording) {
        WriteCrashLineInto(outputs.recording->Writer(), programStart);
        recorder.emplace(*outputs.recording, game,
                         [programStart] { return MonotonicMilliseconds() - programStart; });
        platform.SetReadStream(&*recorder);
    }
    if (outputs.trace)
        platform.SetTrace(&outputs.trace->Stream(), options.traceFrames);
    int status = RunZensora(platform, game);
    if (recorder)
        recorder->Finish();
    ForgetCrashLine();  // after the end line, a crash line would spoil a whole recording
    status = FinishRunOutputs(outputs, status);
    if (!platform.Switched())
        return status;
    // Alt+Enter's choice is kept for the next start.
    settings.SetFullscreen(platform.FullScreen());
    if (const Result<void> saved = settings.Save(); !saved)
        std::fprintf(stderr, "zensora: the choice of window or full screen was not stored: %s\n",
                     saved.GetError().message.c_str());
    return status;
}
