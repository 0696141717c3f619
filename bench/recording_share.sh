#!/usr/bin/env bash
# The recording's share of a play frame: BM_PlayFrameRecorded (the frame recorded into a
# regular file in $TMPDIR, written through at every picture) against BM_PlayFrame, the
# medians of 10 repetitions in one run, RUNS times (default 3): on a shared machine the
# two medians move by a few per cent from run to run on their own. Each run is made twice:
# as given (all repetitions of one benchmark, then the other's) and with the repetitions
# of both interleaved at random, which spreads the machine's changing load over both.
# Then, where perf works,
# a profile of BM_PlayFrameRecorded: the samples in the recorder's own functions and the
# line writing it calls (Recorder::*, Append*Line, AppendNumber, the line clock's
# clock_gettime) and in write(2) with all it does in the kernel, as a share of all; and,
# where valgrind works, the instructions (callgrind) spent in the recorder's entry points
# (its reads, Presented, Waited, QuitCheck, with all they call) as a share of the frames'
# loop (RunPlayFrames): a count the machine's load does not move.
# Usage: bench/recording_share.sh RELEASE_BUILD_DIR [RUNS]
# A measuring tool, not a test: it prints figures and judges nothing.
set -uo pipefail

bench="$(cd "$1" && pwd)/zensora_bench"
runs="${2:-3}"
[ -x "$bench" ] || { echo "build zensora_bench first (-DZENSORA_BENCHMARKS=ON)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TMPDIR="${TMPDIR:-/tmp}"

echo "# load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
printf '%4s %-12s %18s %26s %8s\n' run order PlayFrame_median_ns PlayFrameRecorded_median_ns share%
for ((run = 1; run <= runs; run++)); do
  for order in given interleaved; do
    interleave=false
    [ "$order" = interleaved ] && interleave=true
    "$bench" --benchmark_filter='BM_PlayFrame' --benchmark_repetitions=10 \
        --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving="$interleave" \
        --benchmark_format=csv 2>/dev/null >"$work/run.csv"
    awk -F, -v run="$run" -v order="$order" '
      $1 == "\"BM_PlayFrame_median\"" { plain = $3 }
      $1 == "\"BM_PlayFrameRecorded_median\"" { recorded = $3 }
      END { printf "%4d %-12s %18.0f %26.0f %8.2f\n", run, order, plain, recorded,
                   100 * (recorded - plain) / plain }
    ' "$work/run.csv"
  done
done

if perf record -q -g -o "$work/perf.data" "$bench" --benchmark_filter='BM_PlayFrameRecorded$' \
    --benchmark_min_time=3 >/dev/null 2>"$work/perf.err"; then
  own=$(perf report -i "$work/perf.data" --no-children --sort symbol --stdio 2>/dev/null |
    awk '$2 == "[.]" && $3 ~ /Recorder::|Append(Number|RunLine|ReadLine)|clock_gettime/ {
           sub("%", "", $1); sum += $1 } END { printf "%.2f", sum }')
  writes=$(perf report -i "$work/perf.data" --children --sort symbol --stdio 2>/dev/null |
    awk '$4 == "__GI___libc_write" { sub("%", "", $1); print $1; exit }')
  echo "profile of BM_PlayFrameRecorded: recorder ${own}%, write(2) ${writes:-0}% of the samples"
else
  echo "no profile: perf record failed: $(head -n 1 "$work/perf.err")"
fi
if valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$bench" \
    --benchmark_filter='BM_PlayFrameRecorded$' --benchmark_min_time=1 >/dev/null 2>"$work/cg.err"; then
  callgrind_annotate --inclusive=yes --threshold=100 "$work/callgrind.out" 2>/dev/null |
    awk '{ gsub(",", "", $1) }
         /RunPlayFrames\(/ { frames = $1 }
         /Recorder::(Number|Key|Pointer|Presented|Waited|QuitCheck)\(/ { recorder += $1 }
         END { if (frames > 0) printf "instructions of BM_PlayFrameRecorded: recorder %.2f%% of the frames loop\n", 100 * recorder / frames }'
else
  echo "no instruction count: valgrind failed: $(head -n 1 "$work/cg.err")"
fi
echo "# load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
