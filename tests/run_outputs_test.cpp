/*
 * Checks the files a run writes, its input recording and its trace, from judging what already
 * stands under a name to the exit status. The first tests feed lines to the judges BeginsRecording
 * and BeginsTrace, then give OpenRunOutputs names it must refuse and compare the folder's contents
 * afterwards. The later ones write through opened outputs, reading the files back while they are
 * still open, and make writes fail to see what FinishRunOutputs returns. Tests that need files on
 * disk work in a TempFolder of their own.
 */
#include "shell/run_outputs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "media/recording/input_recording.h"
#include "media/recording/recorder.h"
#include "media/trace/trace_event.h"
#include "tests/support/audio_fixtures.h"

namespace zensora {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// Text without a newline comes back whole, because find then gives npos and substr takes
// everything.
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// The judges accept what our own writers write, of any version, and nothing else.
TEST(RunOutputs, EarlierOutputsAreToldByTheirFirstLine) {
    EXPECT_TRUE(BeginsRecording(FirstLine(RecordingHeader(GameSettings{}, 0))));
    EXPECT_TRUE(BeginsRecording(FirstLine(RecordingHeader(GameSettings{}, 1234))));
    EXPECT_TRUE(BeginsTrace(TraceEvent("screen").Add("name", "loading").ToJson(0)));
    EXPECT_TRUE(BeginsTrace(TraceEvent("exit").ToJson(1234567)));
    struct Case {
        std::string line;
        bool recording;
        bool trace;
    };
    // A recording needs a number without a leading zero, one space, the word and a version, so "01
    // zensora-recording 2" and a line without a version both fail. A trace is told by its
    // beginning alone: a line cut off inside the event's name still passes, while one with no
    // digits after "t": or with no "ev" does not.
    const std::vector<Case> cases = {
        {"0 zensora-recording 1", true, false},
        {"0 zensora-recording 2", true, false},
        {"0 zensora-recording", false, false},
        {"1 zensora-recording 2", true, false},
        {"1234 zensora-recording 2", true, false},
        {"01 zensora-recording 2", false, false},
        {" zensora-recording 2", false, false},
        {"x zensora-recording 2", false, false},
        {"{\"t\":0,\"ev\":\"scr", false, true},
        {"{\"t\":,\"ev\":\"screen\"}", false, false},
        {"{\"t\":0}", false, false},
        {"{\"name\":\"mine\"}", false, false},
        {"# my notes", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(BeginsRecording(c.line), c.recording);
        EXPECT_EQ(BeginsTrace(c.line), c.trace);
    }
}

// A refused run changes no file: every name is judged before the first is emptied.
TEST(RunOutputs, RefusalsComeBeforeAnyFileChanges) {
    // Both texts pass the judge of their own kind, so a case is refused for the name it is about
    // and not for the other one.
    const std::string recording = "0 zensora-recording 1\n0 end\n";
    const std::string trace = TraceEvent("exit").ToJson(5) + "\n";
    struct Case {
        std::string what;
        std::string record;  // names under the folder; "" none
        std::string trace;
        std::string why;
    };
    // In several cases the recording is acceptable and only the trace is at fault, so old.rec
    // would be found empty if it were opened before the trace was judged. "new" and "./new" spell
    // one file that does not exist yet, and the link leads to a good trace, so it is refused for
    // being a link.
    const std::vector<Case> cases = {
        {"a user's trace", "old.rec", "notes.txt", "notes.txt: exists and is not a trace"},
        {"a user's recording", "notes.txt", "old.jsonl",
         "notes.txt: exists and is not a recording"},
        {"a trace given as the recording", "old.jsonl", "",
         "old.jsonl: exists and is not a recording"},
        {"a recording given as the trace", "", "old.rec", "old.rec: exists and is not a trace"},
        {"one file twice", "old.rec", "old.rec", "name the same file"},
        {"one new file twice", "new", "./new", "name the same file"},
        {"a link", "old.rec", "link", "link: a symbolic link"},
        {"a trace that cannot be made", "old.rec", "missing/t.jsonl", "cannot create"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case keeps a file changed by one from showing up in the next.
        const TempFolder folder;
        WriteFile(folder / "old.rec", recording);
        WriteFile(folder / "old.jsonl", trace);
        WriteFile(folder / "notes.txt", "mine\n");
        fs::create_symlink(folder / "old.jsonl", folder / "link");
        RunOutputNames names;
        if (!c.record.empty())
            names.recordPath = folder / c.record;
        if (!c.trace.empty())
            names.tracePath = folder / c.trace;
        const Result<RunOutputs> opened = OpenRunOutputs(names, nullptr);
        ASSERT_FALSE(opened);
        EXPECT_NE(opened.GetError().message.find(c.why), std::string::npos)
            << opened.GetError().message;
        EXPECT_EQ(ReadFile(folder / "old.rec"), recording);
        EXPECT_EQ(ReadFile(folder / "old.jsonl"), trace);
        EXPECT_EQ(ReadFile(folder / "notes.txt"), "mine\n");
        // Creating an empty file would count as a change too.
        EXPECT_FALSE(fs::exists(folder / "new"));
    }
}

// run.rec would also be refused as not being a trace; the exact message shows that the clash with
// the input is what gets reported.
TEST(RunOutputs, TheFileReadIsNeverTheTrace) {
    const TempFolder folder;
    WriteFile(folder / "run.rec", "0 zensora-recording 1\n0 end\n");
    RunOutputNames names;
    names.tracePath = folder / "run.rec";
    names.inputs.push_back({"--replay", folder / "run.rec"});
    const Result<RunOutputs> opened = OpenRunOutputs(names, nullptr);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.GetError().message, "--replay " + folder / "run.rec" + " and --trace " +
                                             folder / "run.rec" + " name the same file");
}

// A recording and a trace of ours are replaced; the recorder's and the trace's lines are in
// the files at once, before anything is finished.
TEST(RunOutputs, LinesReachTheFilesAsTheyAreWritten) {
    const TempFolder folder;
    WriteFile(folder / "run.rec", "0 zensora-recording 1\n0 end\n");
    WriteFile(folder / "run.jsonl", TraceEvent("exit").ToJson(5) + "\n");
    Result<RunOutputs> opened =
        OpenRunOutputs({folder / "run.rec", folder / "run.jsonl", {}}, nullptr);
    ASSERT_TRUE(opened) << opened.GetError().message;
    RunOutputs& outputs = opened.Value();
    // Opening alone has already emptied both files, before a line is written.
    EXPECT_EQ(ReadFile(folder / "run.rec"), "");
    EXPECT_EQ(ReadFile(folder / "run.jsonl"), "");

    // The callback returns 0, the same number given to RecordingHeader below, so the two headers
    // can be compared as text.
    Recorder recorder(*outputs.recording, GameSettings{}, [] { return std::int64_t{0}; });
    recorder.Number(ReadGroup::Game, ReadKind::Clock, 1000);
    recorder.Presented();
    const std::string header = RecordingHeader(GameSettings{}, 0);
    // Read while the recorder and its output are still open, so a line held back in a buffer would
    // be missing here.
    const std::string written = ReadFile(folder / "run.rec");
    EXPECT_EQ(written.substr(0, header.size()), header);
    EXPECT_GT(written.size(), header.size()) << "the read is not in the file";
    EXPECT_EQ(written.back(), '\n');

    std::ostream& trace = outputs.trace->Stream();
    // '\n' does not flush as std::endl would, so the line stays in the stream until the flush
    // below.
    trace << "{\"t\":0,\"ev\":\"exit\"}" << '\n';
    EXPECT_EQ(ReadFile(folder / "run.jsonl"), "") << "written before the flush";
    trace.flush();
    EXPECT_EQ(ReadFile(folder / "run.jsonl"), "{\"t\":0,\"ev\":\"exit\"}\n");
    EXPECT_EQ(FinishRunOutputs(outputs, 0), 0);
}

// A write that fails is told once, with the file; nothing is written after it, and a run
// that ended well ends with the failure's status.
TEST(RunOutputs, AFailedWriteIsToldOnceAndEndsTheRunWithItsStatus) {
    std::vector<std::string> told;
    const WriteFailureReport report = [&](const Error& error) { told.push_back(error.message); };
    struct Case {
        int status;
        int expected;
    };
    // Only status 0 gives way to kOutputFailedStatus; 1 and 3 already tell of a failure and are
    // kept.
    for (const Case& c : {Case{0, kOutputFailedStatus}, Case{1, 1}, Case{3, 3}}) {
        told.clear();
        RunOutputs outputs;
        // /dev/full opens normally but fails each write with ENOSPC, which gives the reason
        // expected in the message. The recording is left unset, so finishing has to cope with a
        // single output.
        outputs.trace = std::make_unique<OutputLines>(
            "the trace full.jsonl", FdWriter(UniqueFd(open("/dev/full", O_WRONLY | O_CLOEXEC))),
            report);
        // The first write fails and is reported; the next two, one through the stream and one
        // direct, must add nothing to told.
        outputs.trace->Write("{\"t\":0}\n");
        outputs.trace->Stream() << "{\"t\":1}\n" << std::flush;
        outputs.trace->Write("{\"t\":2}\n");
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], "cannot write the trace full.jsonl: No space left on device");
        EXPECT_TRUE(outputs.trace->Failed());
        EXPECT_EQ(FinishRunOutputs(outputs, c.status), c.expected);
        // Finishing returns the status without reporting the same failure again.
        EXPECT_EQ(told.size(), 1u);
    }
}

}  // namespace
}  // namespace zensora
