/*
 * Reads and writes the line form of a recording. RecordingCursor walks the text step by step: Next
 * takes a line, ParseLine checks its time, ParseVerb picks the parser, and a read ends in Produce,
 * which also keeps it in a window of recent reads. Lines that stand for a run are expanded from
 * that window, one read per call of Next, before another line is taken. CheckRecording drives a
 * cursor to the end and sums up what it found. The functions at the end write the lines that the
 * cursor reads.
 */
#include "media/recording/input_recording.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <utility>

#include "base/enum_table.h"
#include "base/hex_digit.h"
#include "media/recording/script_words.h"

namespace zensora {

static_assert(InEnumOrder(kReadKinds, &ReadKindRow::kind),
              "kReadKinds must list the reads in the order of ReadKind");

namespace {

constexpr std::string_view kFormName = "zensora-recording";
constexpr std::string_view kSetting = "setting";
constexpr std::string_view kFont = "font";
constexpr std::string_view kQuitCheck = "quit-check";
constexpr std::string_view kSoundLevels = "sound-levels";
constexpr std::string_view kAgain = "again";
constexpr std::string_view kMore = "more";
constexpr std::string_view kEnd = "end";
constexpr std::string_view kSignal = "signal";
constexpr std::string_view kStopped = "stopped";
constexpr std::string_view kSizeLimit = "size-limit";
constexpr std::string_view kMusic = "music";
constexpr std::string_view kSamePoint = ".";
constexpr int kFirstVersion = 1;
// From this version on: runs, sound levels, the unfinished ends.
constexpr int kRunsVersion = 2;

constexpr auto kCrashSignals =
    std::to_array<std::string_view>({"SIGSEGV", "SIGBUS", "SIGFPE", "SIGILL", "SIGABRT"});

std::optional<ReadKind> ReadKindOf(std::string_view verb) {
    return FindInTable(kReadKinds, &ReadKindRow::kind,
                       [verb](const ReadKindRow& row) { return row.word == verb; });
}

// A number in its one plain form: digits only, no sign, no leading zero.
std::optional<std::int64_t> ParsePlain(std::string_view word) {
    // "0" passes and "007" does not, so a number has one spelling. With the sign refused here,
    // callers test only the upper bound.
    if (word.empty() || (word.size() > 1 && word[0] == '0'))
        return std::nullopt;
    for (const char c : word) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return ParseInt<std::int64_t>(word);
}

// A folder's bytes as one word: '\' and every byte that is not printable ASCII or would
// end the word or start a comment as \xHH.
std::string EscapeWord(std::string_view text) {
    std::string word;
    for (const char c : text) {
        // As an unsigned byte, 0xC3 stays 195; a negative value would print as more than two hex
        // digits. The text "a b#" becomes "a\x20b\x23".
        const auto byte = static_cast<unsigned char>(c);
        if (byte > ' ' && byte < 0x7f && c != '\\' && c != '#') {
            word += c;
            continue;
        }
        // Four characters of the escape and the terminating null.
        std::array<char, 5> hex{};
        std::snprintf(hex.data(), hex.size(), "\\x%02X", byte);
        word += hex.data();
    }
    return word;
}

std::optional<std::string> UnescapeWord(std::string_view word) {
    constexpr std::size_t kEscapeLength = 4;
    std::string text;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '\\') {
            text += word[i];
            continue;
        }
        // The length is tested before the characters are looked at: in "a\x20" the escape starts
        // at 1 and 1 + 4 is the word's length, while "a\x2" is one character short and refused.
        if (i + kEscapeLength > word.size() || word[i + 1] != 'x')
            return std::nullopt;
        const int high = HexDigitValue(word[i + 2]);
        const int low = HexDigitValue(word[i + 3]);
        if (high < 0 || low < 0)
            return std::nullopt;
        text += static_cast<char>(high * 16 + low);
        // Three here and one from the loop step past the whole escape.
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

bool IsVolume(std::int64_t value) {
    return value >= 0 && value <= kFullVolume;
}

// Reads one setting into `settings`; an error text when it is wrong.
std::string ParseSetting(const std::vector<std::string_view>& args, GameSettings& settings) {
    // An empty folder is written as no word at all, so the name alone has to be read back as an
    // empty folder.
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
    const std::optional<std::int64_t> number = ParsePlain(args[1]);
    if (!number)
        return "bad value " + Quoted(args[1]);
    // The range is part of the condition, so a known name with a wrong value, such as `fullscreen
    // 2`, ends in the same error as an unknown name.
    if (args[0] == "music-volume" && IsVolume(*number)) {
        settings.musicVolume = static_cast<int>(*number);
    } else if (args[0] == "effects-volume" && IsVolume(*number)) {
        settings.effectsVolume = static_cast<int>(*number);
    } else if (args[0] == "fullscreen" && (*number == 0 || *number == 1)) {
        settings.fullScreen = *number == 1;
    } else {
        return "bad setting " + Quoted(args[0]) + " " + Quoted(args[1]);
    }
    return {};
}

// `font FAMILY BOLD PATH`, the family and path as escaped words.
std::string ParseFont(const std::vector<std::string_view>& args, std::vector<FontFile>& fonts) {
    if (args.size() != 3 || (args[1] != "0" && args[1] != "1"))
        return "'font' takes the family, 0 or 1 for bold, and the file";
    const std::optional<std::string> family = UnescapeWord(args[0]);
    const std::optional<std::string> path = UnescapeWord(args[2]);
    // When both words are bad, the family is the one named.
    if (!family || !path)
        return "bad escape in " + Quoted(family ? args[2] : args[0]);
    fonts.push_back(FontFile{*family, args[1] == "1", *path});
    return {};
}

std::optional<SoundLevels> ParseSoundLevels(const std::vector<std::string_view>& args) {
    if (args.size() != 3)
        return std::nullopt;
    const auto music = ParsePlain(args[0]);
    const auto effects = ParsePlain(args[1]);
    const auto muted = ParsePlain(args[2]);
    if (!music || !effects || !muted || !IsVolume(*music) || !IsVolume(*effects) || *muted > 1)
        return std::nullopt;
    return SoundLevels{static_cast<int>(*music), static_cast<int>(*effects), *muted == 1};
}

// A pointer's "X,Y" inside the picture.
std::optional<Point> ParsePointValue(std::string_view word) {
    // Splits at the first comma; a second one ends up in the y part, where ParsePlain refuses it
    // as no digit.
    const std::size_t comma = word.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const auto x = ParsePlain(word.substr(0, comma));
    const auto y = ParsePlain(word.substr(comma + 1));
    if (!x || !y || *x >= kScreenWidth || *y >= kScreenHeight)
        return std::nullopt;
    return Point{static_cast<std::int32_t>(*x), static_cast<std::int32_t>(*y)};
}

// The window is a ring: read n stays in its slot until read n + kMaxRunPeriod overwrites it, so a
// run can reach back no further than kMaxRunPeriod reads.
std::size_t WindowSlot(std::int64_t index) {
    return static_cast<std::size_t>(index % kMaxRunPeriod);
}

}  // namespace

bool IsCrashSignalName(std::string_view name) {
    for (const std::string_view known : kCrashSignals) {
        if (known == name)
            return true;
    }
    return false;
}

// The cursor keeps a view of the text, not a copy, so the text must stay alive as long as Next is
// called.
RecordingCursor::RecordingCursor(std::string_view text, std::string_view fileName)
    : rest_(text), fileName_(fileName) {
    // A last line cut in the middle is no line; a text without a line break is one line.
    const std::size_t lastBreak = rest_.rfind('\n');
    if (lastBreak != std::string_view::npos)
        rest_ = rest_.substr(0, lastBreak + 1);
}

// Returns Step::Failed so that a parser can report and leave in one statement. The failure sticks:
// later calls of Next fail too, unless DropCutLine takes it back.
RecordingCursor::Step RecordingCursor::Fail(const std::string& why) {
    failed_ = true;
    error_ = fileName_ + ":" + std::to_string(line_) + ": " + why;
    return Step::Failed;
}

RecordingCursor::Step RecordingCursor::Next() {
    if (failed_)
        return Step::Failed;
    if (ended_)
        return Step::End;
    // An open run goes before the next line: of the six reads of `again 2 x6`, StartRun hands out
    // the first and this branch the other five. If one fails in a line the crash cut, the rest of
    // the run is dropped and the loop below goes on with the next line.
    if (runLeft_ > 0) {
        const Step step = NextRunRead();
        if (step != Step::Failed || !DropCutLine())
            return step;
    }
    while (!rest_.empty()) {
        // Without a line break find gives npos; the two calls of min then take the whole rest as
        // the line and leave an empty rest.
        const std::size_t lineEnd = std::min(rest_.find('\n'), rest_.size());
        const std::string_view text = rest_.substr(0, lineEnd);
        rest_.remove_prefix(std::min(lineEnd + 1, rest_.size()));
        ++line_;
        if (text.size() > kRecordingLineLimit)
            return Fail("a line longer than " + std::to_string(kRecordingLineLimit) + " bytes");
        const std::vector<std::string_view> words = ScriptWords(text);
        if (words.empty())
            continue;
        const Step step = ParseLine(words);
        if (step == Step::Failed && DropCutLine())
            continue;
        // The head, a setting, a font and a quit-check also answer Step::End, but leave ended_
        // false, so the loop moves on to the next line. Only an ending line makes Step::End reach
        // the caller from here.
        if (step != Step::End || ended_)
            return step;
    }
    // The text ran out without an ending line. With no head seen it is no recording; after a head
    // it ends as Unfinished, which the caller gets as Step::End and not as a failure.
    if (!versionSeen_) {
        failed_ = true;
        error_ = fileName_ + ": empty, not a recording";
        return Step::Failed;
    }
    ended_ = true;
    end_ = RecordingEnd::Unfinished;
    return Step::End;
}

// The line that just failed, when it is the one the crash cut: dropped, with what is left
// of its run.
bool RecordingCursor::DropCutLine() {
    if (!CutBeforeSignal())
        return false;
    failed_ = false;
    error_.clear();
    // Without this, Next would go on with the dropped run. Reads of it that were already handed
    // out stay handed out.
    runLeft_ = 0;
    return true;
}

// The crash handler ends a line it cut with a lone line break before its own line: the
// line before a last `signal` line may be a cut one.
bool RecordingCursor::CutBeforeSignal() const {
    if (!versionSeen_ || head_.version < kRunsVersion)
        return false;
    const std::string_view next = rest_.substr(0, rest_.find('\n'));
    // The next line has to be the last: its length plus one break must be all that is left. An
    // empty rest fails this as well, with 0 against 1.
    if (rest_.size() != next.size() + 1)
        return false;
    const std::vector<std::string_view> words = ScriptWords(next);
    // Only the shape counts here: time, verb and one name. The name itself is checked by ParseEnd
    // once the line is taken.
    return words.size() == 3 && words[1] == kSignal;
}

// Step::End here means "nothing to hand out for this line".
RecordingCursor::Step RecordingCursor::ParseLine(const std::vector<std::string_view>& words) {
    if (!versionSeen_)
        return ParseHeadLine(words);
    // The first word exists, because Next skips lines without words.
    const auto time = ParsePlain(words[0]);
    if (!time || *time >= kClockLimit)
        return Fail("bad time " + Quoted(words[0]));
    // Equal times pass, as several reads may share one; only a step back is refused.
    if (*time < time_) {
        return Fail("time " + std::to_string(*time) + " is before the previous line's " +
                    std::to_string(time_) + ": lines out of call order");
    }
    time_ = *time;
    if (words.size() < 2)
        return Fail("missing verb after the time");
    return ParseVerb(words[1], std::vector<std::string_view>(words.begin() + 2, words.end()));
}

// Accepts the first line with words, and only as the form's name with a version from kFirstVersion
// to kRecordingVersion. Its time becomes the lower bound for the line after it, and its version
// decides which verbs the rest may use.
RecordingCursor::Step RecordingCursor::ParseHeadLine(const std::vector<std::string_view>& words) {
    const std::string expected = "not a recording: it must begin with '0 zensora-recording " +
                                 std::to_string(kRecordingVersion) + "'";
    if (words.size() != 3 || words[1] != kFormName)
        return Fail(expected);
    const auto time = ParsePlain(words[0]);
    if (!time || *time >= kClockLimit)
        return Fail(expected);
    const std::optional<std::int64_t> version = ParsePlain(words[2]);
    if (!version || *version < kFirstVersion || *version > kRecordingVersion) {
        return Fail("recording version " + Quoted(words[2]) + " is not known (this program reads " +
                    std::to_string(kFirstVersion) + " to " + std::to_string(kRecordingVersion) +
                    ")");
    }
    time_ = *time;
    head_.version = static_cast<int>(*version);
    versionSeen_ = true;
    return Step::End;
}

RecordingCursor::Step RecordingCursor::ParseVerb(std::string_view verb,
                                                 std::vector<std::string_view> args) {
    // A verb closes the run before it, and only StartRun opens one again, so `more` has to follow
    // a run line directly. Blank and comment lines in between do not matter, since they never get
    // here. The old period is kept for ParseMore.
    const int runBefore = std::exchange(lastRunPeriod_, 0);
    if (verb == kSetting) {
        if (readsSeen_)
            return Fail("a setting after the first read: lines out of call order");
        const std::string error = ParseSetting(args, head_.settings);
        return error.empty() ? Step::End : Fail(error);
    }
    // In a version 1 recording the newer verbs skip their branches and end in the lookup of reads.
    const bool versionTwo = head_.version >= kRunsVersion;
    if (versionTwo && verb == kFont) {
        if (readsSeen_)
            return Fail("a font after the first read: lines out of call order");
        const std::string error = ParseFont(args, head_.settings.fontFiles);
        return error.empty() ? Step::End : Fail(error);
    }
    // Set by whatever gets this far, so even a quit-check closes the part where settings and fonts
    // may stand.
    readsSeen_ = true;
    if (verb == kEnd || (versionTwo && (verb == kSignal || verb == kStopped)))
        return ParseEnd(verb, args);
    if (verb == kQuitCheck) {
        const std::optional<std::int64_t> check =
            args.size() == 1 ? ParsePlain(args[0]) : std::nullopt;
        // Platform counts a check before it asks the stream, so the first one has the number 1.
        if (!check || *check < 1)
            return Fail("'quit-check' takes the number of the check");
        if (quitCheck_)
            return Fail("a second 'quit-check'");
        quitCheck_ = *check;
        return Step::End;
    }
    if (versionTwo && verb == kSoundLevels) {
        const std::optional<SoundLevels> levels = ParseSoundLevels(args);
        if (!levels)
            return Fail(
                "'sound-levels' takes the music's and the effects' volume (0 to 100) "
                "and 0 or 1 for muted");
        // Levels are a step of their own but no read: they do not enter the window, so the
        // distance in `again` counts reads alone. They do end a run, so a `more` cannot follow
        // them.
        levels_ = *levels;
        return Step::SoundLevels;
    }
    if (versionTwo && verb == kAgain)
        return ParseRun(args);
    if (versionTwo && verb == kMore)
        return ParseMore(args, runBefore);
    ReadGroup group = ReadGroup::Game;
    if (verb == kMusic) {
        if (args.empty())
            return Fail("missing verb after 'music'");
        group = ReadGroup::Music;
        // The verb is copied out before its element is erased; it views the recording's text,
        // which the erase leaves alone.
        verb = args.front();
        args.erase(args.begin());
    }
    return ParseRead(group, verb, args);
}

RecordingCursor::Step RecordingCursor::ParseEnd(std::string_view verb,
                                                const std::vector<std::string_view>& args) {
    if (verb == kEnd) {
        if (!args.empty())
            return Fail("'end' takes nothing");
        end_ = RecordingEnd::Finished;
    } else if (verb == kSignal) {
        if (args.size() != 1 || !IsCrashSignalName(args[0]))
            return Fail("'signal' takes the name of a crash signal");
        end_ = RecordingEnd::Signal;
        signal_ = args[0];
    } else {
        if (args.size() != 1 || args[0] != kSizeLimit)
            return Fail("'stopped' takes 'size-limit'");
        end_ = RecordingEnd::SizeLimit;
    }
    const std::string_view ending = verb;
    // RestIsBlank moves the line count along, so the error names the line that follows the ending
    // and not the ending itself.
    if (!RestIsBlank())
        return Fail("a line after '" + std::string(ending) + "'");
    ended_ = true;
    return Step::End;
}

// True when nothing but blanks and comments follows; otherwise on the first line that does.
bool RecordingCursor::RestIsBlank() {
    while (!rest_.empty()) {
        const std::size_t lineEnd = std::min(rest_.find('\n'), rest_.size());
        const std::string_view text = rest_.substr(0, lineEnd);
        rest_.remove_prefix(std::min(lineEnd + 1, rest_.size()));
        ++line_;
        if (!ScriptWords(text).empty())
            return false;
    }
    return true;
}

RecordingCursor::Step RecordingCursor::ParseRun(const std::vector<std::string_view>& args) {
    const std::optional<std::int64_t> period =
        args.size() >= 2 ? ParsePlain(args[0]) : std::nullopt;
    // The count needs its "x": `again 2 x6` is taken, while `again 2 6` and a bare "x" are
    // refused.
    const std::optional<std::int64_t> count =
        args.size() >= 2 && args[1].size() > 1 && args[1][0] == 'x' ? ParsePlain(args[1].substr(1))
                                                                    : std::nullopt;
    if (!period || !count || *count < 1 || *period < 1 || *period > kMaxRunPeriod)
        return Fail("'again' takes how far back (1 to " + std::to_string(kMaxRunPeriod) +
                    ") and xCOUNT");
    // Otherwise the run would start at a negative read number: after five reads, `again 6` would
    // ask for read -1.
    if (*period > reads_)
        return Fail("'again " + std::to_string(*period) + "' reaches back before the first read");
    return StartRun(static_cast<int>(*period), *count, args, 2);
}

// `more N`: a run of the same reads as the line before, which must be one.
RecordingCursor::Step RecordingCursor::ParseMore(const std::vector<std::string_view>& args,
                                                 int runBefore) {
    // ParseVerb passes 0 when the verb before this one was no run.
    if (runBefore == 0)
        return Fail("'more' without a run on the line before");
    const std::optional<std::int64_t> count = args.empty() ? std::nullopt : ParsePlain(args[0]);
    if (!count || *count < 1)
        return Fail("'more' takes how many reads");
    return StartRun(runBefore, *count, args, 1);
}

// Opens a run and hands out its first read at once; both callers have made sure that the count is
// at least 1. Words from valuesFrom on are the values, used up in order by the reads that vary. If
// the last two reads were a clock and a pointer and both vary, `again 2 x4 +16 320,240 +16 .`
// gives the clock 16 later, the pointer at 320,240, the clock another 16 later and the pointer at
// the same place.
RecordingCursor::Step RecordingCursor::StartRun(int period, std::int64_t count,
                                                const std::vector<std::string_view>& args,
                                                std::size_t valuesFrom) {
    runPeriod_ = period;
    lastRunPeriod_ = period;
    runLeft_ = count;
    runValues_.assign(args.begin() + static_cast<std::ptrdiff_t>(valuesFrom), args.end());
    nextRunValue_ = 0;
    return NextRunRead();
}

RecordingCursor::Step RecordingCursor::NextRunRead() {
    // Produce puts a run's own reads into the window as well, so a run longer than its period
    // repeats itself: with period 2, its third read is copied from its first.
    RecordedRead read = window_[WindowSlot(reads_ - runPeriod_)];
    --runLeft_;
    const ReadKindRow& row = Row(read.kind);
    // A run may carry no values at all; once it has one, the reads that vary must use up exactly
    // as many as there are.
    const bool hasValue = row.varies && !runValues_.empty();
    if (hasValue && nextRunValue_ == runValues_.size())
        return Fail("'again' has fewer values than its reads that vary");
    const std::string_view value = hasValue ? runValues_[nextRunValue_++] : std::string_view{};
    if (row.clock) {
        // Without values the clock stands still, at step 0. An empty step marks a bad word and
        // must not reach CheckClock, where it would mean that the read's own value counts.
        std::optional<std::int64_t> step = 0;
        if (hasValue)
            step = value.size() > 1 && value[0] == '+' ? ParsePlain(value.substr(1)) : std::nullopt;
        if (!step)
            return Fail("bad step " + Quoted(value) + " of " + std::string(row.name));
        if (const std::string error = CheckClock(read, step); !error.empty())
            return Fail(error);
    } else if (hasValue && value != kSamePoint) {
        const std::optional<Point> point = ParsePointValue(value);
        if (!point)
            return Fail("bad point " + Quoted(value));
        read.point = *point;
    } else {
        // Takes the group's latest point rather than the copied read's, which may be older.
        read.point = lastPoint_[static_cast<std::size_t>(read.group)];
    }
    // Left-over values show only at the last read, so this error can come after the caller has
    // already been given the run's other reads.
    if (runLeft_ == 0 && nextRunValue_ != runValues_.size())
        return Fail("'again' has more values than its reads that vary");
    return Produce(read);
}

// Sets a clock read's value from its step since the previous reading (none: its own value
// is the reading) and checks it.
std::string RecordingCursor::CheckClock(RecordedRead& read, std::optional<std::int64_t> step) {
    // Readings are compared within one group and one kind, so the music's clock is not held
    // against the game's.
    std::optional<std::int64_t>& last =
        lastClock_[static_cast<std::size_t>(read.group)][static_cast<std::size_t>(read.kind)];
    // Tested before the addition, so that a huge step is refused and not added.
    if (step && *step >= kClockLimit)
        return "bad step +" + std::to_string(*step) + " of " + std::string(Row(read.kind).name);
    // With a last reading of 81234567, a step of 16 gives 81234583; with no earlier reading the
    // step counts from 0.
    if (step)
        read.value = last.value_or(0) + *step;
    if (!read_checks::ClockReading(read.value))
        return "bad value " + std::to_string(read.value) + " of " +
               std::string(Row(read.kind).name);
    if (last && read.value < *last) {
        return std::string(Row(read.kind).name) + " reading " + std::to_string(read.value) +
               " is before the previous one, " + std::to_string(*last);
    }
    // Stored only once the checks have passed, so a refused reading does not become the one later
    // readings are compared with.
    last = read.value;
    return {};
}

// Plain and repeated reads both pass through here, which keeps the last point, the window and the
// count in step for a later run. The slot is taken from the count before it grows, so the first
// read is number 0. The reads of a run all report the run's line.
RecordingCursor::Step RecordingCursor::Produce(const RecordedRead& read) {
    read_ = read;
    if (read.kind == ReadKind::Pointer)
        lastPoint_[static_cast<std::size_t>(read.group)] = read.point;
    window_[WindowSlot(reads_)] = read;
    ++reads_;
    lastReadLine_ = line_;
    return Step::Read;
}

RecordingCursor::Step RecordingCursor::ParseRead(ReadGroup group, std::string_view verb,
                                                 const std::vector<std::string_view>& args) {
    const std::optional<ReadKind> kind = ReadKindOf(verb);
    // A kind that came with a later version is as unknown to an older recording as a misspelt
    // verb.
    if (!kind || Row(*kind).firstVersion > head_.version)
        return Fail("unknown verb " + Quoted(verb));
    RecordedRead read;
    read.group = group;
    read.kind = *kind;
    if (const std::string error = ParseReadArguments(args, read); !error.empty())
        return Fail(error);
    return Produce(read);
}

std::string RecordingCursor::ParseReadArguments(const std::vector<std::string_view>& args,
                                                RecordedRead& read) {
    const ReadKindRow& row = Row(read.kind);
    const std::size_t wanted = row.args == ReadArgs::Number ? 1 : 2;
    if (args.size() != wanted)
        return Quoted(row.word) + " takes " + std::to_string(wanted) +
               (wanted == 1 ? " value" : " values");
    if (row.args == ReadArgs::Point) {
        const auto x = ParsePlain(args[0]);
        const auto y = ParsePlain(args[1]);
        if (!x || !y || *x >= kScreenWidth || *y >= kScreenHeight)
            return "bad point " + Quoted(args[0]) + " " + Quoted(args[1]) +
                   " (the picture is 640 x 480)";
        read.point = Point{static_cast<std::int32_t>(*x), static_cast<std::int32_t>(*y)};
        return {};
    }
    // A number read has its value in the first word and a key read in the second; from here on
    // both are checked by the row's own test.
    std::string_view value = args[0];
    if (row.args == ReadArgs::KeyAndState) {
        const std::optional<GameKey> key = GameKeyFromScriptName(args[0]);
        if (!key)
            return "unknown key " + Quoted(args[0]);
        read.key = *key;
        value = args[1];
    }
    const std::optional<std::int64_t> number = ParsePlain(value);
    if (!number || !row.check(*number))
        return "bad value " + Quoted(value) + " of " + std::string(row.name);
    read.value = *number;
    if (row.clock)
        return CheckClock(read, std::nullopt);
    return {};
}

// Walks the whole recording and throws the reads away, keeping only what the cursor gathered. The
// summary is taken after Step::End, because the quit check, the ending and the counts are complete
// only then. A failure gives the cursor's message instead.
Result<RecordingSummary> CheckRecording(std::string_view text, std::string_view fileName) {
    RecordingCursor cursor(text, fileName);
    RecordingCursor::Step step = cursor.Next();
    while (step == RecordingCursor::Step::Read || step == RecordingCursor::Step::SoundLevels)
        step = cursor.Next();
    if (step == RecordingCursor::Step::Failed)
        return Error{cursor.Error()};
    RecordingSummary summary;
    summary.head = cursor.Head();
    summary.quitCheck = cursor.QuitCheck();
    summary.end = cursor.End();
    summary.signal = cursor.Signal();
    summary.lastReadLine = cursor.LastReadLine();
    summary.reads = cursor.Reads();
    summary.lastTime = cursor.Time();
    return summary;
}

void AppendNumber(std::string& out, std::int64_t value) {
    // The longest 64-bit number takes 20 characters with its sign, so the conversion cannot run
    // out of room.
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), written.ptr);
}

