// zensora-sim: runs the game on the headless platform with scripted input and a virtual
// clock, writing a JSON-lines trace and screenshots.
// Exit status: 0 the program ended by itself, 2 bad option or script, 3 --max-ms reached.
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "media/headless/headless_platform.h"
#include "media/input_script.h"
#include "shell/app.h"
#include "tools/sim/sim_options.h"
#include "version.h"

namespace {

constexpr int kBadInput = 2;
constexpr int kTimeLimit = 3;

int Fail(const std::string& message) {
    std::fprintf(stderr, "zensora-sim: %s\n", message.c_str());
    return kBadInput;
}

// The whole script file. A folder opens like a file and fails only at the first read, which
// must not pass for an empty script.
std::optional<std::string> ReadScript(const std::string& path) {
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"),
                                                                  &std::fclose);
    if (!file)
        return std::nullopt;
    std::string text;
    std::array<char, 4096> chunk{};
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0)
        text.append(chunk.data(), got);
    if (std::ferror(file.get()))
        return std::nullopt;
    return text;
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
    if (parsed.options.version) {
        std::printf("zensora-sim %s\n", zensora::kVersion);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fputs(zensora::kSimUsage, stderr);
        return Fail(parsed.error);
    }
    const std::optional<std::string> text = ReadScript(parsed.options.scriptPath);
    if (!text)
        return Fail("cannot read the script " + parsed.options.scriptPath);
    zensora::ParsedScript script = zensora::ParseScript(*text, parsed.options.scriptPath);
    if (!script.error.empty()) {
        std::fprintf(stderr, "%s\n", script.error.c_str());
        return kBadInput;
    }
    return Run(parsed.options, std::move(script.events));
}
