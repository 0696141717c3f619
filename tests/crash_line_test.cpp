#include "fileio/crash_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/monotonic_clock.h"
#include "tests/support/audio_fixtures.h"

namespace zensora {
namespace {

using testing::ReadFile;
using testing::TempFolder;

constexpr std::int64_t kRunFor = 1234;  // ms the crashing "program" has run

TEST(CrashLine, FormsOneWholeLine) {
    struct Case {
        int signal;
        std::int64_t time;
        bool lineOpen;
        std::string line;
    };
    const std::vector<Case> cases = {
        {SIGSEGV, 0, false, "0 signal SIGSEGV\n"},
        {SIGBUS, 7, false, "7 signal SIGBUS\n"},
        {SIGFPE, 9007199254740991, false, "9007199254740991 signal SIGFPE\n"},
        {SIGILL, 10, true, "\n10 signal SIGILL\n"},
        {SIGABRT, 1234567, true, "\n1234567 signal SIGABRT\n"},
    };
    for (const Case& c : cases) {
        std::array<char, kCrashLineSize> out{};
        const std::size_t length = FormatCrashLine(c.signal, c.time, c.lineOpen, out.data());
        EXPECT_EQ(std::string(out.data(), length), c.line);
    }
}

// How a recording made by Recording() ended: "0 zensora-recording 2\n5 clock 100\n", then
// "6 cl" and a lone newline when a line was cut, then "TIME signal NAME\n".
struct CrashEnd {
    bool cutLine = false;
    std::int64_t time = 0;
    std::string name;
};
std::optional<CrashEnd> CrashEndOf(std::string_view text) {
    constexpr std::string_view kWritten = "0 zensora-recording 2\n5 clock 100\n";
    constexpr std::string_view kCut = "6 cl\n";
    constexpr std::string_view kSignal = " signal ";
    if (!text.starts_with(kWritten) || !text.ends_with('\n'))
        return std::nullopt;
    text.remove_prefix(kWritten.size());
    text.remove_suffix(1);
    CrashEnd end;
    end.cutLine = text.starts_with(kCut);
    if (end.cutLine)
        text.remove_prefix(kCut.size());
    const std::size_t gap = text.find(kSignal);
    if (gap == 0 || gap == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = text.substr(0, gap);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    end.time = std::stoll(std::string(digits));
    end.name = text.substr(gap + kSignal.size());
    if (end.name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos)
        return std::nullopt;
    return end;
}

// The five signals back at their defaults, as without a sanitizer: the handler before ours
// is then the one that ends the process by the signal.
void DefaultFatalSignals() {
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(signal, SIG_DFL);
}

// A recording being written into `path`, cut in the middle of a line when `cut`, with the
// crash line on.
FdWriter& Recording(const std::string& path, bool cut) {
    static std::optional<FdWriter> writer;  // lives on in the child until it dies
    writer.emplace(UniqueFd(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)));
    (void)writer->Write("0 zensora-recording 2\n5 clock 100\n");
    if (cut)
        (void)writer->Write("6 cl");
    WriteCrashLineInto(*writer, MonotonicMilliseconds() - kRunFor);
    return *writer;
}

// Faults of the program's own: an access to a page it may not touch.
void TouchForbiddenPage() {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

// Each way a fatal signal comes: the recording ends with its line (after a line break where
// a line was cut), and the process ends by that signal.
TEST(CrashLineDeathTest, FatalSignalEndsTheRecordingWithItsLine) {
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case {
        std::string what;
        int signal;
        bool cut;
        void (*crash)();
        std::string name;
    };
    const std::vector<Case> cases = {
        {"a fault", SIGSEGV, false, TouchForbiddenPage, "SIGSEGV"},
        {"a fault in a cut line", SIGSEGV, true, TouchForbiddenPage, "SIGSEGV"},
        {"abort", SIGABRT, true, [] { std::abort(); }, "SIGABRT"},
        {"SIGBUS sent", SIGBUS, false, [] { kill(getpid(), SIGBUS); }, "SIGBUS"},
        {"SIGFPE raised", SIGFPE, false, [] { raise(SIGFPE); }, "SIGFPE"},
        {"SIGILL raised", SIGILL, true, [] { raise(SIGILL); }, "SIGILL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder folder;
        const std::string path = folder / "run.rec";
        EXPECT_EXIT(
            {
                DefaultFatalSignals();
                Recording(path, c.cut);
                c.crash();
            },
            ::testing::KilledBySignal(c.signal), "");
        const std::optional<CrashEnd> end = CrashEndOf(ReadFile(path));
        ASSERT_TRUE(end) << ReadFile(path);
        EXPECT_EQ(end->cutLine, c.cut) << ReadFile(path);
        EXPECT_EQ(end->name, c.name);
        const std::int64_t time = end->time;
        EXPECT_GE(time, kRunFor);
        EXPECT_LT(time, kRunFor + 60'000);
    }
}

// Writes into the recording that it ran, and how the signal came, then ends the process.
void OnSignalBeforeOurs(int /*signal*/, siginfo_t* info, void* /*context*/) {
    const char* recording = getenv("ZENSORA_TEST_RECORDING");
    if (recording == nullptr)
        _exit(43);
    const int fd = open(recording, O_WRONLY | O_APPEND | O_CLOEXEC);
    const char* said =
        info->si_code > 0 ? "previous handler: a fault\n" : "previous handler: sent\n";
    [[maybe_unused]] const ssize_t wrote = write(fd, said, strlen(said));
    _exit(42);
}

// The signal goes on to whichever handler was there before ours (a sanitizer's), with the
// same details: a fault reaches it as a fault.
TEST(CrashLineDeathTest, TheHandlerBeforeOursStillRuns) {
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const bool fault : {true, false}) {
        SCOPED_TRACE(fault ? "a fault" : "sent");
        const TempFolder folder;
        const std::string path = folder / "run.rec";
        EXPECT_EXIT(
            {
                setenv("ZENSORA_TEST_RECORDING", path.c_str(), 1);
                struct sigaction before {};
                before.sa_sigaction = OnSignalBeforeOurs;
                before.sa_flags = SA_SIGINFO;
                sigemptyset(&before.sa_mask);
                sigaction(SIGSEGV, &before, nullptr);
                Recording(path, false);
                if (fault)
                    TouchForbiddenPage();
                else
                    raise(SIGSEGV);
            },
            ::testing::ExitedWithCode(42), "");
        const std::string text = ReadFile(path);
        const std::string said =
            std::string("previous handler: ") + (fault ? "a fault" : "sent") + "\n";
        ASSERT_TRUE(text.ends_with(said)) << text;
        const std::optional<CrashEnd> end = CrashEndOf(text.substr(0, text.size() - said.size()));
        ASSERT_TRUE(end) << text;
        EXPECT_EQ(end->name, "SIGSEGV");
    }
}

// After a failed write a line would follow a gap, and pass for how the session ended.
TEST(CrashLineDeathTest, ARecordingWithAGapGetsNoLine) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const TempFolder folder;
    const std::string path = folder / "run.rec";
    EXPECT_EXIT(
        {
            DefaultFatalSignals();
            // Writes fail on a descriptor open for reading; then the same number is made to
            // write into the file, so that a line written regardless would show.
            const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
            static std::optional<FdWriter> writer;
            writer.emplace(UniqueFd(fd));
            if (writer->Write("0 zensora-recording 2\n"))
                _exit(1);
            const int writable = open(path.c_str(), O_WRONLY | O_CLOEXEC);
            dup2(writable, fd);
            WriteCrashLineInto(*writer, MonotonicMilliseconds());
            raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EQ(ReadFile(path), "");
}

TEST(CrashLineDeathTest, AFinishedRecordingGetsNoLine) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const TempFolder folder;
    const std::string path = folder / "run.rec";
    EXPECT_EXIT(
        {
            DefaultFatalSignals();
            FdWriter& writer = Recording(path, false);
            (void)writer.Write("9 end\n");
            ForgetCrashLine();
            raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EQ(ReadFile(path), "0 zensora-recording 2\n5 clock 100\n9 end\n");
}

}  // namespace
}  // namespace zensora
