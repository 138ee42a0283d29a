#pragma once
// Registers a benchmark of one input, made on the first run of that benchmark only: a filter
// that leaves it out skips the making too, and the making is never timed.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace rollwisp {

template <typename Make, typename Run>
void registerMadeOnce(const char* name, Make make, Run run) {
  using Input = decltype(make());
  auto input = std::make_shared<std::optional<Input>>();
  benchmark::RegisterBenchmark(name,
                               [make, run, input](benchmark::State& state) {
                                 if (!input->has_value()) {
                                   *input = make();
                                 }
                                 run(state, **input);
                               })
      ->Unit(benchmark::kMillisecond)
      ->MinTime(0.5);
}

}  // namespace rollwisp
