/*
 * Notes what the command line gives and then settles what it means. The rows' actions only put
 * values into StartOptions, texts unchecked; the functions after the table judge them once all
 * options are in, so that a rule between two options does not depend on their order. An empty text
 * stands for an option not given. Bad values come back as errors for the caller to print.
 */
#include "shell/start_options.h"

#include <vector>

namespace zensora {

namespace {
// Window or full screen: one of them at most.
constexpr std::string_view kDisplayGroup = "display";
}  // namespace

// The rows are built on the first call and live until the program ends, so the returned span stays
// valid.
std::span<const OptionRow<StartOptions>> StartOptionTable() {
    // One row per option: {"--name", "help line", [](StartOptions& o) { ... }, "group"}, or for
    // one with a value {"--name", "help line", nullptr, "group", "VALUE", [](StartOptions& o,
    // const std::string& value) { ... }}.
    static const std::vector<OptionRow<StartOptions>> rows{
        {"--window", "play in a window (Alt+Enter switches)",
         [](StartOptions& o) { o.fullScreen = false; }, kDisplayGroup},
        {"--fullscreen", "play in full screen (the default)",
         [](StartOptions& o) { o.fullScreen = true; }, kDisplayGroup},
        {"--record",
         "record the run's input and time for zensora-sim --replay",
         nullptr,
         {},
         "FILE",
         [](StartOptions& o, const std::string& path) { o.recordPath = path; }},
        {"--no-record", "keep no recording of this session in the state folder",
         [](StartOptions& o) { o.noRecord = true; }},
        {"--trace",
         "write a JSON line for each event of the game",
         nullptr,
         {},
         "FILE",
         [](StartOptions& o, const std::string& path) { o.tracePath = path; }},
        {"--trace-frames", "with --trace: also a line for each frame of play",
         [](StartOptions& o) { o.traceFrames = true; }},
        {"--replay",
         "watch a recording in the game's window instead of playing (keys below)",
         nullptr,
         {},
         "FILE",
         [](StartOptions& o, const std::string& path) { o.replayPath = path; }},
        {"--speed",
         "with --replay: start at speed N, one of 0.5, 1, 2, 4, 8",
         nullptr,
         {},
         "N",
         [](StartOptions& o, const std::string& speed) { o.speed = speed; }},
        {"--scale",
         "how the picture fills the screen: sharp (the default), smooth, whole or auto",
         nullptr,
         {},
         "MODE",
         [](StartOptions& o, const std::string& mode) { o.scale = mode; }},
    };
    return rows;
}

Result<WatchSpeed> WatchSpeedOf(const StartOptions& options) {
    if (options.speed.empty())
        return WatchSpeed::Normal;
    // Tested before the value: "--speed 3" alone is told about --replay, not about the 3. main
    // sends a lone --speed to WatchRecording, so that it is refused here instead of being ignored
    // by a game that starts.
    if (options.replayPath.empty())
        return Error{"--speed needs --replay FILE"};
    if (const std::optional<WatchSpeed> speed = ParseWatchSpeed(options.speed))
        return *speed;
    return Error{"--speed takes 0.5, 1, 2, 4 or 8, not '" + options.speed + "'"};
}

RecordingPlace ChooseRecordingPlace(const StartOptions& options, bool recordSessions) {
    // Asked first, so "--record a.rec --no-record" still writes a.rec.
    if (!options.recordPath.empty())
        return RecordingPlace::NamedFile;
    if (options.noRecord || !recordSessions)
        return RecordingPlace::None;
    return RecordingPlace::SessionFolder;
}

Result<ScaleMode> ChosenScaleMode(std::string_view commandLine, std::string_view stored) {
    // Only a typed name can fail; watching passes an empty `stored` and so gets the default.
    if (commandLine.empty())
        return StoredScaleMode(stored);
    if (const std::optional<ScaleMode> mode = ScaleModeNamed(commandLine))
        return *mode;
    return Error{"unknown scale mode \"" + std::string(commandLine) +
                 "\" (use sharp, smooth, whole or auto)"};
}

}  // namespace zensora
