/*
 * Builds the usage text and turns the outcome of parsing into output and an exit status.
 * AnswerCommandLine takes the request that ParseCommandLine settled on: help and version go to
 * `out` with status 0, complaints go to `err` with the usage after them and kWrongUsageStatus. An
 * empty optional tells the caller to go on and run. Help and complaints alike get their option
 * list from UsageText, which measures all rows before it writes one.
 */
#include "cli/command_line.h"

#include <algorithm>

#include "version.h"

namespace zensora {

namespace {

constexpr OptionHelp kCommonOptions[] = {
    {"--help", "show this help and exit"},
    {"--version", "show the version and exit"},
};
constexpr std::size_t kHelpIndent = 2;
constexpr std::size_t kHelpGap = 2;

// "--record FILE", or the name alone.
std::string Spelled(const OptionHelp& option) {
    std::string spelled(option.name);
    if (!option.valueName.empty()) {
        spelled += ' ';
        spelled += option.valueName;
    }
    return spelled;
}

// `width` must be at least the length of the longest spelled option here, since the padding is an
// unsigned subtraction that would wrap round. With a width of 13 from "--record FILE", "--version"
// (9) gets 4 + 2 = 6 spaces, so the help texts line up.
void AddOptionLines(std::string& text, std::span<const OptionHelp> options, std::size_t width) {
    for (const OptionHelp& option : options) {
        const std::string spelled = Spelled(option);
        text.append(kHelpIndent, ' ');
        text.append(spelled);
        text.append(width - spelled.size() + kHelpGap, ' ');
        text.append(option.help);
        text.push_back('\n');
    }
}

}  // namespace

std::string UsageText(const ProgramText& program, std::span<const OptionHelp> options) {
    std::size_t width = 0;
    for (const OptionHelp& option : options) width = std::max(width, Spelled(option).size());
    // The common options count too, as they share the column.
    for (const OptionHelp& option : kCommonOptions) width = std::max(width, Spelled(option).size());
    std::string text = "usage: " + std::string(program.name) + " [OPTION]...\n";
    text.append(program.summary);
    text.append("\n\noptions:\n");
    AddOptionLines(text, options, width);
    AddOptionLines(text, kCommonOptions, width);
    if (program.notes != nullptr)
        text.append(program.notes());
    return text;
}

std::optional<int> AnswerCommandLine(CommandRequest request, std::string_view wrong,
                                     std::string_view clashesWith, const ProgramText& program,
                                     std::span<const OptionHelp> options, std::FILE* out,
                                     std::FILE* err) {
    const std::string name(program.name);
    switch (request) {
        case CommandRequest::Run:
            return std::nullopt;
        case CommandRequest::ShowHelp:
            std::fputs(UsageText(program, options).c_str(), out);
            return 0;
        case CommandRequest::ShowVersion:
            std::fprintf(out, "%s %s\n", name.c_str(), kVersion);
            return 0;
        case CommandRequest::Clash:
            // The views need not end in a null byte, so each is printed by its length, which %.*s
            // takes as an int.
            std::fprintf(err, "%s: '%.*s' cannot be given with '%.*s'\n", name.c_str(),
                         static_cast<int>(wrong.size()), wrong.data(),
                         static_cast<int>(clashesWith.size()), clashesWith.data());
            std::fputs(UsageText(program, options).c_str(), err);
            return kWrongUsageStatus;
        case CommandRequest::Wrong:
            break;
        case CommandRequest::MissingValue:
            std::fprintf(err, "%s: missing value for %.*s\n", name.c_str(),
                         static_cast<int>(wrong.size()), wrong.data());
            std::fputs(UsageText(program, options).c_str(), err);
            return kWrongUsageStatus;
    }
    // Only Wrong gets here, the other requests having returned above: "-x" is called an unknown
    // option, "file" an unexpected argument.
    const std::string what = wrong.starts_with('-') ? "unknown option" : "unexpected argument";
    std::fprintf(err, "%s: %s '%.*s'\n", name.c_str(), what.c_str(), static_cast<int>(wrong.size()),
                 wrong.data());
    std::fputs(UsageText(program, options).c_str(), err);
    return kWrongUsageStatus;
}

}  // namespace zensora