// The form's line comes first and the fonts last, before any read, because the cursor refuses
// another first line and a setting or font after a read. The lines share one time.
std::string RecordingHeader(const GameSettings& settings, std::int64_t time) {
    const std::string at = std::to_string(time) + " ";
    std::string text = at + std::string(kFormName) + " " + std::to_string(kRecordingVersion) + "\n";
    text += at + "setting music-folder " + EscapeWord(settings.musicFolder) + "\n";
    text += at + "setting music-volume " + std::to_string(settings.musicVolume) + "\n";
    text += at + "setting effects-volume " + std::to_string(settings.effectsVolume) + "\n";
    text += at + "setting fullscreen " + std::string(settings.fullScreen ? "1" : "0") + "\n";
    for (const FontFile& font : settings.fontFiles) {
        text += at + std::string(kFont) + " " + EscapeWord(font.family) + " " +
                (font.bold ? "1 " : "0 ") + EscapeWord(font.path) + "\n";
    }
    return text;
}

// Writes what ParseRead takes back: the music's mark if needed, the verb, then the arguments in
// the row's form. Numbers are decimal, so a key state of 0x8001, down and newly pressed, is
// written as 32769.
void AppendReadLine(std::string& out, std::int64_t time, const RecordedRead& read) {
    AppendNumber(out, time);
    out += ' ';
    if (read.group == ReadGroup::Music) {
        out += kMusic;
        out += ' ';
    }
    const ReadKindRow& row = Row(read.kind);
    out += row.word;
    out += ' ';
    switch (row.args) {
        case ReadArgs::KeyAndState:
            out += Info(read.key).scriptName;
            out += ' ';
            AppendNumber(out, read.value);
            break;
        case ReadArgs::Point:
            AppendNumber(out, read.point.x);
            out += ' ';
            AppendNumber(out, read.point.y);
            break;
        case ReadArgs::Number:
            AppendNumber(out, read.value);
            break;
    }
    out += '\n';
}

