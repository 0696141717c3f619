#pragma once
// A program's command line: a table of options, each setting something in the program's
// own Options struct, plus --help and --version, which every program answers alike.
// One more option is one more row in the program's table.
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zensora {

template <class Options>
struct OptionRow {
    std::string_view name;  // "--window"
    std::string_view help;  // one line for the usage text
    void (*apply)(Options&) = nullptr;
    // Options of one group exclude each other ("--window", "--fullscreen"); none: empty.
    std::string_view group = {};
    // An option that takes a value ("--record FILE" or "--record=FILE"): the value's name in
    // the usage text, and what it sets instead of `apply`.
    std::string_view valueName = {};
    void (*applyValue)(Options&, const std::string&) = nullptr;
};

// What the program is asked to do.
enum class CommandRequest { Run, ShowHelp, ShowVersion, Wrong, Clash, MissingValue };

template <class Options>
struct CommandLine {
    CommandRequest request = CommandRequest::Run;
    Options options;
    // The argument that was not understood (Wrong), that clashes (Clash) or that lacks its
    // value (MissingValue).
    std::string wrong;
    std::string clashesWith;  // the earlier option of the same group (Clash)
};

struct ProgramText {
    std::string_view name;     // "zensora"
    std::string_view summary;  // one line: what the program is
    // More lines after the options (the keys of a mode an option starts); none: nothing.
    std::string (*notes)() = nullptr;
};

// An option's name and help line, for the usage text.
struct OptionHelp {
    std::string_view name;
    std::string_view help;
    std::string_view valueName = {};  // "FILE" of "--record FILE"; empty for a switch
};

// The exit status after a command line that is not understood.
inline constexpr int kWrongUsageStatus = 2;

// "usage: NAME [OPTION]..." with the summary and one line per option, --help and --version
// last, then the program's notes.
std::string UsageText(const ProgramText& program, std::span<const OptionHelp> options);

// Prints the help, the version or the complaint and the usage; the exit status then, or
// nothing when the program is to run.
std::optional<int> AnswerCommandLine(CommandRequest request, std::string_view wrong,
                                     std::string_view clashesWith, const ProgramText& program,
                                     std::span<const OptionHelp> options, std::FILE* out,
                                     std::FILE* err);

template <class Options>
CommandLine<Options> ParseCommandLine(std::span<const OptionRow<Options>> table,
                                      const std::vector<std::string>& args) {
    CommandLine<Options> line;
    std::vector<const OptionRow<Options>*> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg == "--help" || arg == "-h") {
            line.request = CommandRequest::ShowHelp;
            return line;
        }
        if (arg == "--version") {
            line.request = CommandRequest::ShowVersion;
            return line;
        }
        std::optional<std::string> value;
        if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != arg.npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        }
        const OptionRow<Options>* row = nullptr;
        for (const OptionRow<Options>& candidate : table) {
            if (candidate.name == arg)
                row = &candidate;
        }
        if (row == nullptr || (value && row->applyValue == nullptr)) {
            line.request = CommandRequest::Wrong;
            line.wrong = args[i];
            return line;
        }
        for (const OptionRow<Options>* earlier : given) {
            if (!row->group.empty() && earlier->group == row->group && earlier != row) {
                line.request = CommandRequest::Clash;
                line.wrong = arg;
                line.clashesWith = earlier->name;
                return line;
            }
        }
        given.push_back(row);
        if (row->applyValue == nullptr) {
            row->apply(line.options);
            continue;
        }
        if (!value && i + 1 < args.size())
            value = args[++i];
        if (!value || value->empty()) {
            line.request = CommandRequest::MissingValue;
            line.wrong = arg;
            return line;
        }
        row->applyValue(line.options, *value);
    }
    return line;
}

// The table's names and help lines.
template <class Options>
std::vector<OptionHelp> HelpOf(std::span<const OptionRow<Options>> table) {
    std::vector<OptionHelp> help;
    for (const OptionRow<Options>& row : table) help.push_back({row.name, row.help, row.valueName});
    return help;
}

// Parses and answers in one go: the exit status when the program is not to run.
template <class Options>
std::optional<int> HandleCommandLine(const ProgramText& program,
                                     std::span<const OptionRow<Options>> table, int argc,
                                     char** argv, Options& options) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine<Options> line = ParseCommandLine(table, args);
    options = line.options;
    return AnswerCommandLine(line.request, line.wrong, line.clashesWith, program, HelpOf(table),
                             stdout, stderr);
}

}  // namespace zensora
