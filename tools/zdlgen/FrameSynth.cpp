// Synthetic frames.
#include "FrameSynth.h"

#include <algorithm>
#include <cmath>

namespace zdl {

namespace {

std::uint64_t next(std::uint64_t& s) {
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  return s;
}

double uniform01(std::uint64_t& s) { return static_cast<double>(next(s) >> 11) * 0x1.0p-53; }

}  // namespace

FrameSynth::FrameSynth(std::uint32_t seed)
    : leafness_(kFramePixels, 0.0f), rng_(0x9E3779B97F4A7C15ull ^ (std::uint64_t(seed) * 2654435761u)) {
  if (rng_ == 0) rng_ = 1;
  const int leaves = 3 + static_cast<int>(next(rng_) % 4);
  for (int l = 0; l < leaves; ++l) {
    const double cx = 100 + uniform01(rng_) * 440;
    const double cy = 80 + uniform01(rng_) * 320;
    const double a = 50 + uniform01(rng_) * 90;   // half length
    const double b = a * (0.35 + uniform01(rng_) * 0.25);  // half width
    const double angle = uniform01(rng_) * 3.14159265358979;
    const double c = std::cos(angle), s = std::sin(angle);
    const int x0 = std::max(0, static_cast<int>(cx - a - 2)), x1 = std::min(kFrameWidth - 1, static_cast<int>(cx + a + 2));
    const int y0 = std::max(0, static_cast<int>(cy - a - 2)), y1 = std::min(kFrameHeight - 1, static_cast<int>(cy + a + 2));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const double u = ((x - cx) * c + (y - cy) * s) / a;
        const double v = (-(x - cx) * s + (y - cy) * c) / b;
        // A pointed leaf: narrower towards both tips.
        const double r = u * u + v * v / std::max(0.05, 1.0 - 0.6 * u * u);
        if (r >= 1.0) continue;
        // Smooth edge, and a gradient from the leaf's base to its tip.
        const double edge = std::min(1.0, (1.0 - r) * 6.0);
        const double gradient = 0.8 + 0.2 * (1.0 - (u + 1.0) / 2.0);
        float& p = leafness_[static_cast<std::size_t>(y) * kFrameWidth + x];
        p = std::max(p, static_cast<float>(edge * gradient));
      }
    }
  }
}

pbildfeld FrameSynth::frame(double bg, double leaf, double noise, int maxValue) {
  pbildfeld f = newBildfeld();
  for (std::size_t i = 0; i < kFramePixels; ++i) {
    const double level = bg + (leaf - bg) * leafness_[i];
    const double n = (uniform01(rng_) - 0.5) * 2.0 * noise;
    const double v = std::round((level + n) * maxValue);
    f[i] = static_cast<std::uint16_t>(std::clamp(v, 0.0, static_cast<double>(maxValue)));
  }
  return f;
}

pbildfeld uniformFrame(std::uint16_t v) {
  pbildfeld f = newBildfeld();
  std::fill(f.get(), f.get() + kFrameStoredValues, v);
  return f;
}

}  // namespace zdl
