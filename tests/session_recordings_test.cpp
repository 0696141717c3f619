/*
 * Checks how session recordings are named, put in order of age, pruned and reported when they did
 * not finish. The name and pruning tests work on plain values: names come from a fixed start time
 * plus an offset, and a pruning plan is worked out from a list without touching the disk. The
 * folder tests then try the same rules on real files below a temporary folder, where they add
 * earlier sessions, start a new one and look at what is left. A session counts as in use while a
 * test holds its SessionRecording, so the lifetime of those objects matters.
 */
#include "shell/session_recordings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/session_names.h"
#include "tests/support/audio_fixtures.h"

namespace zensora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// 2027-01-03 13:45:12.345 UTC.
const std::chrono::system_clock::time_point kStart{1798983912345ms};

std::string NameAt(std::chrono::milliseconds later, int clash = 0) {
    return SessionFileName(kStart + later, clash);
}

std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The last whole line decides: here the word after its leading number is "end", so the session
// counts as finished. The text below stops at a "clock" line instead.
const std::string kFinished = "0 zensora-recording 1\n0 clock 5\n40 end\n";
const std::string kUnfinished = "0 zensora-recording 1\n0 clock 5\n40 clock 45\n";

TEST(SessionNames, FolderFollowsTheStateHomeUnlessItIsRelative) {
    struct Case {
        const char* stateHome;
        const char* home;
        std::optional<fs::path> folder;
    };
    // An absolute state home wins even when no home is given. An unset, empty or relative one
    // falls back to the home plus .local/state, and an empty home counts as none, so the last
    // three cases give no folder.
    const std::vector<Case> cases = {
        {"/state", "/home/anna", "/state/zensora"},
        {"/state", nullptr, "/state/zensora"},
        {nullptr, "/home/anna", "/home/anna/.local/state/zensora"},
        {"", "/home/anna", "/home/anna/.local/state/zensora"},
        {"state", "/home/anna", "/home/anna/.local/state/zensora"},
        {"./state", "/home/anna", "/home/anna/.local/state/zensora"},
        {nullptr, "", std::nullopt},
        {nullptr, nullptr, std::nullopt},
        {"state", nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stateHome ? c.stateHome : "(unset)") + " " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(SessionFolderFrom(c.stateHome, c.home), c.folder);
    }
}

TEST(SessionNames, NamesGiveTheStartInUtcToTheMillisecond) {
    EXPECT_EQ(NameAt(0ms), "2027-01-03T13-45-12.345Z.zrec");
    // 12.345 s plus 660 ms carries to 13.005 s, which also needs the milliseconds padded to three
    // digits.
    EXPECT_EQ(NameAt(660ms), "2027-01-03T13-45-13.005Z.zrec");
    EXPECT_EQ(NameAt(0ms, 1), "2027-01-03T13-45-12.345Z-1.zrec");
    EXPECT_EQ(NameAt(0ms, 12), "2027-01-03T13-45-12.345Z-12.zrec");
    EXPECT_EQ(SessionFileName(std::chrono::system_clock::time_point{}, 0),
              "1970-01-01T00-00-00.000Z.zrec");
}

// Comparing the names as plain text would not do: "Z-10" comes before "Z-9", and "Z-1.zrec" comes
// before "Z.zrec" because a hyphen precedes a dot in ASCII. What SessionOrderOf returns has to
// compare the clash as a number, with no clash first.
TEST(SessionNames, NamesSortAsTheSessionsBegan) {
    // In start order; clashes by number, so that 10 comes after 9.
    const std::vector<std::string> names = {
        NameAt(0ms), NameAt(0ms, 1), NameAt(0ms, 2), NameAt(0ms, 9), NameAt(0ms, 10),
        NameAt(1ms), NameAt(999ms),  NameAt(1000ms), NameAt(24h),    NameAt(24h * 365 * 5)};
    for (std::size_t i = 1; i < names.size(); ++i) {
        SCOPED_TRACE(names[i - 1] + " before " + names[i]);
        const auto earlier = SessionOrderOf(names[i - 1]);
        const auto later = SessionOrderOf(names[i]);
        ASSERT_TRUE(earlier && later);
        EXPECT_LT(*earlier, *later);
    }
}

