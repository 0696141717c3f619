// zensora-sim: runs the game on the headless platform with scripted input and a virtual
// clock, writing a JSON-lines trace and screenshots.
// Exit status: 0 the program ended by itself, 2 bad option or script, 3 --max-ms reached.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "media/headless/headless_platform.h"
#include "shell/app.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/sim_script.h"

namespace {

constexpr int kBadInput = 2;
constexpr int kTimeLimit = 3;

int Fail(const std::string& message) {
    std::fprintf(stderr, "zensora-sim: %s\n", message.c_str());
    return kBadInput;
}

int Run(const zensora::SimOptions& options, std::vector<zensora::ScriptEvent> script) {
    std::ofstream traceFile;
    if (!options.tracePath.empty()) {
        traceFile.open(options.tracePath);
        if (!traceFile)
            return Fail("cannot write the trace " + options.tracePath);
    }
    std::ostream& trace = options.tracePath.empty() ? std::cout : traceFile;
    zensora::HeadlessSettings settings = options.settings;
    settings.copyOnlyForShots = true;
    zensora::HeadlessPlatform platform(settings, std::move(script), trace);
    try {
        return zensora::RunZensora(platform);
    } catch (const zensora::TimeLimitReached&) {
        return kTimeLimit;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const zensora::ParsedOptions parsed = zensora::ParseSimOptions(args);
    if (parsed.options.help) {
        std::fputs(zensora::kSimUsage, stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fputs(zensora::kSimUsage, stderr);
        return Fail(parsed.error);
    }
    std::ifstream scriptFile(parsed.options.scriptPath, std::ios::binary);
    std::ostringstream text;
    text << scriptFile.rdbuf();
    if (!scriptFile)
        return Fail("cannot read the script " + parsed.options.scriptPath);
    zensora::ParsedScript script = zensora::ParseScript(text.str(), parsed.options.scriptPath);
    if (!script.error.empty()) {
        std::fprintf(stderr, "%s\n", script.error.c_str());
        return kBadInput;
    }
    return Run(parsed.options, std::move(script.events));
}
