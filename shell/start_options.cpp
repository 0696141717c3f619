#include "shell/start_options.h"

#include <vector>

namespace zensora {

std::span<const OptionRow<StartOptions>> StartOptionTable() {
    // One row per option: {"--name", "help line", [](StartOptions& o) { ... }}.
    static const std::vector<OptionRow<StartOptions>> rows{
        {"--window", "play in a window (Alt+Enter switches)",
         [](StartOptions& o) { o.fullScreen = false; }},
        {"--fullscreen", "play in full screen (the default)",
         [](StartOptions& o) { o.fullScreen = true; }},
        {"--record", "record the run's input and time for zensora-sim --replay", nullptr, "FILE",
         [](StartOptions& o, const std::string& path) { o.recordPath = path; }},
        {"--trace", "write a JSON line for each event of the game", nullptr, "FILE",
         [](StartOptions& o, const std::string& path) { o.tracePath = path; }},
        {"--trace-frames", "with --trace: also a line for each frame of play",
         [](StartOptions& o) { o.traceFrames = true; }},
    };
    return rows;
}

}  // namespace zensora