TEST(SessionNames, OtherNamesAreNoSessions) {
    // Near misses of the pattern. The suffixes -0 and -01 are refused although they are numbers,
    // since SessionFileName writes clash 0 without a suffix and 1 as -1. 99999999999 is beyond the
    // 2147483647 that a 32-bit int can hold.
    const std::vector<std::string> foreign = {
        "notes.txt",
        "unfinished-reported",
        "2027-01-03T13-45-12.345Z.zrec.bak",
        "2027-01-03T13-45-12.345Z.zrec~",
        "2027-01-03T13-45-12.345.zrec",
        "2027-01-03T13-45-12.34Z.zrec",
        "2027-01-03T13:45:12.345Z.zrec",
        "2027-1-03T13-45-12.345Z.zrec",
        "x027-01-03T13-45-12.345Z.zrec",
        "2027-01-03T13-45-12.345Z-0.zrec",
        "2027-01-03T13-45-12.345Z-01.zrec",
        "2027-01-03T13-45-12.345Z-.zrec",
        "2027-01-03T13-45-12.345Z-+1.zrec",
        "2027-01-03T13-45-12.345Z-99999999999.zrec",
        "2027-01-03T13-45-12.345Z_1.zrec",
        ".zrec",
    };
    for (const std::string& name : foreign) EXPECT_FALSE(SessionOrderOf(name)) << name;
}

// Earlier sessions newest first: name, size, in use.
std::vector<KeptSession> Sessions(const std::vector<std::pair<std::uint64_t, bool>>& sizes) {
    std::vector<KeptSession> sessions;
    // Entry i is dated i minutes before kStart, so the order of the input becomes the order of
    // age.
    for (std::size_t i = 0; i < sizes.size(); ++i)
        sessions.push_back({NameAt(-std::chrono::minutes(i)), sizes[i].first, sizes[i].second});
    return sessions;
}

// The indexes (newest first, as given to Sessions) of what goes, oldest first.
std::vector<std::size_t> Removed(const std::vector<KeptSession>& sessions, const Pruning& plan) {
    std::vector<std::size_t> indexes;
    for (const std::string& name : plan.remove) {
        // A name that is not in the list gives the index one past the end, which matches no
        // expected index, so a plan that invents a name fails the comparison.
        const auto it = std::find_if(sessions.begin(), sessions.end(),
                                     [&](const KeptSession& s) { return s.name == name; });
        indexes.push_back(static_cast<std::size_t>(it - sessions.begin()));
    }
    return indexes;
}

