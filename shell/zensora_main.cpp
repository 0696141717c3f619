// Zensora, the game: the shell on the SDL platform.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/monotonic_clock.h"
#include "cli/command_line.h"
#include "fileio/crash_line.h"
#include "media/codecs/font_choice.h"
#include "media/recording/input_recording.h"
#include "media/recording/recorder.h"
#include "media/sdl/quit_signals.h"
#include "media/sdl/sdl_platform.h"
#include "media/sdl/window_mode.h"
#include "settings/settings_entry.h"
#include "shell/app.h"
#include "shell/run_outputs.h"
#include "shell/session_recordings.h"
#include "shell/sound_level_store.h"
#include "shell/start_options.h"
#include "shell/stored_settings.h"
#include "shell/watch_main.h"

namespace {

// Over the loading bar and the main menu, where a player started from the desktop sees it;
// the file's path goes to standard error.
constexpr const char* kUnfinishedNotice = "Letzte Sitzung\nunvollständig aufgezeichnet";
constexpr std::chrono::seconds kUnfinishedNoticeTime{6};

// A failed write is told when it happens; the game plays on.
void ReportWriteFailure(const zensora::Error& error) {
    std::fprintf(stderr, "zensora: %s; the game goes on without it\n", error.message.c_str());
}

// The session's own recording in the state folder, after naming on stderr an earlier session
// that did not finish (into `unfinished`). None, with one line saying why, when it cannot be
// made: the game is played all the same.
std::optional<zensora::SessionRecording> StartSession(
    std::optional<std::filesystem::path>& unfinished) {
    using namespace zensora;
    const Result<std::filesystem::path> folder = MakeSessionFolder();
    if (!folder) {
        std::fprintf(stderr, "zensora: this session is not recorded: %s\n",
                     folder.GetError().message.c_str());
        return std::nullopt;
    }
    unfinished = UnfinishedToReport(folder.Value());
    if (unfinished)
        std::fprintf(stderr, "zensora: the last session's recording is unfinished: %s\n",
                     unfinished->c_str());
    Result<SessionRecording> started =
        StartSessionRecording(folder.Value(), std::chrono::system_clock::now());
    if (!started) {
        std::fprintf(stderr, "zensora: this session is not recorded: %s\n",
                     started.GetError().message.c_str());
        return std::nullopt;
    }
    return std::move(started).Value();
}

// The session's file as the run's recording, written through as a --record file is.
std::unique_ptr<zensora::OutputLines> SessionLines(const zensora::SessionRecording& session) {
    using namespace zensora;
    return std::make_unique<OutputLines>("the recording " + session.Path().string(),
                                         FdWriter::Borrowing(session.Fd()), ReportWriteFailure);
}

// A session's share of what the kept sessions may take together; a --record file has the
// recorder's own cap.
std::size_t RecordingSizeCap(const std::optional<zensora::SessionRecording>& session) {
    return session ? static_cast<std::size_t>(session->SizeCap()) : zensora::kRecordingSizeLimit;
}

}  // namespace

// An exception that escapes is a fault of the game's own: std::terminate aborts, and the
// abort writes the recording's crash line.
// NOLINTNEXTLINE(bugprone-exception-escape)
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
    // Watching a recording reads no settings and records nothing.
    if (!options.replayPath.empty() || !options.speed.empty())
        return WatchRecording(options);
    Settings settings = Settings::Read();
    const Result<ScaleMode> scale = ChosenScaleMode(options.scale, settings.Scale());
    if (!scale) {
        std::fprintf(stderr, "zensora: %s\n", scale.GetError().message.c_str());
        return kWrongUsageStatus;
    }
    GameSettings game = GameSettingsOf(settings);
    game.fullScreen = StartFullScreen(options.fullScreen, settings.Fullscreen());

    std::optional<std::filesystem::path> unfinished;
    std::optional<SessionRecording> session;  // holds the file and its lock until the end
    Result<RunOutputs> opened =
        OpenRunOutputs({options.recordPath, options.tracePath, {}}, ReportWriteFailure);
    if (!opened) {
        std::fprintf(stderr, "zensora: %s\n", opened.GetError().message.c_str());
        return kWrongUsageStatus;
    }
    RunOutputs& outputs = opened.Value();
    std::optional<Recorder> recorder;
    // The sound keys' levels are saved off the game's thread; outlives the platform.
    SoundLevelStore levelStore;
    SdlPlatform platform;
    platform.ChooseFullScreen(game.fullScreen);
    platform.ChooseScale(scale.Value());
    // The session's file and the texts' font files are found while SDL's video starts; both
    // are done before the game runs.
    platform.StartVideo([&] {
        if (ChooseRecordingPlace(options, settings.RecordSessions()) ==
            RecordingPlace::SessionFolder)
            session = StartSession(unfinished);
        if (session)
            outputs.recording = SessionLines(*session);
        // The texts' font files go into the recording, so that a replay draws the same.
        if (outputs.recording)
            game.fontFiles = ResolveTextFonts();
    });
    platform.StoreSoundLevelsWith([&levelStore](const SoundLevels& levels) {
        levelStore.Store(levels.music, levels.effects);
    });
    if (unfinished)
        platform.ShowNotice(kUnfinishedNotice, kUnfinishedNoticeTime);
    if (outputs.recording) {
        WriteCrashLineInto(outputs.recording->Writer(), programStart);
        recorder.emplace(
            *outputs.recording, game,
            [programStart] { return MonotonicMilliseconds() - programStart; },
            RecordingSizeCap(session));
        platform.SetReadStream(&*recorder);
    }
    const LineTrace trace(platform, outputs.trace ? &outputs.trace->Stream() : nullptr,
                          options.traceFrames);
    int status = RunZensora(platform, trace.tracer(), game);
    if (recorder)
        recorder->Finish();
    ForgetCrashLine();  // after the end line, a crash line would spoil a whole recording
    status = FinishRunOutputs(outputs, status);
    if (!platform.Switched())
        return status;
    // The choice made with Alt+Enter or F11 is kept for the next start.
    settings.SetFullscreen(platform.FullScreen());
    if (const Result<void> saved = settings.Save(); !saved)
        std::fprintf(stderr, "zensora: the choice of window or full screen was not stored: %s\n",
                     saved.GetError().message.c_str());
    return status;
}
