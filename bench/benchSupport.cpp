/*
 * Gives benchmarks a unit of cost, the time of one plain frame copy, and turns their measured time
 * into that unit. The baseline is measured anew at each report, so both figures come from the same
 * run.
 */
#include "bench/benchSupport.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace benchSupport {

double PlainCopyNanos() {
  std::vector<std::uint8_t> from(FRAME_BYTES, 0x5A);
  std::vector<std::uint8_t> to(FRAME_BYTES);
  constexpr int kBatches = 9;
  constexpr int kCopies = 50;
  double best = 0;
  for (int batch = 0; batch < kBatches; ++batch) {
    const auto start = Clock::now();
    for (int i = 0; i < kCopies; ++i) {
      std::memcpy(to.data(), from.data(), FRAME_BYTES);
      // These two calls keep the compiler from dropping copies whose result is not read.
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
    }
    const double nanos = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kCopies;
    // The first batch sets best, so its starting 0 cannot win as the minimum.
    if (batch == 0 || nanos < best) best = nanos;
  }
  return best;
}

void ReportCopies(benchmark::State& state, Clock::time_point start) {
  // The clock is read before PlainCopyNanos runs, which keeps the baseline's own time out. For
  // example, 3,000,000 ns over 10 iterations against a 100,000 ns copy gives 3.
  const double perIteration = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                              static_cast<double>(state.iterations());
  state.counters["copies"] = perIteration / PlainCopyNanos();
}

namespace {

void PlainFrameCopy(benchmark::State& state) {
  std::vector<std::uint8_t> from(FRAME_BYTES, 0x5A);
  std::vector<std::uint8_t> to(FRAME_BYTES);
  const auto start = Clock::now();
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), FRAME_BYTES);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  ReportCopies(state, start);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FRAME_BYTES));
}
BENCHMARK(PlainFrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace benchSupport
