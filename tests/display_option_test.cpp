/*
 * Checks how command-line arguments become start options and how a scale mode given there is
 * weighed against a stored one. The parser only takes in the text after --scale; ChosenScaleMode
 * judges it afterwards, so an unknown mode is a failed Result and not a parse error.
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
        // Empty when neither option was accepted, which differs from false, a window asked for.
        std::optional<bool> fullScreen;
        bool error;
    };
    // What was read before the wrong argument stays set: `--fullscreen --window` keeps true and
    // `--window -x` keeps false, though both are errors.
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

TEST(ScaleOption, TheCommandLineWinsAnUnknownModeThereIsAnErrorOneStoredIsTheDefault) {
    struct Case {
        std::vector<std::string> arguments;
        std::string stored;
        std::optional<ScaleMode> chosen;  // none: a usage error
    };
    // Stored `blurry` quietly gives kDefaultScaleMode, but `--scale blurry` fails even with a
    // valid `whole` stored. Case counts, so `SHARP` fails too.
    const Case cases[] = {
        {{}, "", kDefaultScaleMode},
        {{}, "whole", ScaleMode::Whole},
        {{}, "blurry", kDefaultScaleMode},
        {{"--scale", "smooth"}, "whole", ScaleMode::Smooth},
        {{"--scale=auto"}, "", ScaleMode::Auto},
        {{"--scale", "sharp", "--window"}, "auto", ScaleMode::Sharp},
        {{"--scale", "whole"}, "blurry", ScaleMode::Whole},
        {{"--scale", "blurry"}, "whole", std::nullopt},
        {{"--scale", "SHARP"}, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.arguments.size() << " arguments, stored " << c.stored);
        const CommandLine<StartOptions> line = ParseCommandLine(StartOptionTable(), c.arguments);
        // Holds for the unknown modes as well, since parsing accepts them.
        ASSERT_EQ(line.request, CommandRequest::Run) << line.wrong;
        const Result<ScaleMode> chosen = ChosenScaleMode(line.options.scale, c.stored);
        // Must stop here on a mismatch, as the branches below read the mode or the error
        // accordingly.
        ASSERT_EQ(static_cast<bool>(chosen), c.chosen.has_value());
        if (chosen)
            EXPECT_EQ(chosen.Value(), *c.chosen);
        else
            EXPECT_NE(chosen.GetError().message.find("sharp, smooth, whole or auto"),
                      std::string::npos);
    }
    // A --scale without its mode is refused by the parser.
    EXPECT_EQ(ParseCommandLine(StartOptionTable(), {"--scale"}).request,
              CommandRequest::MissingValue);
}

}  // namespace
}  // namespace zensora
