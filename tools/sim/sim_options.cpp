/*
 * Turns the simulator's argument list into a SimOptions, or into an Error that names the first
 * problem met. ParseSimOptions walks the arguments from left to right, deals with the flags itself
 * and hands each name and value pair to SetValue, which checks numbers through ParseNumber. Rules
 * that involve more than one option wait until the walk is over, so the order of options does not
 * matter to them.
 */
#include "tools/sim/sim_options.h"

#include <charconv>
#include <optional>

namespace zensora {

namespace {

// The whole text must be one decimal number within low and high, both included. from_chars skips
// no spaces and takes no leading '+'; "12x" stops at the 'x', so ptr falls short of end, and a
// number too big for 64 bits sets ec.
std::optional<std::int64_t> ParseNumber(const std::string& text, std::int64_t low,
                                        std::int64_t high) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || value < low || value > high)
        return std::nullopt;
    return value;
}

// Sets the option `name` from `value`, or says what is wrong with the value.
Result<void> SetValue(SimOptions& options, const std::string& name, const std::string& value) {
    HeadlessSettings& settings = options.settings;
    const auto number = [&](std::int64_t low, std::int64_t high) {
        return ParseNumber(value, low, high);
    };
    const std::string bad = "bad value '" + value + "' for " + name;
    // Refusing empty values here lets ParseSimOptions read an empty scriptPath or replayPath as
    // "not given".
    if (value.empty() && name.starts_with("--"))
        return Error{"empty value for " + name};
    if (name == "--script") {
        options.scriptPath = value;
    } else if (name == "--replay") {
        options.replayPath = value;
    } else if (name == "--trace") {
        options.tracePath = value;
    } else if (name == "--screenshots") {
        settings.screenshotDir = value;
    } else if (name == "--frame-ms") {
        const auto n = number(1, 1000000);
        if (!n)
            return Error{bad + " (1 to 1000000 ms)"};
        // The range check above keeps the number small enough for this cast.
        settings.frameMs = static_cast<int>(*n);
        options.clockSet = true;
    } else if (name == "--seed") {
        const auto n = number(0, 86399);
        if (!n)
            return Error{bad + " (seconds since midnight, 0 to 86399)"};
        settings.seed = static_cast<int>(*n);
        options.clockSet = true;
    } else if (name == "--max-ms") {
        const auto n = number(0, INT64_MAX / 2);
        if (!n)
            return Error{bad};
        settings.maxMs = *n;
    } else {
        return Error{"unknown option '" + name + "'"};
    }
    return Success();
}

}  // namespace

Result<SimOptions> ParseSimOptions(const std::vector<std::string>& args) {
    SimOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        // Returns at once, so later arguments go unread and the script or replay requirement is
        // not applied.
        if (name == "--help" || name == "-h") {
            options.help = true;
            return options;
        }
        if (name == "--version") {
            options.version = true;
            return options;
        }
        if (name == "--trace-frames") {
            options.traceFrames = true;
            continue;
        }
        std::optional<std::string> value;
        // Splits at the first '=' only: "--trace=a=b" gives the name "--trace" and the value
        // "a=b". The value is copied out before resize cuts it off the name.
        if (const size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        } else if (i + 1 < args.size()) {
            // The next argument is used up as the value whatever it looks like, and the loop moves
            // past it.
            value = args[++i];
        }
        if (!value) {
            return Error{name.starts_with("--") ? "missing value for " + name
                                                : "unknown option '" + name + "'"};
        }
        if (const Result<void> set = SetValue(options, name, *value); !set)
            return set.GetError();
    }
    if (options.scriptPath.empty() && options.replayPath.empty())
        return Error{"--script FILE is required"};
    if (!options.scriptPath.empty() && !options.replayPath.empty())
        return Error{"--script and --replay do not go together"};
    // clockSet is needed because the settings alone cannot tell a given value from a default.
    if (!options.replayPath.empty() && options.clockSet)
        return Error{"--frame-ms and --seed do not go with --replay: the recording has its times"};
    return options;
}

}  // namespace zensora
