/*
 * Turns a recorded run of the game into text and back. ParseRecording hands each line to a
 * RecordingParser, whose state decides what may follow, and Finish turns that state into the
 * recording or one message. The writing functions build whole lines but check no order: the caller
 * must put the header first, then reads with times that never fall, at most one quit check, and
 * the end line last. Reader and writer share kReadVerbs, so a read's verb is spelled in one place.
 */
#include "media/input_recording.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "base/hex_digit.h"
#include "media/script_words.h"

namespace zensora {

namespace {

constexpr std::string_view kFormName = "zensora-recording";
constexpr std::string_view kSetting = "setting";
constexpr std::string_view kQuitCheck = "quit-check";
constexpr std::string_view kEnd = "end";
// Not a read verb but a word put before one, so it has no entry in kReadVerbs.
constexpr std::string_view kMusic = "music";

// Every read's verb once, in the order of ReadKind.
constexpr auto kReadVerbs = std::to_array<std::string_view>({
    "clock",
    "time-of-day",
    "trace-clock",
    "display",
    "sound-device",
    "music-playing",
    "key",
    "pointer",
});
// This compares only the count. Two names swapped in the table would still compile and give reads
// the wrong kind.
static_assert(static_cast<std::size_t>(ReadKind::Pointer) + 1 == kReadVerbs.size(),
              "kReadVerbs must name every read in the order of ReadKind");

std::optional<ReadKind> ReadKindOf(std::string_view verb) {
    for (std::size_t i = 0; i < kReadVerbs.size(); ++i) {
        if (kReadVerbs[i] == verb)
            return static_cast<ReadKind>(i);
    }
    return std::nullopt;
}

// A folder's bytes as one word: '\' and every byte that is not printable ASCII or would
// end the word or start a comment as \xHH.
std::string EscapeWord(std::string_view text) {
    std::string word;
    for (const char c : text) {
        // As a signed char, a byte from 0x80 up would be negative: it would fail the range test
        // for the wrong reason and print as more than two hex digits.
        const auto byte = static_cast<unsigned char>(c);
        if (byte > ' ' && byte < 0x7f && c != '\\' && c != '#') {
            word += c;
            continue;
        }
        // Room for the backslash, the x, two digits and the terminating zero; a space becomes
        // \x20.
        std::array<char, 5> hex{};
        std::snprintf(hex.data(), hex.size(), "\\x%02X", byte);
        word += hex.data();
    }
    return word;
}

// The reverse of EscapeWord; nullopt when a backslash does not start a whole \xHH. Bytes that
// needed no escape are accepted escaped too.
std::optional<std::string> UnescapeWord(std::string_view word) {
    constexpr std::size_t kEscapeLength = 4;
    std::string text;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '\\') {
            text += word[i];
            continue;
        }
        // Checked before the digits are read, so the indexes below stay inside the word. In a\x2
        // the escape starts at 1, and 1 + 4 is more than the size 4.
        if (i + kEscapeLength > word.size() || word[i + 1] != 'x')
            return std::nullopt;
        const int high = HexDigitValue(word[i + 2]);
        const int low = HexDigitValue(word[i + 3]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // For \x41 this is 4 * 16 + 1 = 65, the letter A.
        text += static_cast<char>(high * 16 + low);
        // Skips three characters; the loop's own step skips the fourth.
        i += kEscapeLength - 1;
    }
    return text;
}

std::string Quoted(std::string_view word) {
    std::string quoted = "'";
    quoted += word;
    quoted += '\'';
    return quoted;
}

// Reads one setting into `settings`; an error text when it is wrong.
std::string ParseSetting(const std::vector<std::string_view>& args, GameSettings& settings) {
    // RecordingHeader writes an empty folder as the name with nothing after it, so a missing value
    // means empty here and is no error.
    if (args.size() == 1 && args[0] == "music-folder") {
        settings.musicFolder.clear();
        return {};
    }
    if (args.size() != 2)
        return "a setting is a name and a value";
    if (args[0] == "music-folder") {
        const std::optional<std::string> folder = UnescapeWord(args[1]);
        if (!folder)
            return "bad escape in " + Quoted(args[1]);
        settings.musicFolder = *folder;
        return {};
    }
    const std::optional<int> number = ParseInt<int>(args[1]);
    if (!number)
        return "bad value " + Quoted(args[1]);
    if (args[0] == "music-volume" && *number >= 0 && *number <= kFullVolume) {
        settings.musicVolume = *number;
    } else if (args[0] == "effects-volume" && *number >= 0 && *number <= kFullVolume) {
        settings.effectsVolume = *number;
    } else if (args[0] == "fullscreen" && (*number == 0 || *number == 1)) {
        settings.fullScreen = *number == 1;
    } else {
        // Reached for an unknown name and also for a known one out of its range, such as
        // fullscreen 2; that is why the message quotes both words.
        return "bad setting " + Quoted(args[0]) + " " + Quoted(args[1]);
    }
    return {};
}

// Reads the arguments of one read; an error text when they are wrong.
std::string ParseReadArguments(const std::vector<std::string_view>& args, RecordedRead& read) {
    // A key read has a name and a state, a pointer read has x and y, and the others have a single
    // number. The count is checked first, so that args can be indexed freely below.
    const std::size_t wanted = read.kind == ReadKind::Key || read.kind == ReadKind::Pointer ? 2 : 1;
    if (args.size() != wanted)
        return Quoted(kReadVerbs[static_cast<std::size_t>(read.kind)]) + " takes " +
               std::to_string(wanted) + (wanted == 1 ? " value" : " values");
    if (read.kind == ReadKind::Pointer) {
        const auto x = ParseInt<std::int32_t>(args[0]);
        const auto y = ParseInt<std::int32_t>(args[1]);
        if (!x || !y)
            return "bad point " + Quoted(args[0]) + " " + Quoted(args[1]);
        read.point = Point{*x, *y};
        return {};
    }
    std::string_view value = args[0];
    if (read.kind == ReadKind::Key) {
        const std::optional<GameKey> key = GameKeyFromScriptName(args[0]);
        if (!key)
            return "unknown key " + Quoted(args[0]);
        read.key = *key;
        // The number comes second in a key read, after the name; in the remaining kinds it is the
        // first argument.
        value = args[1];
    }
    const auto number = ParseInt<std::int64_t>(value);
    if (!number)
        return "bad value " + Quoted(value);
    read.value = *number;
    return {};
}

// Reads a recording line by line, keeping what the next line may be.
class RecordingParser {
  public:
    explicit RecordingParser(std::string_view fileName) : fileName_(fileName) {}

