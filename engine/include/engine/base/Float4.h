#pragma once
// Four floats worked on at once (SSE on x86, NEON on ARM) for the loops that
// run per node and per vertex every frame. Each lane does exactly the
// arithmetic a plain float expression would, in the same order, so results
// are the same to the bit.

#include <cstring>

namespace engine {

typedef float Float4 __attribute__((vector_size(16)));

inline Float4 loadFloat4(const float* from) {
  Float4 v;
  std::memcpy(&v, from, sizeof v);
  return v;
}

inline void storeFloat4(float* to, Float4 v) { std::memcpy(to, &v, sizeof v); }

}  // namespace engine
