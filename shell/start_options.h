#pragma once
// The game's command line: what it sets, and the table of its options.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "cli/command_line.h"
#include "media/input/viewer_keys.h"
#include "media/recording/watch_speed.h"
#include "media/scale_mode.h"

namespace zensora {

// Set by the game's options; --help and --version are answered before the game starts.
struct StartOptions {
    std::optional<bool> fullScreen;  // --window or --fullscreen (not both); none: as stored
    std::string recordPath;          // --record FILE: every read of the run is written there
    bool noRecord = false;           // --no-record: no session recording in the state folder
    std::string tracePath;           // --trace FILE: the trace lines go there
    bool traceFrames = false;
    std::string replayPath;  // --replay FILE: watch that recording instead of playing
    std::string speed;       // --speed N as given; WatchSpeedOf checks it
    std::string scale;       // --scale MODE, as given; empty: as stored
};

// Where the session is recorded.
enum class RecordingPlace {
    None,           // --no-record, or RecordSessions=false in the settings file
    NamedFile,      // --record FILE
    SessionFolder,  // the default: a file of its own in the state folder
};

// --record FILE wins; --no-record and a stored "no" record nothing.
RecordingPlace ChooseRecordingPlace(const StartOptions& options, bool recordSessions);

inline constexpr ProgramText kZensoraProgram{
    "zensora", "Zensora, a full-screen shooter about surviving school (German texts).",
    &ViewerKeysHelp};

std::span<const OptionRow<StartOptions>> StartOptionTable();

// The speed to watch at: --speed's, 1x without it; an error for any other value, or for
// --speed without --replay.
Result<WatchSpeed> WatchSpeedOf(const StartOptions& options);

// The picture's scale mode: the command line's, else the stored one, else the default (a
// stored name that is no mode counts as none). An error naming the modes when the command
// line's names none.
Result<ScaleMode> ChosenScaleMode(std::string_view commandLine, std::string_view stored);

}  // namespace zensora