    // False once the text is found wrong; the error then says why.
    bool Line(int number, std::string_view text) {
        // Counted for lines without words too, so that a recording cut off at its end is reported
        // at the last line read.
        lastLine_ = number;
        const std::vector<std::string_view> words = ScriptWords(text);
        if (words.empty())
            return true;
        error_ = ParseWords(words, number);
        return error_.empty();
    }

    // Moves the recording out, so it can be called only on a parser that is given up. The checks
    // go from the most exact to the least: a wrong line, then no line with words at all, then a
    // missing end.
    Result<Recording> Finish() && {
        if (!error_.empty())
            return Error{fileName_ + ":" + std::to_string(errorLine_) + ": " + error_};
        if (!versionSeen_)
            return Error{fileName_ + ": empty, not a recording"};
        if (!ended_) {
            return Error{fileName_ + ":" + std::to_string(lastLine_) +
                         ": the recording stops without its 'end' line (cut off?)"};
        }
        return std::move(recording_);
    }

  private:
    // Checks one line that has words and returns the error text, empty when the line is good. The
    // state it keeps makes the order of calls matter: version line first, then settings, then
    // reads, then end.
    std::string ParseWords(const std::vector<std::string_view>& words, int number) {
        errorLine_ = number;
        if (ended_)
            return "a line after 'end'";
        const auto time = ParseInt<std::int64_t>(words[0]);
        // The time is judged only after this test, so a file of some other kind gets the message
        // that it is no recording, not one about a bad time.
        if (!versionSeen_)
            return ParseVersion(words, time);
        if (!time || *time < 0)
            return "bad time " + Quoted(words[0]);
        // Equal times are fine, since many reads can fall in one millisecond: 16 after 16 passes,
        // 15 after 16 does not.
        if (*time < time_) {
            return "time " + std::to_string(*time) + " is before the previous line's " +
                   std::to_string(time_) + ": lines out of call order";
        }
        time_ = *time;
        if (words.size() < 2)
            return "missing verb after the time";
        const std::vector<std::string_view> args(words.begin() + 2, words.end());
        return ParseVerb(words[1], args, number);
    }

    std::string ParseVersion(const std::vector<std::string_view>& words,
                             std::optional<std::int64_t> time) {
        if (words.size() != 3 || !time || *time != 0 || words[1] != kFormName)
            return "not a recording: it must begin with '0 zensora-recording " +
                   std::to_string(kRecordingVersion) + "'";
        const std::optional<int> version = ParseInt<int>(words[2]);
        // Another version is refused outright, even a lower one; nothing here converts between
        // forms.
        if (!version || *version != kRecordingVersion) {
            return "recording version " + Quoted(words[2]) + " is not known (this program reads " +
                   std::to_string(kRecordingVersion) + ")";
        }
        versionSeen_ = true;
        return {};
    }

