// Zensora, the game: the shell on the SDL platform.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "media/recorder.h"
#include "media/sdl/sdl_platform.h"
#include "media/sdl/window_mode.h"
#include "settings/settings_entry.h"
#include "shell/app.h"
#include "shell/session_recordings.h"
#include "shell/start_options.h"
#include "shell/stored_settings.h"

namespace {

constexpr int kCannotStart = 1;
// Over the loading bar and the main menu, where a player started from the desktop sees it;
// the file's path goes to standard error.
constexpr const char* kUnfinishedNotice = "Letzte Sitzung abgebrochen\nAufzeichnung gespeichert";
constexpr std::chrono::seconds kUnfinishedNoticeTime{6};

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
        std::fprintf(stderr, "zensora: an earlier session stopped without finishing: %s\n",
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
    GameSettings game = GameSettingsOf(settings);
    game.fullScreen = StartFullScreen(options.fullScreen, settings.Fullscreen());

    std::optional<std::filesystem::path> unfinished;
    std::optional<SessionRecording> session;  // holds the file's lock until the end
    if (ChooseRecordingPlace(options, settings.RecordSessions()) == RecordingPlace::SessionFolder)
        session = StartSession(unfinished);
    const std::string recordPath = session ? session->Path().string() : options.recordPath;

    OutputFile recording;
    OutputFile trace;
    if (!Open(recording, recordPath, "recording") || !Open(trace, options.tracePath, "trace"))
        return kCannotStart;
    StreamLineOutput recordingLines(recording.stream);
    std::optional<Recorder> recorder;
    SdlPlatform platform;
    platform.ChooseFullScreen(game.fullScreen);
    if (unfinished)
        platform.ShowNotice(kUnfinishedNotice, kUnfinishedNoticeTime);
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
                         recordPath.c_str());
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
