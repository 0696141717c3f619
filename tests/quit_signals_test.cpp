#include "media/sdl/quit_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace zensora {
namespace {

// Each quit signal is caught, once caught also when it was ignored before, except an
// ignored SIGHUP (nohup): the process lives on and knows of it, or never hears of it.
TEST(QuitSignalsDeathTest, CaughtAsAQuitRequest) {
    GTEST_FLAG_SET(death_test_style, "fast");
    constexpr int kArrived = 10;
    constexpr int kNotArrived = 11;
    struct Case {
        int signal;
        bool ignoredBefore;
        bool arrives;
    };
    const std::vector<Case> cases = {
        {SIGINT, false, true}, {SIGTERM, false, true}, {SIGHUP, false, true},
        {SIGINT, true, true},  {SIGTERM, true, true},  {SIGHUP, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.ignoredBefore ? ", ignored" : ""));
        EXPECT_EXIT(
            {
                if (c.ignoredBefore)
                    signal(c.signal, SIG_IGN);
                CatchQuitSignals();
                const bool before = QuitSignalArrived();
                raise(c.signal);
                _exit(!before && QuitSignalArrived() ? kArrived : kNotArrived);
            },
            ::testing::ExitedWithCode(c.arrives ? kArrived : kNotArrived), "");
    }
}

}  // namespace
}  // namespace zensora
