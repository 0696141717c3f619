#include "shell/watch_main.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "media/recording/replay.h"
#include "media/sdl/sdl_platform.h"
#include "media/sdl/viewer.h"
#include "shell/app.h"
#include "shell/input_file.h"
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

// The levels the player set with the sound keys while the session was recorded are set
// here too, at the same point of the session, so that it sounds as it did; the watcher's
// own sound keys change them from there on, until the next recorded change.
class RecordedSoundLevels final : public ReplayObserver {
  public:
    explicit RecordedSoundLevels(SdlPlatform& platform) : platform_(platform) {}
    void SoundLevelsChanged(std::int64_t /*time*/, const SoundLevels& levels) override {
        platform_.ApplySoundLevels(levels);
    }

  private:
    SdlPlatform& platform_;
};

// The game on the SDL platform with every read answered from the replay, paced by the
// viewer; the settings are the recorded ones, the window mode as the options say.
int Watch(Replay& replay, Viewer& viewer, const GameSettings& settings, ScaleMode scale,
          std::ostream* trace, bool traceFrames) {
    SdlPlatform platform;
    platform.ChooseFullScreen(settings.fullScreen);
    platform.ChooseScale(scale);
    platform.Watch(viewer);
    RecordedSoundLevels levels(platform);
    replay.SetObserver(&levels);
    platform.SetReadStream(&replay);
    const LineTrace lines(platform, trace, traceFrames);
    try {
        const int status = RunZensora(platform, lines.tracer(), settings);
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
    // As zensora-sim reads it: every refusal before anything starts.
    Result<LoadedRecording> file = LoadRecording(options.replayPath);
    if (!file)
        return Refuse(file.GetError().message);
    // The picture's scale as --scale says, else the default: no settings file is read.
    const Result<ScaleMode> scale = ChosenScaleMode(options.scale, {});
    if (!scale)
        return Refuse(scale.GetError().message);
    // The recorded settings, never this machine's settings file, which watching neither
    // reads nor writes.
    GameSettings settings = file.Value().summary.head.settings;
    settings.fullScreen = options.fullScreen.value_or(settings.fullScreen);
    std::vector<FontFile> missing;
    settings.fontFiles = FontFilesHere(settings.fontFiles, missing);
    for (const FontFile& font : missing) {
        std::fprintf(stderr,
                     "zensora: %s: the recorded font file %s (%s%s) is not here; the local one "
                     "is used\n",
                     options.replayPath.c_str(), font.path.c_str(), font.family.c_str(),
                     font.bold ? " bold" : "");
    }

    // The trace is judged as the game's own is, and is never the recording watched.
    Result<RunOutputs> opened = OpenRunOutputs(
        {{}, options.tracePath, {{"--replay", options.replayPath}}}, ReportWriteFailure);
    if (!opened)
        return Refuse(opened.GetError().message);
    RunOutputs& outputs = opened.Value();
    Replay replay(std::move(file.Value().text), file.Value().summary, options.replayPath);
    Viewer viewer(replay, speed.Value());
    const int status =
        Watch(replay, viewer, settings, scale.Value(),
              outputs.trace ? &outputs.trace->Stream() : nullptr, options.traceFrames);
    return FinishRunOutputs(outputs, status);
}

}  // namespace zensora
