// The state here is global because a signal handler can reach nothing else; it is set
// before the handlers are installed and read in them only through async-signal-safe means
// (loads of lock-free atomics, the writer's descriptor, write(2), sigaction, raise).
#include "fileio/crash_line.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

#include "base/monotonic_clock.h"

namespace zensora {
namespace {

struct FatalSignal {
    int number;
    const char* name;
};
constexpr std::array<FatalSignal, 5> kFatalSignals = {{
    {SIGSEGV, "SIGSEGV"},
    {SIGBUS, "SIGBUS"},
    {SIGFPE, "SIGFPE"},
    {SIGILL, "SIGILL"},
    {SIGABRT, "SIGABRT"},
}};

// Where the line goes; none: nowhere.
std::atomic<const FdWriter*> crashRecording{nullptr};
std::atomic<std::int64_t> crashStart{0};
// Each signal's handler from before ours, to pass the signal on to.
std::array<struct sigaction, kFatalSignals.size()> previousActions{};
std::atomic<bool> installed{false};
// A stack of its own for the handler: a crash by stack overflow leaves none to run on.
constexpr std::size_t kHandlerStackSize = 64 * 1024;
alignas(16) std::array<char, kHandlerStackSize> handlerStack{};

std::size_t IndexOf(int signal) {
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
        if (kFatalSignals[i].number == signal)
            return i;
    }
    return kFatalSignals.size();
}

std::size_t Append(char* out, std::size_t at, const char* text) {
    const std::size_t length = std::strlen(text);
    // The line is written by its length, never read as a C string: no terminator wanted.
    std::memcpy(out + at, text, length);  // NOLINT(bugprone-not-null-terminated-result)
    return at + length;
}

std::size_t AppendNumber(char* out, std::size_t at, std::int64_t value) {
    constexpr int kBase = 10;
    std::array<char, 20> digits{};
    std::size_t count = 0;
    std::uint64_t rest = value < 0 ? 0 : static_cast<std::uint64_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + rest % kBase);
        rest /= kBase;
    } while (rest != 0);
    while (count > 0) out[at++] = digits[--count];
    return at;
}

void OnFatalSignal(int signal, siginfo_t* info, void* /*context*/) {
    const std::size_t index = IndexOf(signal);
    const FdWriter* recording = crashRecording.exchange(nullptr);
    // After a failed write the line would follow a gap and pass for the session's end.
    if (recording != nullptr && !recording->Broken().load() && index < kFatalSignals.size()) {
        std::array<char, kCrashLineSize> line{};
        const std::size_t length =
            FormatCrashLine(signal, MonotonicMilliseconds() - crashStart.load(),
                            recording->LineOpen().load(), line.data());
        [[maybe_unused]] const ssize_t wrote = write(recording->Fd(), line.data(), length);
    }
    if (index < kFatalSignals.size())
        sigaction(signal, &previousActions[index], nullptr);
    // A fault of the program's own happens again on return, now to the handler before ours,
    // with the same details; a signal that was sent is sent again.
    if (info == nullptr || info->si_code <= 0)
        raise(signal);
}

void UseHandlerStack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0)
        return;  // someone (a sanitizer) gave one already
    stack_t own{};
    own.ss_sp = handlerStack.data();
    own.ss_size = handlerStack.size();
    sigaltstack(&own, nullptr);
}

void InstallHandlers() {
    if (installed.exchange(true))
        return;
    UseHandlerStack();
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const FatalSignal& fatal : kFatalSignals) sigaddset(&action.sa_mask, fatal.number);
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
        sigaction(kFatalSignals[i].number, &action, &previousActions[i]);
}

}  // namespace

std::size_t FormatCrashLine(int signal, std::int64_t time, bool lineOpen, char* out) {
    const std::size_t index = IndexOf(signal);
    const char* name = index < kFatalSignals.size() ? kFatalSignals[index].name : "SIGNAL";
    std::size_t at = 0;
    if (lineOpen)
        out[at++] = '\n';
    at = AppendNumber(out, at, time);
    at = Append(out, at, " signal ");
    at = Append(out, at, name);
    out[at++] = '\n';
    return at;
}

void WriteCrashLineInto(const FdWriter& recording, std::int64_t programStart) {
    crashStart.store(programStart);
    crashRecording.store(&recording);
    InstallHandlers();
}

void ForgetCrashLine() {
    crashRecording.store(nullptr);
}

}  // namespace zensora
