// zensora-sim: runs the game on the headless platform with scripted input and a virtual
// clock, or replays a recording of the real game, writing a JSON-lines trace and screenshots.
// Exit status: 0 the program ended by itself, 2 bad option, script or recording (or a replay
// that left its recording, or a trace file refused), 3 --max-ms reached, 4 a recording of a
// session that stopped without finishing was replayed to its last complete read, 5 the trace
// could not be written whole.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "media/headless/headless_platform.h"
#include "media/recording/input_recording.h"
#include "media/recording/input_script.h"
#include "media/recording/replay.h"
#include "media/recording/script_words.h"
#include "settings/settings_entry.h"
#include "shell/app.h"
#include "shell/input_file.h"
#include "shell/run_outputs.h"
#include "shell/stored_settings.h"
#include "tools/sim/sim_options.h"
#include "version.h"

namespace {

constexpr int kBadInput = 2;
constexpr int kTimeLimit = 3;
constexpr int kUnfinished = 4;

int Fail(const std::string& message) {
    std::fprintf(stderr, "zensora-sim: %s\n", message.c_str());
    return kBadInput;
}

// A recording of a session that stopped without finishing, replayed as far as it goes.
int Stopped(const std::string& message) {
    std::fprintf(stderr, "zensora-sim: %s\n", message.c_str());
    return kUnfinished;
}

// Scripts are written by hand or by tools; a larger one is refused unread.
constexpr std::size_t kScriptSizeLimit = zensora::kRecordingSizeLimit;
constexpr std::size_t kScriptLineLimit = 4096;

// The first line longer than the script form allows, named; none when there is none.
std::optional<std::string> LongLine(std::string_view text, const std::string& path) {
    std::optional<std::string> found;
    zensora::ForEachLine(text, [&](int number, std::string_view line) {
        if (line.size() <= kScriptLineLimit)
            return true;
        found = path + ":" + std::to_string(number) + ": a line longer than " +
                std::to_string(kScriptLineLimit) + " bytes";
        return false;
    });
    return found;
}

void ReportWriteFailure(const zensora::Error& error) {
    std::fprintf(stderr, "zensora-sim: %s; the run goes on without it\n", error.message.c_str());
}

// The trace file (standard output unless --trace), judged before anything starts: never
// the file the run reads, never a file of the user's.
zensora::Result<zensora::RunOutputs> OpenTrace(const zensora::SimOptions& options) {
    zensora::RunOutputNames names;
    names.tracePath =
        options.tracePath.empty() ? std::string(zensora::kStandardOutputName) : options.tracePath;
    if (!options.replayPath.empty())
        names.inputs.push_back({"--replay", options.replayPath});
    if (!options.scriptPath.empty())
        names.inputs.push_back({"--script", options.scriptPath});
    return zensora::OpenRunOutputs(names, ReportWriteFailure);
}

int Play(zensora::HeadlessPlatform& platform, const zensora::Tracer& tracer,
         const zensora::GameSettings& gameSettings, zensora::Replay* replay) {
    try {
        const int status = zensora::RunZensora(platform, tracer, gameSettings);
        if (replay != nullptr) {
            if (const zensora::Result<void> finished = replay->Finish(); !finished)
                return Fail(finished.GetError().message);
            if (const std::optional<std::string> unfinished = replay->Unfinished())
                return Stopped(*unfinished);
        }
        return status;
    } catch (const zensora::TimeLimitReached&) {
        return kTimeLimit;
    } catch (const zensora::ReplayDiverged& diverged) {
        return Fail(diverged.message);
    } catch (const zensora::ReplayEnded& ended) {
        return Stopped(ended.message);
    }
}

int Run(const zensora::SimOptions& options, std::vector<zensora::ScriptEvent> script,
        const zensora::GameSettings& gameSettings, zensora::Replay* replay) {
    zensora::Result<zensora::RunOutputs> opened = OpenTrace(options);
    if (!opened)
        return Fail(opened.GetError().message);
    zensora::RunOutputs& outputs = opened.Value();
    zensora::HeadlessSettings settings = options.settings;
    settings.copyOnlyForShots = true;
    zensora::HeadlessPlatform platform(settings, std::move(script));
    platform.SetReadStream(replay);
    const zensora::LineTrace trace(platform, &outputs.trace->Stream(), options.traceFrames);
    const int status = Play(platform, trace.tracer(), gameSettings, replay);
    return zensora::FinishRunOutputs(outputs, status);
}

int RunScript(const zensora::SimOptions& options) {
    const zensora::Result<std::string> text =
        zensora::ReadInputFile(options.scriptPath, kScriptSizeLimit, "script",
                               "cannot read the script " + options.scriptPath);
    if (!text)
        return Fail(text.GetError().message);
    if (const std::optional<std::string> longLine = LongLine(text.Value(), options.scriptPath))
        return Fail(*longLine);
    zensora::Result<std::vector<zensora::ScriptEvent>> script =
        zensora::ParseScript(text.Value(), options.scriptPath);
    if (!script) {
        std::fprintf(stderr, "%s\n", script.GetError().message.c_str());
        return kBadInput;
    }
    // The player's own settings file, as the game reads it.
    const zensora::GameSettings stored = zensora::GameSettingsOf(zensora::Settings::Read());
    return Run(options, std::move(script).Value(), stored, nullptr);
}

int RunReplay(const zensora::SimOptions& options) {
    // The first pass: every refusal before anything starts.
    zensora::Result<zensora::LoadedRecording> loaded = zensora::LoadRecording(options.replayPath);
    if (!loaded)
        return Fail(loaded.GetError().message);
    const zensora::RecordingSummary summary = loaded.Value().summary;
    zensora::Replay replay(std::move(loaded.Value().text), summary, options.replayPath);
    // The recorded settings, never this machine's settings file.
    zensora::GameSettings settings = summary.head.settings;
    std::vector<zensora::FontFile> missing;
    settings.fontFiles = zensora::FontFilesHere(settings.fontFiles, missing);
    for (const zensora::FontFile& font : missing) {
        std::fprintf(stderr,
                     "zensora-sim: %s: the recorded font file %s (%s%s) is not here; the local "
                     "one is used\n",
                     options.replayPath.c_str(), font.path.c_str(), font.family.c_str(),
                     font.bold ? " bold" : "");
    }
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
