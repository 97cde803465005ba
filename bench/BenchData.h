// Shared inputs of the micro-benchmarks: frame-like bytes and their zlib container.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace zdl::bench {

// Smooth rows with noise, repeated in places, like the leaf frames of zdlgen.
inline std::vector<std::uint8_t> frameLikeBytes(std::size_t n) {
  std::vector<std::uint8_t> b(n);
  std::uint32_t x = 1;
  for (std::size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    b[i] = static_cast<std::uint8_t>(60 + (i % 640) * 90 / 640 + ((x >> 16) % 9));
    if (i >= 640 && (x >> 8) % 4 == 0) b[i] = b[i - 640];
  }
  return b;
}

inline std::vector<std::uint8_t> zlibPack(const std::vector<std::uint8_t>& data, int level = 6) {
  uLongf n = compressBound(static_cast<uLong>(data.size()));
  std::vector<std::uint8_t> out(n);
  compress2(out.data(), &n, data.data(), static_cast<uLong>(data.size()), level);
  out.resize(n);
  return out;
}

}  // namespace zdl::bench
