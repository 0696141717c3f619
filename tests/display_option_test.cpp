/*
 * Runs argument lists through ParseCommandLine with the start option table and checks the
 * full-screen choice and whether the line is refused.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/start_options.h"

namespace zensora {
namespace {

TEST(DisplayOption, WindowOrFullScreenButNotBothAndAnythingElseIsAnError) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<bool> fullScreen;
        bool error;
    };
    // The first choice stands when a second contradicts it: --window --fullscreen keeps false and
    // is an error. With no valid choice the optional stays empty.
    const Case cases[] = {
        {{}, std::nullopt, false},
        {{"--window"}, false, false},
        {{"--fullscreen"}, true, false},
        {{"--window", "--fullscreen"}, false, true},
        {{"--fullscreen", "--window"}, true, true},
        {{"--windowed"}, std::nullopt, true},
        {{"--window", "-x"}, false, true},
    };
    for (const Case& c : cases) {
        const CommandLine<StartOptions> line = ParseCommandLine(StartOptionTable(), c.arguments);
        EXPECT_EQ(line.options.fullScreen, c.fullScreen) << c.arguments.size();
        EXPECT_EQ(line.request != CommandRequest::Run, c.error) << line.wrong;
    }
}

}  // namespace
}  // namespace zensora
