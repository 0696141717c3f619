#include "shell/watch_main.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "cli/command_line.h"
#include "media/replay.h"
#include "media/sdl/sdl_platform.h"
#include "media/sdl/viewer.h"
#include "shell/app.h"
#include "shell/recording_file.h"
#include "shell/run_outputs.h"

namespace zensora {

namespace {

// As zensora-sim: a recording of a session that stopped without finishing, watched to its
// last complete read.
constexpr int kUnfinished = 4;

int Say(const std::string& message, int status) {
    std::fprintf(stderr, "zensora: %s\n", message.c_str());
    return status;
}

int Refuse(const std::string& message) {
    return Say(message, kWrongUsageStatus);
}

// A failed write of the trace is told when it happens; the watching goes on.
void ReportWriteFailure(const Error& error) {
    std::fprintf(stderr, "zensora: %s; the watching goes on without it\n", error.message.c_str());
}

// The game on the SDL platform with every read answered from the replay, paced by the
// viewer; the settings are the recorded ones, the window mode as the options say.
int Watch(Replay& replay, Viewer& viewer, const GameSettings& settings, std::ostream* trace,
          bool traceFrames) {
    SdlPlatform platform;
    platform.ChooseFullScreen(settings.fullScreen);
    platform.Watch(viewer);
    platform.SetReadStream(&replay);
    if (trace != nullptr)
        platform.SetTrace(trace, traceFrames);
    try {
        const int status = RunZensora(platform, settings);
        if (const Result<void> finished = replay.Finish(); !finished)
            return Refuse(finished.GetError().message);
        if (const std::optional<std::string> unfinished = replay.Unfinished())
            return Say(*unfinished, kUnfinished);
        return status;
    } catch (const WatchingStopped&) {
        return 0;
    } catch (const ReplayDiverged& diverged) {
        return Refuse(diverged.message);
    } catch (const ReplayEnded& ended) {
        return Say(ended.message, kUnfinished);
    }
}

}  // namespace

int WatchRecording(const StartOptions& options) {
    const Result<WatchSpeed> speed = WatchSpeedOf(options);
    if (!speed)
        return Refuse(speed.GetError().message);
    if (!options.recordPath.empty())
        return Refuse("--record cannot be given with --replay: watching records nothing");
    Result<RecordingFile> file = ReadRecordingFile(options.replayPath);
    if (!file)
        return Refuse(file.GetError().message);
    // The recorded settings, never this machine's settings file, which watching neither
    // reads nor writes.
    GameSettings settings = file.Value().summary.head.settings;
    settings.fullScreen = options.fullScreen.value_or(settings.fullScreen);
    FontsHere fonts = RecordedFontsHere(settings.fontFiles, options.replayPath);
    for (const std::string& note : fonts.notes) std::fprintf(stderr, "zensora: %s\n", note.c_str());
    settings.fontFiles = std::move(fonts.here);

    // The trace is judged as the game's own is, and is never the recording watched.
    Result<RunOutputs> opened = OpenRunOutputs(
        {{}, options.tracePath, {{"--replay", options.replayPath}}}, ReportWriteFailure);
    if (!opened)
        return Refuse(opened.GetError().message);
    RunOutputs& outputs = opened.Value();
    Replay replay(std::move(file.Value().text), file.Value().summary, options.replayPath);
    Viewer viewer(replay, speed.Value());
    const int status =
        Watch(replay, viewer, settings, outputs.trace ? &outputs.trace->Stream() : nullptr,
              options.traceFrames);
    return FinishRunOutputs(outputs, status);
}

}  // namespace zensora