// A period of 0 selects `more`, which takes its period from the run line before it. The values
// must bring their own leading blank, as none is added after the count: at time 5230, period 2,
// count 4 and " +16 +16" give `5230 again 2 x4 +16 +16`, and period 0 gives `5230 more 4 +16 +16`.
void AppendRunLine(std::string& out, std::int64_t time, int period, std::int64_t count,
                   std::string_view values) {
    AppendNumber(out, time);
    out += ' ';
    if (period == 0) {
        out += kMore;
        out += ' ';
    } else {
        out += kAgain;
        out += ' ';
        AppendNumber(out, period);
        out += " x";
    }
    AppendNumber(out, count);
    out += values;
    out += '\n';
}

std::string QuitCheckLine(std::int64_t time, std::int64_t check) {
    return std::to_string(time) + " " + std::string(kQuitCheck) + " " + std::to_string(check) +
           "\n";
}

// Music, effects, muted: the order in which ParseSoundLevels takes them.
std::string SoundLevelsLine(std::int64_t time, const SoundLevels& levels) {
    return std::to_string(time) + " " + std::string(kSoundLevels) + " " +
           std::to_string(levels.music) + " " + std::to_string(levels.effects) + " " +
           (levels.muted ? "1" : "0") + "\n";
}

std::string EndLine(std::int64_t time) {
    return std::to_string(time) + " " + std::string(kEnd) + "\n";
}

// Like the end line, this must be the last one: the cursor refuses lines with words after it.
std::string SizeLimitLine(std::int64_t time) {
    return std::to_string(time) + " " + std::string(kStopped) + " " + std::string(kSizeLimit) +
           "\n";
}

}  // namespace zensora
