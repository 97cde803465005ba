// Synthetic frames.
#include "FrameSynth.h"

#include <algorithm>
#include <cmath>

namespace zdl {

namespace {

// A xorshift64 step with shifts 13, 7 and 17. A state of zero would stay zero forever, which is
// why the constructor turns a zero state into 1.
std::uint64_t next(std::uint64_t& s) {
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  return s;
}

// The top 53 bits times 2^-53 give a double in [0, 1).
double uniform01(std::uint64_t& s) { return static_cast<double>(next(s) >> 11) * 0x1.0p-53; }

}  // namespace

// Pixels outside all leaves keep leafness 0, Fv/Fm 0.8 and NPQ gain 1.
FrameSynth::FrameSynth(std::uint32_t seed)
    : leafness_(kFramePixels, 0.0f), fvfm_(kFramePixels, 0.8f), npqGain_(kFramePixels, 1.0f), rng_(0x9E3779B97F4A7C15ull ^ (std::uint64_t(seed) * 2654435761u)) {
  if (rng_ == 0) rng_ = 1;
  // Between 3 and 6 leaves.
  const int leaves = 3 + static_cast<int>(next(rng_) % 4);
  for (int l = 0; l < leaves; ++l) {
    // The centre lies in x 100..540 and y 80..400, the half length in 50..140 and the half width
    // in 35..60% of it, at an angle in 0..pi.
    const double cx = 100 + uniform01(rng_) * 440;
    const double cy = 80 + uniform01(rng_) * 320;
    const double a = 50 + uniform01(rng_) * 90;   // half length
    const double b = a * (0.35 + uniform01(rng_) * 0.25);  // half width
    const double angle = uniform01(rng_) * 3.14159265358979;
    const double c = std::cos(angle), s = std::sin(angle);
    // The leaf lies within a circle of radius a around its centre (b is below a), so a square of
    // half side a+2, clipped to the frame, covers it.
    const int x0 = std::max(0, static_cast<int>(cx - a - 2)), x1 = std::min(kFrameWidth - 1, static_cast<int>(cx + a + 2));
    const int y0 = std::max(0, static_cast<int>(cy - a - 2)), y1 = std::min(kFrameHeight - 1, static_cast<int>(cy + a + 2));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        // u and v are the pixel's coordinates along and across the leaf, scaled so that u = ±1 at
        // the tips and v = ±1 at the half width.
        const double u = ((x - cx) * c + (y - cy) * s) / a;
        const double v = (-(x - cx) * s + (y - cy) * c) / b;
        // A pointed leaf: narrower towards both tips.
        const double r = u * u + v * v / std::max(0.05, 1.0 - 0.6 * u * u);
        if (r >= 1.0) continue;
        // Smooth edge, and a gradient from the leaf's base to its tip.
        const double edge = std::min(1.0, (1.0 - r) * 6.0);
        const double gradient = 0.8 + 0.2 * (1.0 - (u + 1.0) / 2.0);
        const std::size_t i = static_cast<std::size_t>(y) * kFrameWidth + x;
        const auto value = static_cast<float>(edge * gradient);
        // Where leaves overlap, the higher leafness wins and that leaf also sets the pixel's
        // physiology.
        if (value <= leafness_[i]) continue;
        leafness_[i] = value;
        // The leaf on top decides the pixel's physiology.
        double fvfm = 0.80;
        double gain = 1.0;
        if (l == 0) {
          // A stressed patch: a disc across the leaf, a little towards its tip.
          const double du = (u - 0.2) * a, dv = v * b;
          const double radius = 0.75 * b;
          const double d = std::sqrt(du * du + dv * dv);
          // t is 1 for d up to 0.7 × radius and 0 from radius on. The smoothstep takes Fv/Fm from
          // 0.35 in the disc's core to 0.80 outside it.
          const double t = std::clamp((radius - d) / (0.3 * radius), 0.0, 1.0);
          fvfm = 0.80 - 0.45 * t * t * (3 - 2 * t);
        } else if (l == 1) {
          // Falls from 0.82 at the base to 0.50 at the tip.
          fvfm = 0.82 - 0.32 * (u + 1.0) / 2.0;  // from base to tip
        } else if (l == 2) {
          gain = 2.5;
        }
        fvfm_[i] = static_cast<float>(fvfm);
        npqGain_[i] = static_cast<float>(gain);
      }
    }
  }
}

pbildfeld FrameSynth::frame(double bg, double leaf, double noise, int maxValue) {
  pbildfeld f = newBildfeld();
  for (std::size_t i = 0; i < kFramePixels; ++i) {
    // Example: bg 0.10, leaf 0.60 and leafness 0.5 give 0.35, which is 358 at maxValue 1023 before
    // noise. Every call draws from rng_, so successive frames get different noise.
    const double level = bg + (leaf - bg) * leafness_[i];
    const double n = (uniform01(rng_) - 0.5) * 2.0 * noise;
    const double v = std::round((level + n) * maxValue);
    f[i] = static_cast<std::uint16_t>(std::clamp(v, 0.0, static_cast<double>(maxValue)));
  }
  return f;
}

pbildfeld FrameSynth::fluorescence(Fluorescence kind, double light, double noise, int maxValue) {
  constexpr double kBackground = 0.03;
  constexpr double kFm = 0.80;
  pbildfeld f = newBildfeld();
  for (std::size_t i = 0; i < kFramePixels; ++i) {
    const double fvfm = fvfm_[i];
    // npqGain_ is 2.5 only on the third leaf. At light 0.5 it gives NPQ 1 elsewhere and 2.5 there.
    const double npq = 2.0 * light * npqGain_[i];
    const double fmp = kFm / (1.0 + npq);
    const double yield = fvfm * (1.0 - 0.6 * light);
    double leaf = kFm;
    switch (kind) {
      case Fluorescence::Fo: leaf = kFm * (1.0 - fvfm); break;
      case Fluorescence::Fm: leaf = kFm; break;
      case Fluorescence::F: leaf = fmp * (1.0 - yield); break;
      case Fluorescence::Fmp: leaf = fmp; break;
    }
    // Background pixels (leafness 0) sit at 0.03 whatever their Fv/Fm.
    const double level = kBackground + (leaf - kBackground) * leafness_[i];
    const double n = (uniform01(rng_) - 0.5) * 2.0 * noise;
    const double v = std::round((level + n) * maxValue);
    f[i] = static_cast<std::uint16_t>(std::clamp(v, 0.0, static_cast<double>(maxValue)));
  }
  return f;
}

pbildfeld uniformFrame(std::uint16_t v) {
  pbildfeld f = newBildfeld();
  // All kFrameStoredValues entries are filled, not just the kFramePixels pixels.
  std::fill(f.get(), f.get() + kFrameStoredValues, v);
  return f;
}

}  // namespace zdl
