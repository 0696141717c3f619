#pragma once
// The last line a recording gets when the program dies of a fatal signal (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT): "TIME signal NAME", TIME in milliseconds since the program
// started, written with one write(2) (after a lone newline when a line was cut), so that
// the recording shows how it ended; none after a failed write, where it would follow a gap.
// The signal then goes on to the handler that was there before (a sanitizer's report, or the
// default: the process ends by that signal).
#include <cstdint>

#include "fileio/fd_writer.h"

namespace zensora {

// From now on a fatal signal writes its line into `recording`, which must outlive the
// process's use of it (until ForgetCrashLine). `programStart` is the MonotonicMilliseconds()
// the recording's line times count from.
void WriteCrashLineInto(const FdWriter& recording, std::int64_t programStart);
// No line any more: the recording is finished or closed. The handlers stay, passing on.
void ForgetCrashLine();

// The line for `signal` at `time`, as the handler writes it, into `out` (at least
// kCrashLineSize bytes); its length. For tests; async-signal-safe.
inline constexpr std::size_t kCrashLineSize = 64;
std::size_t FormatCrashLine(int signal, std::int64_t time, bool lineOpen, char* out);

}  // namespace zensora
