/*
 * Turns script text of "TIME VERB ARGS" lines into a list of timed input events, and such a list
 * back into text. Reading goes line by line: the time is checked against the previous event's, the
 * verb is looked up in a name table, and the verb then decides how many arguments are wanted and
 * which part of the event they fill. The helpers hand back an error text, empty on success, and
 * the first wrong line ends in one error with file name and line number. Writing uses the same
 * name table, so both directions share one spelling of the verbs.
 */
#include "media/recording/input_script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <system_error>
#include <utility>

#include "media/input/pad_buttons.h"
#include "media/recording/script_words.h"

namespace zensora {

namespace {

// Every verb once, in the order of ScriptVerb.
constexpr auto kVerbNames = std::to_array<std::string_view>({
    "mouse",
    "down",
    "up",
    "tap",
    "stick",
    "shot",
    "lose-display",
    "restore-display",
    "focus-lost",
    "focus-back",
    "quit",
});
// Compares only the number of names, and relies on Quit being the last verb. The order has to be
// kept by hand, because a name's index is cast straight to ScriptVerb and back.
static_assert(static_cast<std::size_t>(ScriptVerb::Quit) + 1 == kVerbNames.size(),
              "kVerbNames must name every verb in the order of ScriptVerb");

std::string_view VerbName(ScriptVerb verb) {
    return kVerbNames[static_cast<std::size_t>(verb)];
}

// A stick axis: a decimal from -1 to 1.
std::optional<double> ParseAxis(std::string_view word) {
    double value = 0.0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // The whole word must be consumed, so "0.5x" fails although its start is a number. The range
    // test is written negated so that "nan", which from_chars accepts, fails it too.
    if (ec != std::errc{} || ptr != end || !(value >= -1.0 && value <= 1.0))
        return std::nullopt;
    return value;
}

std::string AxisText(double value) {
    std::array<char, 32> buffer{};
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // whatever the locale: 0.5 becomes "0.5". The longest such text fits in 32 characters.
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc{} ? std::string(buffer.data(), end) : std::string("0");
}

// A key's name: the keyboard's and mouse's own, or a pad button's; false for others.
bool ParseKey(ScriptEvent& event, std::string_view name) {
    // Key names are tried first, so a name known to both tables means the key. A pad button counts
    // only when it has a binding, which supplies both key and source. On false the event is left
    // unchanged.
    if (const std::optional<GameKey> key = GameKeyFromScriptName(name)) {
        event.key = *key;
        event.source = KeySource{KeyDevice::Script};
        return true;
    }
    const std::optional<PadButton> button = PadButtonFromScriptName(name);
    const std::optional<KeyBinding> binding = button ? BindingOfPadButton(*button) : std::nullopt;
    if (!binding)
        return false;
    event.key = binding->key;
    event.source = binding->source;
    return true;
}

std::string_view KeyName(const ScriptEvent& event) {
    // The pad button is asked for first, because key and source together identify it. The key's
    // name alone would lose the source, and the script would read back as KeyDevice::Script.
    if (const std::optional<PadButton> button = PadButtonOfSource(event.key, event.source))
        return Info(*button).scriptName;
    return Info(event.key).scriptName;
}

std::optional<ScriptVerb> VerbFromName(std::string_view name) {
    const auto* found = std::find(kVerbNames.begin(), kVerbNames.end(), name);
    if (found == kVerbNames.end())
        return std::nullopt;
    return static_cast<ScriptVerb>(found - kVerbNames.begin());
}

// Verbs that fall to the default, such as quit or focus-lost, take no arguments. A new verb that
// takes some needs a case here, in ParseArguments and in WriteScript.
size_t ArgumentCount(ScriptVerb verb) {
    switch (verb) {
        case ScriptVerb::Mouse:
        case ScriptVerb::Stick:
            return 2;
        case ScriptVerb::Down:
        case ScriptVerb::Up:
        case ScriptVerb::Tap:
        case ScriptVerb::Shot:
            return 1;
        default:
            return 0;
    }
}

std::string Quoted(std::string_view word) {
    // Appended piece by piece: GCC 12 warns (-Wrestrict) about "'" + std::string(...).
    std::string quoted;
    quoted.reserve(word.size() + 2);
    quoted += '\'';
    quoted += word;
    quoted += '\'';
    return quoted;
}

// Fills the verb's arguments into event; an error text when they are wrong.
std::string ParseArguments(ScriptEvent& event, std::string_view verbName,
                           const std::vector<std::string_view>& args) {
    const size_t wanted = ArgumentCount(event.verb);
    // This exact count is what keeps args[0] and args[1] below within range.
    if (args.size() != wanted) {
        return Quoted(verbName) + " takes " + std::to_string(wanted) + " argument" +
               (wanted == 1 ? "" : "s") + ", got " + std::to_string(args.size());
    }
    switch (event.verb) {
        case ScriptVerb::Mouse: {
            const auto x = ParseInt<std::int32_t>(args[0]);
            const auto y = ParseInt<std::int32_t>(args[1]);
            if (!x)
                return "bad x " + Quoted(args[0]);
            if (!y)
                return "bad y " + Quoted(args[1]);
            event.point = Point{*x, *y};
            return {};
        }
        case ScriptVerb::Down:
        case ScriptVerb::Up:
        case ScriptVerb::Tap:
            if (!ParseKey(event, args[0]))
                return "unknown key " + Quoted(args[0]);
            return {};
        case ScriptVerb::Stick: {
            const auto x = ParseAxis(args[0]);
            const auto y = ParseAxis(args[1]);
            if (!x)
                return "bad stick x " + Quoted(args[0]) + " (-1 to 1)";
            if (!y)
                return "bad stick y " + Quoted(args[1]) + " (-1 to 1)";
            event.stick = StickDeflection{*x, *y};
            return {};
        }
        case ScriptVerb::Shot:
            // The name must stay a single path component, so a slash and the two directory names
            // are refused.
            if (args[0].find('/') != std::string_view::npos || args[0] == "." || args[0] == "..") {
                return "bad shot name " + Quoted(args[0]);
            }
            event.name = std::string(args[0]);
            return {};
        default:
            return {};
    }
}

// Parses one line that has words; an error text when it is wrong.
std::string ParseLine(const std::vector<std::string_view>& words, std::int64_t previousTime,
                      ScriptEvent& event) {
    // Needs at least one word; ParseScript skips lines without any before calling.
    const auto time = ParseInt<std::int64_t>(words[0]);
    if (!time || *time < 0)
        return "bad time " + Quoted(words[0]);
    // Equal times pass, so several events may share one millisecond and keep their order in the
    // file.
    if (*time < previousTime) {
        return "time " + std::to_string(*time) + " is before the previous event's " +
               std::to_string(previousTime);
    }
    event.time = *time;
    if (words.size() < 2)
        return "missing verb after the time";
    const auto verb = VerbFromName(words[1]);
    if (!verb)
        return "unknown verb " + Quoted(words[1]);
    event.verb = *verb;
    const std::vector<std::string_view> args(words.begin() + 2, words.end());
    return ParseArguments(event, words[1], args);
}

}  // namespace

Result<std::vector<ScriptEvent>> ParseScript(std::string_view text, std::string_view fileName) {
    std::vector<ScriptEvent> events;
    std::string error;
    std::int64_t previousTime = 0;
    ForEachLine(text, [&](int lineNumber, std::string_view line) {
        const auto words = ScriptWords(line);
        if (words.empty())
            return true;
        ScriptEvent event;
        event.line = lineNumber;
        if (std::string wrong = ParseLine(words, previousTime, event); !wrong.empty()) {
            error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + wrong;
            return false;
        }
        // Moves on only after a line is accepted. It starts at 0, and blank or comment-only lines
        // leave it alone.
        previousTime = event.time;
        events.push_back(std::move(event));
        return true;
    });
    // One wrong line discards the events already parsed, so a caller gets a whole script or an
    // error, not a part.
    if (!error.empty())
        return Error{std::move(error)};
    return events;
}

// Writes one line per event in the order given, such as "212 mouse 320 240", and checks nothing.
// The times must already be non-negative and not go back, or ParseScript refuses the result.
std::string WriteScript(const std::vector<ScriptEvent>& events) {
    std::string text;
    for (const ScriptEvent& event : events) {
        text += std::to_string(event.time);
        text += ' ';
        text += VerbName(event.verb);
        switch (event.verb) {
            case ScriptVerb::Mouse:
                text += ' ' + std::to_string(event.point.x) + ' ' + std::to_string(event.point.y);
                break;
            case ScriptVerb::Down:
            case ScriptVerb::Up:
            case ScriptVerb::Tap:
                text += ' ';
                text += KeyName(event);
                break;
            case ScriptVerb::Stick:
                text += ' ' + AxisText(event.stick.x) + ' ' + AxisText(event.stick.y);
                break;
            case ScriptVerb::Shot:
                text += ' ' + event.name;
                break;
            default:
                break;
        }
        text += '\n';
    }
    return text;
}

}  // namespace zensora
