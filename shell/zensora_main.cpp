// Zensora, the game: the shell on the SDL platform.
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "media/recorder.h"
#include "media/sdl/sdl_platform.h"
#include "media/sdl/window_mode.h"
#include "settings/settings_entry.h"
#include "shell/app.h"
#include "shell/start_options.h"
#include "shell/stored_settings.h"

namespace {

constexpr int kCannotStart = 1;

// A file named on the command line, opened for writing before the game starts.
struct OutputFile {
    std::ofstream stream;
    bool wanted = false;
};

bool Open(OutputFile& file, const std::string& path, const char* what) {
    if (path.empty())
        return true;
    file.wanted = true;
    file.stream.open(path, std::ios::binary | std::ios::trunc);
    if (file.stream)
        return true;
    std::fprintf(stderr, "zensora: cannot write the %s %s\n", what, path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zensora;
    StartOptions options;
    if (const auto status =
            HandleCommandLine(kZensoraProgram, StartOptionTable(), argc, argv, options))
        return *status;
    if (options.traceFrames && options.tracePath.empty()) {
        std::fputs("zensora: --trace-frames needs --trace FILE\n", stderr);
        return kWrongUsageStatus;
    }
    Settings settings = Settings::Read();
    const Result<ScaleMode> scale = ChosenScaleMode(options.scale, settings.Scale());
    if (!scale) {
        std::fprintf(stderr, "zensora: %s\n", scale.GetError().message.c_str());
        return kWrongUsageStatus;
    }
    GameSettings game = GameSettingsOf(settings);
    game.fullScreen = StartFullScreen(options.fullScreen, settings.Fullscreen());

    OutputFile recording;
    OutputFile trace;
    if (!Open(recording, options.recordPath, "recording") ||
        !Open(trace, options.tracePath, "trace"))
        return kCannotStart;
    StreamLineOutput recordingLines(recording.stream);
    std::optional<Recorder> recorder;
    SdlPlatform platform;
    platform.ChooseFullScreen(game.fullScreen);
    platform.ChooseScale(scale.Value());
    if (recording.wanted) {
        recorder.emplace(recordingLines, game);
        platform.SetReadStream(&*recorder);
    }
    if (trace.wanted)
        platform.SetTrace(&trace.stream, options.traceFrames);
    int status = RunZensora(platform, game);
    if (recorder) {
        recorder->Finish();
        if (!recording.stream.flush()) {
            std::fprintf(stderr, "zensora: %s: the recording could not be written\n",
                         options.recordPath.c_str());
            status = kCannotStart;
        }
    }
    if (!platform.Switched())
        return status;
    // Alt+Enter's choice is kept for the next start.
    settings.SetFullscreen(platform.FullScreen());
    if (const Result<void> saved = settings.Save(); !saved)
        std::fprintf(stderr, "zensora: the choice of window or full screen was not stored: %s\n",
                     saved.GetError().message.c_str());
    return status;
}
