#include "media/sdl/event_pumping.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace zensora {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// One thing the backend does at a time: something that needs the events ('n': a read, a
// surface check, a picture about to be shown) or the end of a present or an idle ('|').
struct Step {
    int atMs;
    char what;
};

struct PumpingCase {
    const char* name;
    std::vector<Step> steps;
    // For each 'n' in order: 'R' when it runs the events, '.' when it answers from them.
    std::string runs;
};

std::string Runs(const std::vector<Step>& steps) {
    EventPumping pumping;
    const PaceClock::time_point start{};
    std::string runs;
    for (const Step& step : steps) {
        const PaceClock::time_point now = start + milliseconds(step.atMs);
        if (step.what == '|') {
            pumping.PassEnded();
            continue;
        }
        const bool due = pumping.Due(now);
        if (due)
            pumping.Ran(now);
        runs += due ? 'R' : '.';
    }
    return runs;
}

TEST(EventPumping, RunsTheEventsOncePerPassAndWhenTheyGrowOld) {
    const std::vector<PumpingCase> cases = {
        {"the first need of all runs them", {{0, 'n'}}, "R"},
        {"menu passes: the surface check runs them, the six reads and the picture do not",
         {{0, 'n'},
          {0, 'n'},
          {0, 'n'},
          {1, 'n'},
          {1, 'n'},
          {1, 'n'},
          {1, 'n'},
          {2, 'n'},
          {17, '|'},
          {17, 'n'},
          {17, 'n'},
          {18, 'n'},
          {18, 'n'},
          {18, 'n'},
          {18, 'n'},
          {18, 'n'},
          {19, 'n'},
          {33, '|'}},
         "R.......R......."},
        {"play: the first read after the present runs them, the next pass's reads do not",
         {{0, '|'},
          {0, 'n'},
          {0, 'n'},
          {0, 'n'},
          {1, 'n'},
          {1, 'n'},
          {2, 'n'},
          {3, 'n'},
          {16, '|'},
          {16, 'n'},
          {16, 'n'}},
         "R......R."},
        {"pause: an idle after the present starts a pass of its own",
         {{0, 'n'}, {1, 'n'}, {1, '|'}, {16, '|'}, {16, 'n'}, {16, 'n'}, {17, 'n'}},
         "R.R.."},
        {"presents with nothing read between them run the events once",
         {{0, '|'}, {0, '|'}, {0, '|'}, {0, 'n'}, {0, 'n'}},
         "R."},
        {"a loop that reads without presenting or idling runs them once a frame",
         {{0, 'n'}, {5, 'n'}, {16, 'n'}, {17, 'n'}, {20, 'n'}, {33, 'n'}, {34, 'n'}},
         "R..R..R"},
        {"a pass that takes longer than a frame runs them again",
         {{0, '|'}, {0, 'n'}, {30, 'n'}, {31, 'n'}},
         "RR."},
    };
    for (const PumpingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Runs(c.steps), c.runs);
    }
}

TEST(EventPumping, AnEventRunLastsAboutOneLimiterFrame) {
    EventPumping pumping;
    const PaceClock::time_point start{};
    pumping.Ran(start);
    EXPECT_FALSE(pumping.Due(start + kEventRunLifetime - microseconds(1)));
    EXPECT_TRUE(pumping.Due(start + kEventRunLifetime));
}

// A run at a time with what it found: 'q' nothing, 'x' input on the X connection, 's' events
// in SDL's queue, 'w' a window that is not an X11 one, 'p' nothing but a pad plugged in.
struct EventRun {
    int atMs;
    char found;
};

struct SdlPumpCase {
    const char* name;
    std::vector<EventRun> runs;
    // For each run: '-' skipped, 'c' the pads' monitors only, 'o' SDL's pump on its own
    // account, 'i' SDL's pump for input.
    std::string pumps;
};

EventSources Found(char found) {
    EventSources sources;
    sources.xInput = found == 'x';
    sources.queued = found == 's';
    sources.padsPlugged = found == 'p';
    if (found == 'w')
        sources.xInput.reset();
    return sources;
}

char Shown(EventPumping::SdlPump pump) {
    switch (pump) {
        case EventPumping::SdlPump::Skip:
            return '-';
        case EventPumping::SdlPump::PadCheck:
            return 'c';
        case EventPumping::SdlPump::OnItsOwn:
            return 'o';
        case EventPumping::SdlPump::ForInput:
            return 'i';
    }
    return '?';
}

TEST(EventPumping, SkipsSdlsPumpOnlyWhenNothingCanHaveArrived) {
    const std::vector<SdlPumpCase> cases = {
        {"quiet passes after the first run skip it",
         {{0, 'q'}, {17, 'q'}, {33, 'q'}, {50, 'q'}},
         "o---"},
        {"input on the connection, and every run for a while after it",
         {{0, 'q'}, {17, 'q'}, {300, 'x'}, {317, 'q'}, {549, 'q'}, {566, 'q'}, {583, 'q'}},
         "o-ioo--"},
        {"events SDL queued itself", {{0, 'q'}, {17, 's'}, {34, 'q'}}, "oio"},
        {"a window that is not an X11 one: every run", {{0, 'w'}, {17, 'w'}, {33, 'w'}}, "iii"},
        {"a pad plugged in: every run", {{0, 'p'}, {17, 'p'}, {33, 'p'}}, "ooo"},
        {"the pads' monitors once a second",
         {{0, 'q'}, {17, 'q'}, {999, 'q'}, {1000, 'q'}, {1017, 'q'}, {2000, 'q'}},
         "o--c-c"},
        {"SDL's own pump every ten seconds",
         {{0, 'q'}, {9000, 'q'}, {9999, 'q'}, {10000, 'q'}, {10017, 'q'}},
         "oc-o-"},
        {"a pump for input counts as a look at the pads' monitors",
         {{0, 'q'}, {400, 'x'}, {1000, 'q'}, {1400, 'q'}, {1650, 'q'}},
         "oi-c-"},
    };
    for (const SdlPumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        EventPumping pumping;
        const PaceClock::time_point start{};
        std::string pumps;
        for (const EventRun& run : c.runs)
            pumps += Shown(pumping.TakeSdlPump(start + milliseconds(run.atMs), Found(run.found)));
        EXPECT_EQ(pumps, c.pumps);
    }
}

}  // namespace
}  // namespace zensora