TEST(SessionNames, PruningKeepsTheNewestWithinCountAndSize) {
    struct Case {
        std::string what;
        std::vector<std::pair<std::uint64_t, bool>> earlier;  // newest first
        std::vector<std::size_t> removed;                     // oldest first
        std::uint64_t newCap;
    };
    const std::uint64_t small = 100'000;
    // The count limit is ten with the new session included: of twelve earlier ones nine stay. For
    // the size, the new one's cap is set aside first, then sessions are kept from the newest on
    // until one does not fit; that one and the older ones not in use go, however small. 80 MiB in
    // use leave the new one 20 MiB, so the budget works out at 100 MiB. Two of 60 MiB in use
    // exceed it, which leaves a cap of 0.
    const std::vector<Case> cases = {
        {"nothing yet", {}, {}, kSessionFileCap},
        {"nine and the new one", std::vector(9, std::pair{small, false}), {}, kSessionFileCap},
        {"twelve: the three oldest go",
         std::vector(12, std::pair{small, false}),
         {11, 10, 9},
         kSessionFileCap},
        {"size: what leaves room for the new one's cap stays",
         {{30 * kMiB, false}, {30 * kMiB, false}, {30 * kMiB, false}, {small, false}},
         {3, 2},
         kSessionFileCap},
        {"exactly the budget with the new one at its cap",
         {{kSessionsBudget - kSessionFileCap, false}, {1, false}},
         {1},
         kSessionFileCap},
        {"once one does not fit, older small ones go too",
         {{small, false}, {68 * kMiB, false}, {small, false}},
         {2, 1},
         kSessionFileCap},
        {"an old one in use stays and counts",
         {{small, false},
          {small, false},
          {small, false},
          {small, false},
          {small, false},
          {small, false},
          {small, false},
          {small, false},
          {small, false},
          {small, true}},
         {8},
         kSessionFileCap},
        {"sessions in use leave the new one what is left",
         {{small, false}, {80 * kMiB, true}},
         {0},
         20 * kMiB},
        {"sessions in use beyond the budget leave nothing",
         {{60 * kMiB, true}, {small, false}, {60 * kMiB, true}},
         {1},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<KeptSession> earlier = Sessions(c.earlier);
        // The folder lists them in any order.
        std::vector<KeptSession> shuffled = earlier;
        // Reversing and then rotating by half mixes the ages: a, b, c, d, newest first, becomes b,
        // a, d, c. PlanPruning has to find the order from the names and cannot rely on the list.
        std::reverse(shuffled.begin(), shuffled.end());
        std::rotate(shuffled.begin(),
                    shuffled.begin() + static_cast<std::ptrdiff_t>(shuffled.size() / 2),
                    shuffled.end());
        const Pruning plan = PlanPruning(shuffled);
        EXPECT_EQ(Removed(earlier, plan), c.removed);
        EXPECT_EQ(plan.newCap, c.newCap);
    }
}

// Gives the tests the path of a session folder below a temporary one. The folder does not exist up
// front: a test calls Made, or puts something else in its place, before it goes on.
class SessionFolder : public ::testing::Test {
  protected:
    fs::path Folder() const { return root_.path() / "state" / "zensora"; }
    fs::path Made() {
        const Result<fs::path> made = MakeSessionFolder(Folder());
        EXPECT_TRUE(made) << (made ? "" : made.GetError().message);
        return Folder();
    }
    // A session of `later` with `text`, made as an earlier game would have.
    fs::path Earlier(std::chrono::milliseconds later, const std::string& text) {
        fs::path file = Folder() / NameAt(later);
        WriteFile(file, text);
        return file;
    }
    // Goes through the pruning as well, so earlier files may be gone afterwards. The caller gets
    // the object and keeps the session in use by holding on to it.
    SessionRecording Start(std::chrono::milliseconds later) {
        Result<SessionRecording> started = StartSessionRecording(Folder(), kStart + later);
        EXPECT_TRUE(started) << (started ? "" : started.GetError().message);
        return std::move(started).Value();
    }

    TempFolder root_;
};

TEST_F(SessionFolder, FolderAndFilesArePrivate) {
    const fs::path folder = Made();
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // 07777 takes in the set-id and sticky bits besides the permissions, so a stray extra bit
    // fails too.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_EQ(stat(folder.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    const SessionRecording session = Start(0ms);
    EXPECT_EQ(session.Path(), folder / NameAt(0ms));
    ASSERT_EQ(stat(session.Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(info.st_size, 0);
    // A folder there already is taken as it is.
    EXPECT_TRUE(MakeSessionFolder(folder));
}

TEST_F(SessionFolder, AFileInTheWayIsNoFolder) {
    fs::create_directories(root_.path() / "state");
    WriteFile(Folder(), "mine");
    EXPECT_FALSE(MakeSessionFolder(Folder()));
    EXPECT_FALSE(StartSessionRecording(Folder(), kStart));
    EXPECT_EQ(ReadFile(Folder()), "mine");
}

TEST_F(SessionFolder, ANameTakenIsNeverReused) {
    Made();
    // Whatever holds the name stays as it is, a file of the user's or a link.
    WriteFile(Folder() / NameAt(0ms), "mine");
    // The link's target does not exist. A check by existence would call the name free, and
    // creating a file through the link would make "elsewhere", which the last line of the test
    // rules out.
    fs::create_symlink(root_.path() / "elsewhere", Folder() / NameAt(0ms, 1));
    const SessionRecording first = Start(0ms);
    const SessionRecording second = Start(0ms);
    EXPECT_EQ(first.Path().filename(), NameAt(0ms, 2));
    EXPECT_EQ(second.Path().filename(), NameAt(0ms, 3));
    EXPECT_EQ(ReadFile(Folder() / NameAt(0ms)), "mine");
    EXPECT_FALSE(fs::exists(root_.path() / "elsewhere"));
}

TEST_F(SessionFolder, PruningRemovesOnlyOurOldestRecordings) {
    Made();
    std::vector<fs::path> earlier;
    earlier.reserve(12);
    for (int i = 0; i < 12; ++i) earlier.push_back(Earlier(std::chrono::minutes(i), kFinished));
    // Named like sessions, older than all, but not ours to remove.
    const fs::path theirs = Folder() / NameAt(-1h);
    WriteFile(theirs, "a letter\n");
    const fs::path target = root_.path() / "target";
    WriteFile(target, kFinished);
    fs::create_symlink(target, Folder() / NameAt(-2h));
    fs::create_directory(Folder() / NameAt(-3h));
    WriteFile(Folder() / "notes.txt", "mine");
    // These are neither removed nor counted: nine earlier recordings stay beside them. The letter
    // has a session's name but not its first line, and the link and the folder have the name but
    // are no plain files.
    const std::set<std::string> foreign = {NameAt(-1h), NameAt(-2h), NameAt(-3h), "notes.txt"};

    const SessionRecording session = Start(1h);
    std::set<std::string> expected = foreign;
    // Twelve earlier sessions and the new one make thirteen; ten may stay, so indexes 0 to 2 are
    // gone.
    for (std::size_t i = 3; i < earlier.size(); ++i)
        expected.insert(earlier[i].filename().string());
    expected.insert(session.Path().filename().string());
    EXPECT_EQ(Listing(Folder()), expected);
    EXPECT_EQ(ReadFile(target), kFinished);
    EXPECT_EQ(ReadFile(theirs), "a letter\n");
    EXPECT_EQ(session.SizeCap(), kSessionFileCap);
}

TEST_F(SessionFolder, PruningCountsSizes) {
    Made();
    const fs::path old = Earlier(0ms, kFinished);
    const fs::path large = Earlier(1min, kFinished + std::string(40 * kMiB, '#'));
    // 30 MiB fit beside the cap set aside for the new session, but 70 MiB with the file before it
    // do not. The first file is tiny but older than the one that did not fit, so it goes as well.
    const fs::path recent = Earlier(2min, kFinished + std::string(30 * kMiB, '#'));
    const SessionRecording session = Start(1h);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_FALSE(fs::exists(large));
    EXPECT_TRUE(fs::exists(recent));
}

TEST_F(SessionFolder, ASessionInUseIsNeitherRemovedNorReported) {
    Made();
    // Another game's session, still running: older than ten others and unfinished.
    const SessionRecording running = Start(0ms);
    WriteFile(running.Path(), kUnfinished);
    std::vector<fs::path> later;
    for (int i = 1; i <= 10; ++i) later.push_back(Earlier(std::chrono::minutes(i), kFinished));
    EXPECT_EQ(UnfinishedToReport(Folder()), std::nullopt);
    // Newest of all, and in use: the newest of the rest is the one to judge.
    const SessionRecording another = Start(1h);
    WriteFile(another.Path(), kUnfinished);
    EXPECT_EQ(UnfinishedToReport(Folder()), std::nullopt);

    // Starting "another" already removed the two oldest finished sessions, as it and "running"
    // took two of the ten places. This start takes a third, which leaves seven.
    const SessionRecording session = Start(2h);
    EXPECT_TRUE(fs::exists(running.Path()));
    EXPECT_TRUE(fs::exists(another.Path()));
    // Two in use and the new one: seven earlier ones stay.
    for (std::size_t i = 0; i < later.size(); ++i)
        EXPECT_EQ(fs::exists(later[i]), i >= 3) << later[i];
}

TEST_F(SessionFolder, TheNewestUnfinishedIsReportedOnce) {
    Made();
    Earlier(0ms, kUnfinished);
    const fs::path newest = Earlier(1min, kUnfinished);
    EXPECT_EQ(UnfinishedToReport(Folder()), newest);
    // The same file is not reported twice, so the first call leaves a record that the second one
    // finds. The older session from 0ms is not brought up in its place.
    EXPECT_EQ(UnfinishedToReport(Folder()), std::nullopt);
    // A newer one that did not finish is news again.
    const fs::path newer = Earlier(2min, kUnfinished);
    EXPECT_EQ(UnfinishedToReport(Folder()), newer);
    EXPECT_EQ(UnfinishedToReport(Folder()), std::nullopt);
    // Only the newest counts: an older unfinished one behind a finished one is old news.
    Earlier(3min, kFinished);
    EXPECT_EQ(UnfinishedToReport(Folder()), std::nullopt);
}

TEST_F(SessionFolder, UnfinishedIsALastWholeLineOtherThanEnd) {
    struct Case {
        std::string what;
        std::string text;
        bool reported;
    };
    const std::string head = "0 zensora-recording 1\n0 clock 5\n";
    // A line without its line break does not count: with "40 en" the last whole line is "0 clock
    // 5", so the session is unfinished. The first line has to be whole and right before a text is
    // judged, which is why the cut head and the empty file give nothing. "end" has to be the word
    // right after the number. One last line runs to more than 10000 characters, so a short piece
    // of the file's tail would not show where it starts.
    const std::vector<Case> cases = {
        {"finished", head + "40 end\n", false},
        {"no end line", head + "40 clock 45\n", true},
        {"killed in the middle of a line", head + "40 clo", true},
        {"cut in the end line", head + "40 en", true},
        {"a fatal signal", head + "40 clo\n41 signal SIGSEGV\n", true},
        {"the size cap", head + "40 stopped size-limit\n", true},
        {"only the head", "0 zensora-recording 1\n", true},
        {"a head cut short is none of ours", "0 zensora-recor", false},
        {"end as an argument", head + "40 key end 0\n", true},
        {"empty: nothing to report", "", false},
        {"not a recording", "40 end\n40 clock 5\n", false},
        {"a long last line", head + "40 setting music-folder /" + std::string(10000, 'm') + "\n",
         true},
        {"a long last line, then end",
         head + "40 setting music-folder /" + std::string(100000, 'm') + "\n41 end\n", false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // Starting over leaves the case's file as the one session in the folder; its minute gives
        // it a name no other case uses.
        fs::remove_all(Folder());
        Made();
        const fs::path file = Earlier(std::chrono::minutes(i), cases[i].text);
        EXPECT_EQ(UnfinishedToReport(Folder()),
                  cases[i].reported ? std::optional(file) : std::nullopt);
    }
}

}  // namespace
}  // namespace zensora
