#pragma once
// The command line of zensora-sim.
#include <string>
#include <vector>

#include "base/result.h"
#include "media/headless/headless_platform.h"

namespace zensora {

struct SimOptions {
    std::string scriptPath;  // this or replayPath
    std::string replayPath;  // a recording made with zensora --record
    std::string tracePath;   // empty: standard output
    HeadlessSettings settings;
    bool traceFrames = false;  // the game adds a "frame" event per play frame
    bool clockSet = false;     // --frame-ms or --seed given
    bool help = false;
    bool version = false;
};

// The options, or what is wrong with the command line.
Result<SimOptions> ParseSimOptions(const std::vector<std::string>& args);

inline constexpr char kSimUsage[] =
    "usage: zensora-sim --script FILE [--trace FILE] [--screenshots DIR] [--frame-ms N]\n"
    "                   [--seed S] [--max-ms N] [--trace-frames]\n"
    "       zensora-sim --replay FILE [--trace FILE] [--screenshots DIR] [--max-ms N]\n"
    "                   [--trace-frames]\n"
    "       zensora-sim --help | --version\n";

}  // namespace zensora
