// zensora-sim: runs the game on the headless platform with scripted input and a virtual
// clock, or replays a recording of the real game, writing a JSON-lines trace and screenshots.
// Exit status: 0 the program ended by itself, 2 bad option, script or recording (or a replay
// that left its recording), 3 --max-ms reached.
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "base/result.h"
#include "fileio/regular_file.h"
#include "media/headless/headless_platform.h"
#include "media/input_recording.h"
#include "media/input_script.h"
#include "media/replay.h"
#include "settings/settings_entry.h"
#include "shell/app.h"
#include "shell/stored_settings.h"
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

// The recording at `path`, read whole and checked before anything starts.
zensora::Result<zensora::Recording> ReadRecording(const std::string& path) {
    const zensora::OpenedFile file = zensora::OpenRegularFile(path);
    if (file.state != zensora::Opening::Opened)
        return zensora::Error{path + ": cannot read the recording"};
    if (static_cast<std::size_t>(file.info.st_size) > zensora::kRecordingSizeLimit)
        return zensora::Error{path + ": larger than 64 MiB, too large for a recording"};
    const std::optional<std::string> text =
        zensora::ReadAtMost(file.fd.get(), zensora::kRecordingSizeLimit);
    if (!text)
        return zensora::Error{path + ": cannot read the recording, or larger than 64 MiB"};
    return zensora::ParseRecording(*text, path);
}

int Run(const zensora::SimOptions& options, std::vector<zensora::ScriptEvent> script,
        const zensora::GameSettings& gameSettings, zensora::Replay* replay) {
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
    platform.SetReadStream(replay);
    try {
        const int status = zensora::RunZensora(platform, gameSettings);
        if (replay != nullptr) {
            if (const zensora::Result<void> finished = replay->Finish(); !finished)
                return Fail(finished.GetError().message);
        }
        return status;
    } catch (const zensora::TimeLimitReached&) {
        return kTimeLimit;
    } catch (const zensora::ReplayDiverged& diverged) {
        return Fail(diverged.message);
    }
}

int RunScript(const zensora::SimOptions& options) {
    const std::optional<std::string> text = ReadScript(options.scriptPath);
    if (!text)
        return Fail("cannot read the script " + options.scriptPath);
    zensora::Result<std::vector<zensora::ScriptEvent>> script =
        zensora::ParseScript(*text, options.scriptPath);
    if (!script) {
        std::fprintf(stderr, "%s\n", script.GetError().message.c_str());
        return kBadInput;
    }
    // The player's own settings file, as the game reads it.
    const zensora::GameSettings stored = zensora::GameSettingsOf(zensora::Settings::Read());
    return Run(options, std::move(script).Value(), stored, nullptr);
}

int RunReplay(const zensora::SimOptions& options) {
    zensora::Result<zensora::Recording> recording = ReadRecording(options.replayPath);
    if (!recording)
        return Fail(recording.GetError().message);
    // The recorded settings, never this machine's settings file.
    const zensora::GameSettings settings = recording.Value().settings;
    zensora::Replay replay(std::move(recording).Value(), options.replayPath);
    return Run(options, {}, settings, &replay);
}

}  // namespace

// An exception that escapes (out of memory) ends the simulator as std::terminate does.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const zensora::Result<zensora::SimOptions> parsed = zensora::ParseSimOptions(args);
    if (!parsed) {
        std::fputs(zensora::kSimUsage, stderr);
        return Fail(parsed.GetError().message);
    }
    const zensora::SimOptions& options = parsed.Value();
    if (options.help) {
        std::fputs(zensora::kSimUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("zensora-sim %s\n", zensora::kVersion);
        return 0;
    }
    if (!options.replayPath.empty())
        return RunReplay(options);
    return RunScript(options);
}
