#include "shell/display_option.h"

#include <gtest/gtest.h>

namespace zensora {
namespace {

TEST(DisplayOption, TheLastOfWindowAndFullScreenWinsAndAnythingElseIsAnError) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<bool> fullScreen;
        bool error;
    };
    const Case cases[] = {
        {{}, std::nullopt, false},
        {{"--window"}, false, false},
        {{"--fullscreen"}, true, false},
        {{"--window", "--fullscreen"}, true, false},
        {{"--fullscreen", "--window"}, false, false},
        {{"--windowed"}, std::nullopt, true},
        {{"--window", "-x"}, false, true},
    };
    for (const Case& c : cases) {
        const DisplayOption option = ParseDisplayOption(c.arguments);
        EXPECT_EQ(option.fullScreen, c.fullScreen) << c.arguments.size();
        EXPECT_EQ(!option.error.empty(), c.error) << option.error;
    }
}

}  // namespace
}  // namespace zensora
