// The cost of one play frame with a full field, also while recorded, next to the yardstick of
// two full-picture copies (a frame draws the floor whole; it used to copy the play view to the
// screen too).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/recording/line_output.h"
#include "media/recording/recorder.h"
#include "play/frame.h"
#include "shell/run_outputs.h"
#include "tests/support/fake_platform.h"

namespace zensora {
namespace {

struct PlayScene {
    PlayScene() {
        if (!display.TakeScreen())
            throw std::runtime_error("no screen");
        display.NewPlayBuffer();
        bitmaps.LoadMenuBitmaps();
        bitmaps.LoadGameBitmaps();
        pencilsLeft.SetValue(100);
        const SheetKind kinds[] = {SheetKind::ShortTest, SheetKind::ClassTest, SheetKind::Book,
                                   SheetKind::ShortTest, SheetKind::ClassTest};
        for (size_t s = 1; s <= 10; ++s) {
            start.Sheets[s] =
                Sheet{kinds[s % 5], static_cast<float>(s * 55), static_cast<float>(s * 40), 30};
        }
        // A hundred pencils in a column that no object crosses.
        for (size_t p = 1; p <= 100; ++p)
            start.Pencils[p] = Pencil{620, static_cast<float>(100 + p * 3)};
        frame.PupilPos = Point{320, 400};
        platform.cursor = Point{330, 380};
    }

    testing::FakePlatform platform;
    Display display{platform, Tracer{}};
    Bitmaps bitmaps{display};
    Effects effects{platform, Tracer{}};
    Random random{1};
    YearTallies tallies;
    SafeNr pencilsLeft;
    Field start;
    Field field;
    FrameState frame;
    testing::CountingMusic music;
    FontSpec hudFont = kStatusLineFont;
};

constexpr std::int32_t kPointerLeft = 300;
constexpr std::int64_t kPointerSweep = 41;

// Play frames, each read of the platform passing through `reads` when there is one.
void RunPlayFrames(benchmark::State& state, ReadStream* reads) {
    PlayScene scene;
    scene.platform.SetReadStream(reads);
    FieldContext fieldContext{
        scene.display.PlayBuffer(), scene.bitmaps, scene.effects, scene.random, scene.tallies,
        scene.pencilsLeft,          Tracer{}};
    FrameContext context{scene.display, scene.bitmaps, scene.effects, scene.music, scene.field,
                         fieldContext,  scene.hudFont, ',',           50,          100};
    for (auto _ : state) {
        scene.field = scene.start;
        scene.platform.nowMs += 10;
        // The pointer moves, as in active play.
        scene.platform.cursor.x =
            kPointerLeft + static_cast<std::int32_t>(scene.platform.nowMs / 10 % kPointerSweep);
        benchmark::DoNotOptimize(RunFrame(scene.frame, context));
    }
}

void BM_PlayFrame(benchmark::State& state) {
    RunPlayFrames(state, nullptr);
}
BENCHMARK(BM_PlayFrame);

// The same frames recorded (zensora --record) into a regular file in $TMPDIR, as the real
// game records: every read written down, runs and all, handed over at every picture and
// written through to the kernel there (one write(2) a frame).
void BM_PlayFrameRecorded(benchmark::State& state) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") +
                             "/zensora-bench-" + std::to_string(getpid()) + ".rec";
    {
        Result<RunOutputs> opened = OpenRunOutputs({path, "", {}}, nullptr);
        if (!opened) {
            state.SkipWithError(opened.GetError().message.c_str());
            return;
        }
        Recorder recorder(*opened.Value().recording, GameSettings{});
        RunPlayFrames(state, &recorder);
        recorder.Finish();
        FinishRunOutputs(opened.Value(), 0);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_PlayFrameRecorded);

void BM_TwoPictureCopies(benchmark::State& state) {
    std::vector<std::uint32_t> from(640 * 480, 0x123456);
    std::vector<std::uint32_t> to(640 * 480);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
        std::memcpy(from.data(), to.data(), from.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TwoPictureCopies);

}  // namespace
}  // namespace zensora
