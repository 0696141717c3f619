// What a start of the game spends on its session recordings: looking for the newest
// unfinished one, making and locking its own file, and pruning, in a folder of ten sessions
// of a few minutes each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "shell/session_names.h"
#include "shell/session_recordings.h"
#include "tests/support/audio_fixtures.h"

namespace zensora {
namespace {

namespace fs = std::filesystem;

// About a few minutes of play each.
constexpr std::size_t kEarlierSize = 1u << 20;
constexpr int kEarlier = 9;

void BM_SessionStart(benchmark::State& state) {
    const testing::TempFolder root;
    const fs::path folder = root.path() / "zensora";
    if (!MakeSessionFolder(folder))
        throw std::runtime_error("no folder");
    const auto start = std::chrono::system_clock::now();
    const std::string body(kEarlierSize, '#');
    for (int i = 0; i < kEarlier; ++i) {
        std::ofstream(folder / SessionFileName(start - std::chrono::hours(kEarlier - i), 0))
            << "0 zensora-recording 1\n"
            << body << "\n"
            << (i + 1 < kEarlier ? "9 end\n" : "");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(UnfinishedToReport(folder));
        Result<SessionRecording> session = StartSessionRecording(folder, start);
        if (!session)
            throw std::runtime_error(session.GetError().message);
        state.PauseTiming();
        fs::remove(session.Value().Path());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SessionStart)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zensora
