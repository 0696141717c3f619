/*
 * Checks the rules for files the program writes: which existing files may be emptied, when two
 * names mean one file, and how text reaches a descriptor. JudgeOutputFile answers in advance
 * without leaving a change, OpenOutputFile then acts on the same rules, and the tests demand that
 * both give the same error. CheckDistinct compares the files named by several options. FdWriter
 * takes ownership of an open descriptor and has to deliver every byte despite full devices,
 * signals and slow pipes. The tests use real files, links, devices and pipes, mostly in a
 * temporary folder.
 */
#include "fileio/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fileio/fd_writer.h"
#include "tests/support/audio_fixtures.h"

namespace zensora {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// A kind whose outputs begin "ours".
bool BeginsOurs(std::string_view firstLine) {
    // Only the beginning of the first line matters, so "ours 1" and an unfinished "ours but never
    // ended" both match.
    return firstLine.starts_with("ours");
}
constexpr OutputKind kOurs{"log", BeginsOurs};

// Each kind of file a name may hold: whether it is replaced (emptied, then written) or
// refused with a message that says why, leaving everything as it was.
TEST(OutputFile, ReplacesOnlyWhatIsOursAndEmpty) {
    struct Case {
        std::string what;
        std::function<void(const TempFolder&)> make;  // makes "out" (and what it needs)
        bool replaced;
        std::string why;  // in the message when refused
    };
    // The first line alone decides: "ours" on the second line does not help, whether the first is
    // short or 5000 bytes long. A file holding just a newline is refused, because it has content
    // and its first line does not match, while a file of zero bytes may be replaced.
    const std::vector<Case> cases = {
        {"missing", [](const TempFolder&) {}, true, ""},
        {"empty", [](const TempFolder& f) { WriteFile(f / "out", ""); }, true, ""},
        {"ours", [](const TempFolder& f) { WriteFile(f / "out", "ours 1\nmore\n"); }, true, ""},
        {"ours, first line cut",
         [](const TempFolder& f) { WriteFile(f / "out", "ours but never ended"); }, true, ""},
        {"ours after a longer first line",
         [](const TempFolder& f) { WriteFile(f / "out", std::string(5000, 'x') + "\nours\n"); },
         false, "is not a log of ours"},
        {"a user's text", [](const TempFolder& f) { WriteFile(f / "out", "my notes\nours\n"); },
         false, "is not a log of ours"},
        {"one byte, not ours", [](const TempFolder& f) { WriteFile(f / "out", "\n"); }, false,
         "is not a log of ours"},
        {"a link to ours",
         [](const TempFolder& f) {
             WriteFile(f / "target", "ours\n");
             fs::create_symlink(f / "target", f / "out");
         },
         false, "a symbolic link"},
        {"a link to nothing",
         [](const TempFolder& f) { fs::create_symlink(f / "target", f / "out"); }, false,
         "a symbolic link"},
        {"a folder", [](const TempFolder& f) { fs::create_directory(f / "out"); }, false,
         "not a regular file"},
        {"a FIFO", [](const TempFolder& f) { ASSERT_EQ(mkfifo((f / "out").c_str(), 0600), 0); },
         false, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder folder;
        c.make(folder);
        const std::string out = folder / "out";
        // Only regular files are read, because opening the FIFO for reading would block with no
        // writer. This check follows links, so for the link to ours it reads the target.
        const std::string before = fs::is_regular_file(out) ? ReadFile(out) : "";
        const std::string targetBefore = ReadFile(folder / "target");

        // Judged before opening, while the file is still in its first state; after a successful
        // open it would be empty and the verdict would no longer be about the case.
        const Result<void> judged = JudgeOutputFile(out, kOurs);
        EXPECT_EQ(static_cast<bool>(judged), c.replaced);
        // symlink_status looks at the link itself, so a link to nothing still counts as present.
        // Only the missing file may be absent here, which also shows that judging left no new file
        // behind.
        EXPECT_EQ(fs::exists(fs::symlink_status(out)), c.what != "missing")
            << "judging changed the folder";

        Result<UniqueFd> opened = OpenOutputFile(out, kOurs);
        ASSERT_EQ(static_cast<bool>(opened), c.replaced)
            << (opened ? "" : opened.GetError().message);
        if (c.replaced) {
            EXPECT_EQ(ReadFile(out), "");
            // Written through the descriptor and read back by name, which shows that the
            // descriptor belongs to the file at that path and not to some other one.
            ASSERT_EQ(write(opened.Value().get(), "ours\n", 5), 5);
            EXPECT_EQ(ReadFile(out), "ours\n");
            continue;
        }
        const std::string& message = opened.GetError().message;
        EXPECT_NE(message.find(c.why), std::string::npos) << message;
        EXPECT_EQ(message.find(out), 0u) << "names the file first: " << message;
        EXPECT_EQ(judged.GetError(), opened.GetError());
        // Here links are not followed: a refused link is covered by the target checks below, and
        // folders and FIFOs have no content to compare.
        if (fs::is_regular_file(fs::symlink_status(out))) {
            EXPECT_EQ(ReadFile(out), before);
        }
        EXPECT_EQ(ReadFile(folder / "target"), targetBefore) << "a link was followed";
        // An empty targetBefore stands for a target that was not there, so a target that exists
        // now must have been created through the link.
        EXPECT_FALSE(fs::exists(folder / "target") && targetBefore.empty())
            << "a dangling link's target was made";
    }
}

TEST(OutputFile, DevicesAreRefusedWithoutWritingThem) {
    // /dev/zero never yields a newline or an end, so the kind of file has to be settled without
    // waiting for a complete first line.
    for (const char* device : {"/dev/null", "/dev/full", "/dev/zero"}) {
        SCOPED_TRACE(device);
        const Result<UniqueFd> opened = OpenOutputFile(device, kOurs);
        ASSERT_FALSE(opened);
        EXPECT_NE(opened.GetError().message.find("not a regular file"), std::string::npos);
    }
}

// A file that cannot be made is refused already when judged, with the reason.
TEST(OutputFile, FileThatCannotBeMadeIsRefusedWhenJudged) {
    const TempFolder folder;
    WriteFile(folder / "plain", "");
    struct Case {
        std::string path;
        std::string message;
    };
    // Looking up missing/out gives the same "not there" as a new file in a good folder, so the
    // refusal has to come from the folder and speaks of creating. Below plain, a regular file, the
    // lookup itself fails with "Not a directory".
    const std::vector<Case> cases = {
        {folder / "missing/out",
         "cannot create " + folder / "missing/out" + ": No such file or directory"},
        {folder / "plain/out", "cannot look at " + folder / "plain/out" + ": Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Result<void> judged = JudgeOutputFile(c.path, kOurs);
        ASSERT_FALSE(judged);
        EXPECT_EQ(judged.GetError().message, c.message);
        const Result<UniqueFd> opened = OpenOutputFile(c.path, kOurs);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.GetError(), judged.GetError());
    }
    EXPECT_TRUE(JudgeOutputFile(folder / "new", kOurs));
    // A name without a folder part belongs to the working directory. Judging it must succeed there
    // and still leave no file behind.
    EXPECT_TRUE(JudgeOutputFile("relative-new-file", kOurs));
    EXPECT_FALSE(fs::exists("relative-new-file"));
}

TEST(OutputFile, DashIsStandardOutput) {
    Result<UniqueFd> opened = OpenOutputFile("-", kOurs);
    ASSERT_TRUE(opened) << opened.GetError().message;
    struct stat out {};
    struct stat dup {};
    // Device and inode together identify a file, so equal pairs show that the descriptor leads to
    // standard output, whatever its own number is.
    ASSERT_EQ(fstat(STDOUT_FILENO, &out), 0);
    ASSERT_EQ(fstat(opened.Value().get(), &dup), 0);
    EXPECT_EQ(out.st_ino, dup.st_ino);
    EXPECT_EQ(out.st_dev, dup.st_dev);
}

// Two names of one file, whether it exists yet or not; distinct files pass.
TEST(OutputFile, SameFileNamedTwiceIsFound) {
    const TempFolder folder;
    WriteFile(folder / "a", "ours\n");
    WriteFile(folder / "b", "ours\n");
    fs::create_directory(folder / "sub");
    fs::create_hard_link(folder / "a", folder / "hard");
    fs::create_symlink(folder / "a", folder / "soft");
    fs::create_directory_symlink(folder / "sub", folder / "sublink");
    struct Case {
        std::string first;
        std::string second;
        bool same;
    };
    // Comparing the names as text would miss most of these. The hard link shares only the inode
    // with its partner, while files not yet made have no inode, so their folders must be resolved:
    // sub/new and sublink/new meet in the same folder.
    const std::vector<Case> cases = {
        {folder / "a", folder / "a", true},
        {folder / "a", folder / "sub/../a", true},
        {folder / "a", folder / "hard", true},
        {folder / "a", folder / "soft", true},
        {folder / "new", folder / "new", true},
        {folder / "new", folder / "sub/../new", true},
        {folder / "sub/new", folder / "sublink/new", true},
        {"-", "-", true},
        {folder / "a", folder / "b", false},
        {folder / "new", folder / "other", false},
        {folder / "a", "-", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " / " + c.second);
        const std::vector<NamedFile> files = {{"--one", c.first}, {"--two", c.second}};
        const Result<void> distinct = CheckDistinct(files);
        EXPECT_EQ(!distinct, c.same);
        if (!distinct) {
            // The message repeats the option and the path as they were given, not a resolved path.
            EXPECT_EQ(distinct.GetError().message,
                      "--one " + c.first + " and --two " + c.second + " name the same file");
        }
    }
}

// What Write was given is in the file at once, read through another descriptor, and the
// writer knows whether the last line ended.
TEST(FdWriter, EachWriteReachesTheFileAtOnce) {
    const TempFolder folder;
    const std::string path = folder / "out";
    FdWriter writer(UniqueFd(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)));
    // Before the first write no line is open. Afterwards the flag follows the last byte written:
    // set after "1 half", cleared again once " done\n" completes that line.
    EXPECT_FALSE(writer.LineOpen().load());
    ASSERT_TRUE(writer.Write("0 first\n"));
    EXPECT_EQ(ReadFile(path), "0 first\n");
    EXPECT_FALSE(writer.LineOpen().load());
    ASSERT_TRUE(writer.Write("1 half"));
    // An unfinished line must be in the file too, so the writer may not hold text back until a
    // newline comes.
    EXPECT_EQ(ReadFile(path), "0 first\n1 half");
    EXPECT_TRUE(writer.LineOpen().load());
    ASSERT_TRUE(writer.Write(" done\n"));
    EXPECT_FALSE(writer.LineOpen().load());
    EXPECT_TRUE(writer.Finish());
}

TEST(FdWriter, FailuresSayWhy) {
    // Every write to /dev/full fails with ENOSPC, which gives a full disk without filling one.
    FdWriter full(UniqueFd(open("/dev/full", O_WRONLY | O_CLOEXEC)));
    const Result<void> written = full.Write("0 line\n");
    ASSERT_FALSE(written);
    EXPECT_NE(written.GetError().message.find("No space left"), std::string::npos)
        << written.GetError().message;

    // A pipe keeps nothing to sync: finishing one is no failure.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The writer owns the write end, while the test keeps the read end open until the writing is
    // over: a write to a pipe without a reader raises SIGPIPE. Two bytes fit in the pipe's buffer,
    // so nobody has to read them.
    FdWriter piped(UniqueFd{ends[1]});
    EXPECT_TRUE(piped.Write("x\n"));
    EXPECT_TRUE(piped.Finish());
    close(ends[0]);
}

// The handler does nothing but has to exist: ignoring SIGALRM would interrupt no call, and its
// default action would end the process.
void Interrupted(int /*signal*/) {}

// A write that a signal interrupts, or that the kernel takes in parts (a pipe read slowly),
// still delivers every byte once and in order.
TEST(FdWriter, InterruptedAndPartialWritesDeliverEverything) {
    struct sigaction interrupt {};
    interrupt.sa_handler = Interrupted;  // no SA_RESTART: write(2) returns early
    sigemptyset(&interrupt.sa_mask);
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGALRM, &interrupt, &previous), 0);
    constexpr suseconds_t kEveryUs = 300;
    // The first pair is the repeat interval and the second the time to the first signal, so
    // SIGALRM comes about every 300 microseconds until the timer is disarmed.
    const itimerval every{{0, kEveryUs}, {0, kEveryUs}};
    ASSERT_EQ(setitimer(ITIMER_REAL, &every, nullptr), 0);

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string sent;
    // At least 2 MiB, far more than a pipe normally holds, so the writer has to block again and
    // again. The numbered lines make a lost, doubled or misplaced piece visible.
    for (int i = 0; sent.size() < 2 * 1024 * 1024; ++i) sent += std::to_string(i) + " line\n";
    std::string received;
    // The reader must run before Write starts, or the full pipe would block the writer for good.
    std::thread reader([&] {
        std::vector<char> chunk(4096);
        for (;;) {
            const ssize_t got = read(ends[0], chunk.data(), chunk.size());
            if (got == 0)
                return;
            // A signal may also hit this thread and make read return -1. That is neither data nor
            // the end, so the loop just tries again; 0 comes only once the write end is closed and
            // the pipe is empty.
            if (got > 0)
                received.append(chunk.data(), static_cast<std::size_t>(got));
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });
    {
        // The inner block ends the writer's life, and with it the write end, before the join.
        // While that end stayed open, the reader would never see 0 and the join would hang.
        FdWriter writer(UniqueFd{ends[1]});
        EXPECT_TRUE(writer.Write(sent));
    }
    reader.join();
    close(ends[0]);
    // The timer is stopped before the old handler returns; a SIGALRM arriving under the default
    // action would end the whole test program.
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
    EXPECT_EQ(received.size(), sent.size());
    // Compared as a bool, so a mismatch does not print both texts of 2 MiB.
    EXPECT_TRUE(received == sent);
}

}  // namespace
}  // namespace zensora
