// What the benchmarks share: the baseline they are measured against, the
// memcpy of one whole 16-bit 800 x 600 frame, registered once as
// PlainFrameCopy and timed afresh for each report.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>

namespace benchSupport {

using Clock = std::chrono::steady_clock;

constexpr std::size_t FRAME_BYTES = 800 * 600 * 2;

// Nanoseconds of one plain frame copy: the fastest of several batches, so
// a moment of load on the machine does not move the baseline.
double PlainCopyNanos();

// Sets the "copies" counter: one iteration since `start`, in plain copies.
void ReportCopies(benchmark::State& state, Clock::time_point start);

}  // namespace benchSupport
