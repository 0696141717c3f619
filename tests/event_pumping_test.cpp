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

}  // namespace
}  // namespace zensora