    // Takes args by value because the music prefix is removed from the front below.
    std::string ParseVerb(std::string_view verb, std::vector<std::string_view> args, int number) {
        if (verb == kSetting) {
            if (readsSeen_)
                return "a setting after the first read: lines out of call order";
            return ParseSetting(args, recording_.settings);
        }
        // Set before the verb is known, so quit-check and end close the settings as well as a read
        // does.
        readsSeen_ = true;
        if (verb == kEnd) {
            ended_ = true;
            return args.empty() ? std::string() : "'end' takes nothing";
        }
        if (verb == kQuitCheck)
            return ParseQuitCheck(args);
        RecordedRead read;
        read.time = time_;
        read.line = number;
        if (verb == kMusic) {
            if (args.empty())
                return "missing verb after 'music'";
            read.group = ReadGroup::Music;
            verb = args.front();
            // For "16 music music-playing 1" the verb is now music-playing and the arguments are
            // just 1. What follows must be a read: "music end" fails as an unknown verb.
            args.erase(args.begin());
        }
        const std::optional<ReadKind> kind = ReadKindOf(verb);
        if (!kind)
            return "unknown verb " + Quoted(verb);
        read.kind = *kind;
        std::string error = ParseReadArguments(args, read);
        // A read joins the list only when all its arguments were good, so the list never holds a
        // half-filled one.
        if (error.empty())
            recording_.reads.push_back(read);
        return error;
    }

    std::string ParseQuitCheck(const std::vector<std::string_view>& args) {
        const std::optional<std::int64_t> check =
            args.size() == 1 ? ParseInt<std::int64_t>(args[0]) : std::nullopt;
        // Checks are counted from 1, so 0 is refused along with text that is no number.
        if (!check || *check < 1)
            return "'quit-check' takes the number of the check";
        if (recording_.quitCheck)
            return "a second 'quit-check'";
        recording_.quitCheck = *check;
        return {};
    }

    std::string fileName_;
    Recording recording_;
    std::string error_;
    int errorLine_ = 0;
    int lastLine_ = 0;
    std::int64_t time_ = 0;
    bool versionSeen_ = false;
    bool readsSeen_ = false;
    bool ended_ = false;
};

// Written without a temporary string: a recorder appends a line for every read of a frame.
void AppendNumber(std::string& out, std::int64_t value) {
    // The longest value, the lowest 64-bit number, takes 20 characters with its sign, so to_chars
    // cannot run out of room and its error is not looked at.
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), written.ptr);
}

std::string Prefix(std::int64_t time) {
    return std::to_string(time) + " ";
}

}  // namespace

Result<Recording> ParseRecording(std::string_view text, std::string_view fileName) {
    RecordingParser parser(fileName);
    ForEachLine(text, [&](int number, std::string_view line) { return parser.Line(number, line); });
    return std::move(parser).Finish();
}

// Must come first in the text, as the parser takes no setting after a read. The setting names are
// spelled out here and again in ParseSetting; change them together.
std::string RecordingHeader(const GameSettings& settings) {
    std::string text =
        "0 " + std::string(kFormName) + " " + std::to_string(kRecordingVersion) + "\n";
    text += "0 setting music-folder " + EscapeWord(settings.musicFolder) + "\n";
    text += "0 setting music-volume " + std::to_string(settings.musicVolume) + "\n";
    text += "0 setting effects-volume " + std::to_string(settings.effectsVolume) + "\n";
    text += "0 setting fullscreen " + std::string(settings.fullScreen ? "1" : "0") + "\n";
    return text;
}

// Writes the form that ParseVerb reads. The line member is left out: the parser sets it from the
// place in the file.
void AppendRecordedLine(std::string& out, const RecordedRead& read) {
    AppendNumber(out, read.time);
    out += ' ';
    if (read.group == ReadGroup::Music) {
        out += kMusic;
        out += ' ';
    }
    out += kReadVerbs[static_cast<std::size_t>(read.kind)];
    out += ' ';
    switch (read.kind) {
        case ReadKind::Key:
            out += Info(read.key).scriptName;
            out += ' ';
            AppendNumber(out, read.value);
            break;
        case ReadKind::Pointer:
            AppendNumber(out, read.point.x);
            out += ' ';
            AppendNumber(out, read.point.y);
            break;
        // A new read kind with more than one number needs its own case here, and a matching count
        // in ParseReadArguments.
        default:
            AppendNumber(out, read.value);
            break;
    }
    out += '\n';
}

// The check must be at least 1, or ParseQuitCheck refuses the line.
std::string QuitCheckLine(std::int64_t time, std::int64_t check) {
    return Prefix(time) + std::string(kQuitCheck) + " " + std::to_string(check) + "\n";
}

// The time must not be below that of the line before, and no line with words may follow.
std::string EndLine(std::int64_t time) {
    return Prefix(time) + std::string(kEnd) + "\n";
}

}  // namespace zensora
