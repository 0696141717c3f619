/*
 * Tests the two halves of command line handling: ParseCommandLine turns arguments into a request
 * and a set of options by means of a table, and AnswerCommandLine turns a request into text and an
 * exit status. The parser is driven by small option structs made for the tests, which shows that
 * it depends on the table and not on one program's options. The answers are written to temporary
 * files and read back, so standard output and standard error can be checked apart.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "version.h"

namespace zensora {
namespace {

// A program with two options of its own, as the game will have.
struct TrialOptions {
    bool window = false;
    bool loud = false;
};

// The help text lists the rows in this order. --help and --version are not in the table; the
// parser knows them itself and the help adds them at the end.
const std::vector<OptionRow<TrialOptions>> kTrialTable{
    {"--window", "play in a window", [](TrialOptions& o) { o.window = true; }},
    {"--loud", "turn it up", [](TrialOptions& o) { o.loud = true; }},
};

// wrong is the argument at fault and stays empty for the requests that have none. window and loud
// are checked for every request, so options set before a --version must be kept.
struct ParseCase {
    const char* name;
    std::vector<std::string> args;
    CommandRequest request;
    std::string wrong;
    bool window;
    bool loud;
};

TEST(ParseCommandLine, SetsOptionsFromTheTableAndStopsAtTheFirstUnknownArgument) {
    const std::vector<ParseCase> cases = {
        {"nothing", {}, CommandRequest::Run, "", false, false},
        {"one option", {"--window"}, CommandRequest::Run, "", true, false},
        {"both, any order", {"--loud", "--window"}, CommandRequest::Run, "", true, true},
        {"help", {"--help"}, CommandRequest::ShowHelp, "", false, false},
        {"short help", {"-h"}, CommandRequest::ShowHelp, "", false, false},
        {"version after an option",
         {"--window", "--version"},
         CommandRequest::ShowVersion,
         "",
         true,
         false},
        {"help wins over what follows",
         {"--help", "--bogus"},
         CommandRequest::ShowHelp,
         "",
         false,
         false},
        {"unknown option", {"--bogus", "--help"}, CommandRequest::Wrong, "--bogus", false, false},
        {"a prefix is not the option", {"--win"}, CommandRequest::Wrong, "--win", false, false},
        {"a value glued on", {"--window=1"}, CommandRequest::Wrong, "--window=1", false, false},
        {"a file name", {"game.ini"}, CommandRequest::Wrong, "game.ini", false, false},
        {"single dash", {"-"}, CommandRequest::Wrong, "-", false, false},
        {"empty argument", {""}, CommandRequest::Wrong, "", false, false},
    };
    for (const ParseCase& c : cases) {
        const CommandLine<TrialOptions> line = ParseCommandLine<TrialOptions>(kTrialTable, c.args);
        EXPECT_EQ(line.request, c.request) << c.name;
        // For the empty argument, wrong is "" just as on success; only the request tells the two
        // apart.
        EXPECT_EQ(line.wrong, c.wrong) << c.name;
        EXPECT_EQ(line.options.window, c.window) << c.name;
        EXPECT_EQ(line.options.loud, c.loud) << c.name;
    }
}

// The fourth column of a row names its group. --loud leaves it out and so combines with either
// display option.
TEST(ParseCommandLine, OptionsOfOneGroupExcludeEachOther) {
    struct ModeOptions {
        int mode = 0;
        bool loud = false;
    };
    const std::vector<OptionRow<ModeOptions>> table{
        {"--window", "play in a window", [](ModeOptions& o) { o.mode = 1; }, "display"},
        {"--fullscreen", "play in full screen", [](ModeOptions& o) { o.mode = 2; }, "display"},
        {"--loud", "turn it up", [](ModeOptions& o) { o.loud = true; }},
    };
    struct Case {
        std::vector<std::string> args;
        CommandRequest request;
        std::string wrong;
        std::string clashesWith;
    };
    // A clash is found at the later option, which goes into wrong, while clashesWith names the
    // earlier one. Whichever problem comes first decides: --bogus before --fullscreen gives Wrong,
    // after it Clash. Repeating the same option is no clash.
    const Case cases[] = {
        {{"--window", "--fullscreen"}, CommandRequest::Clash, "--fullscreen", "--window"},
        {{"--fullscreen", "--loud", "--window"}, CommandRequest::Clash, "--window", "--fullscreen"},
        {{"--window", "--fullscreen", "--bogus"},
         CommandRequest::Clash,
         "--fullscreen",
         "--window"},
        {{"--window", "--bogus", "--fullscreen"}, CommandRequest::Wrong, "--bogus", ""},
        {{"--window", "--window"}, CommandRequest::Run, "", ""},
        {{"--loud", "--fullscreen", "--loud"}, CommandRequest::Run, "", ""},
    };
    for (const Case& c : cases) {
        const CommandLine<ModeOptions> line = ParseCommandLine<ModeOptions>(table, c.args);
        // The messages use args.back(), so every case needs at least one argument.
        EXPECT_EQ(line.request, c.request) << c.args.size() << " " << c.args.back();
        EXPECT_EQ(line.wrong, c.wrong) << c.args.back();
        EXPECT_EQ(line.clashesWith, c.clashesWith) << c.args.back();
    }
}

// What AnswerCommandLine writes to each stream, and its result.
struct Answer {
    // Empty when the request is to run, which keeps it apart from status 0, a successful end.
    std::optional<int> status;
    std::string out;
    std::string err;
};

// Takes over the file: rewinding allows reading after the writes, and closing it deletes it, as it
// comes from tmpfile.
std::string ReadBack(std::FILE* file) {
    std::rewind(file);
    std::string text;
    // c is an int so that EOF stays distinct from a byte of value 255.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        text.push_back(static_cast<char>(c));
    std::fclose(file);
    return text;
}

// Gives each stream its own file, so text sent to the wrong one shows up in the other field of the
// answer.
Answer AnswerFor(CommandRequest request, std::string_view wrong,
                 std::string_view clashesWith = "") {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const ProgramText program{"trial", "Trial, a program for this test."};
    const std::optional<int> status = AnswerCommandLine(
        request, wrong, clashesWith, program, HelpOf<TrialOptions>(kTrialTable), out, err);
    return {status, ReadBack(out), ReadBack(err)};
}

TEST(AnswerCommandLine, HelpAndVersionGoToStandardOutputAndEndWell) {
    const Answer help = AnswerFor(CommandRequest::ShowHelp, "");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // The descriptions line up two spaces after the longest name: --version has 9 characters, so
    // each starts 11 characters after the start of the names, and --loud gets 5 spaces.
    EXPECT_EQ(help.out,
              "usage: trial [OPTION]...\n"
              "Trial, a program for this test.\n"
              "\n"
              "options:\n"
              "  --window   play in a window\n"
              "  --loud     turn it up\n"
              "  --help     show this help and exit\n"
              "  --version  show the version and exit\n");

    const Answer version = AnswerFor(CommandRequest::ShowVersion, "");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("trial ") + kVersion + "\n");
    EXPECT_EQ(version.err, "");
}

TEST(AnswerCommandLine, AWrongArgumentIsNamedOnOneLineBeforeTheUsageAndEndsWithStatus2) {
    // The usage is taken from the help answer, so its exact wording is pinned in one test only and
    // this one checks that the same text follows the error line.
    const std::string usage = AnswerFor(CommandRequest::ShowHelp, "").out;
    const Answer option = AnswerFor(CommandRequest::Wrong, "--bogus");
    EXPECT_EQ(option.status, 2);
    EXPECT_EQ(option.out, "");
    EXPECT_EQ(option.err, "trial: unknown option '--bogus'\n" + usage);

    // Without a leading dash the argument is called unexpected and not an unknown option, though
    // the request is Wrong in both cases.
    const Answer argument = AnswerFor(CommandRequest::Wrong, "game.ini");
    EXPECT_EQ(argument.status, 2);
    EXPECT_EQ(argument.err, "trial: unexpected argument 'game.ini'\n" + usage);

    // The option at fault comes first and the one given before it second, in the order of wrong
    // and clashesWith.
    const Answer clash = AnswerFor(CommandRequest::Clash, "--loud", "--window");
    EXPECT_EQ(clash.status, 2);
    EXPECT_EQ(clash.out, "");
    EXPECT_EQ(clash.err, "trial: '--loud' cannot be given with '--window'\n" + usage);
}

// Both streams stay empty and there is no status, in contrast to the 0 of help and version and the
// 2 of a wrong argument.
TEST(AnswerCommandLine, RunningPrintsNothing) {
    const Answer run = AnswerFor(CommandRequest::Run, "");
    EXPECT_EQ(run.status, std::nullopt);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace zensora
