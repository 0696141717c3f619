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
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/monotonic_clock.h"
#include "tests/support/audio_fixtures.h"

namespace zensora {
namespace {

using testing::TempFolder;

constexpr std::int64_t kRunFor = 1234;  // ms the crashing "program" has run

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
        const std::string text = Slurp(path);
        std::smatch match;
        ASSERT_TRUE(std::regex_match(text, match,
                                     std::regex("0 zensora-recording 2\n5 clock 100\n(6 cl\n)?"
                                                "([0-9]+) signal ([A-Z]+)\n")))
            << text;
        EXPECT_EQ(match[1].matched, c.cut) << text;
        EXPECT_EQ(match[3].str(), c.name);
        const std::int64_t time = std::stoll(match[2].str());
        EXPECT_GE(time, kRunFor);
        EXPECT_LT(time, kRunFor + 60'000);
    }
}

// Writes into the recording that it ran, and how the signal came, then ends the process.
void OnSignalBeforeOurs(int /*signal*/, siginfo_t* info, void* /*context*/) {
    const int fd = open(getenv("ZENSORA_TEST_RECORDING"), O_WRONLY | O_APPEND | O_CLOEXEC);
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
        const std::string text = Slurp(path);
        EXPECT_TRUE(std::regex_search(
            text, std::regex(std::string("\n[0-9]+ signal SIGSEGV\nprevious handler: ") +
                             (fault ? "a fault" : "sent") + "\n$")))
            << text;
    }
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
    EXPECT_EQ(Slurp(path), "0 zensora-recording 2\n5 clock 100\n9 end\n");
}

}  // namespace
}  // namespace zensora
