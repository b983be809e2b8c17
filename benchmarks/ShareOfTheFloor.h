#pragma once
// The engine's frame rate as a share of the bare GL loop's at the same
// number of sprites, measured in the same run just before it: the load of a
// shared machine swings both alike, so the share holds where the rates do not.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

namespace bench {

// Frames per second of the timed loop, by its own clock.
class FrameRateClock {
 public:
  FrameRateClock() : _started(std::chrono::steady_clock::now()) {}
  double framesPerSecond(const benchmark::State& state) const {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _started).count();
    return seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0;
  }

 private:
  std::chrono::steady_clock::time_point _started;
};

inline std::map<long, double>& floorFrameRates() {
  static std::map<long, double> rates;
  return rates;
}

// The bare loop's rate at this many sprites, for the engine's run after it.
inline void recordFloor(benchmark::State& state, double fps) {
  floorFrameRates()[state.range(0)] = fps;
  state.counters["fps"] = fps;
}

// The engine's rate, and its share of the floor when the bare loop ran first.
inline void reportAgainstFloor(benchmark::State& state, double fps) {
  state.counters["fps"] = fps;
  const auto floor = floorFrameRates().find(state.range(0));
  if (floor != floorFrameRates().end() && floor->second > 0) state.counters["of_bare"] = fps / floor->second;
}

}  // namespace bench
