// Synthetic, plant-like frames for generated measurements: leaf shapes on a
// dark background with smooth gradients and mild noise.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/Bildfeld.h"

namespace zdl {

class FrameSynth {
 public:
  // A scene of a few leaves, fixed by seed.
  explicit FrameSynth(std::uint32_t seed);

  // A frame of the scene: background level bg and leaf level leaf, both as
  // fractions of maxValue, with noise of about noise x maxValue. Values stay
  // within 0..maxValue.
  pbildfeld frame(double bg, double leaf, double noise, int maxValue);

 private:
  std::vector<float> leafness_;  // 0 outside the leaves, up to 1 inside
  std::uint64_t rng_;
};

// A frame with every pixel (and the carried value) at v.
pbildfeld uniformFrame(std::uint16_t v);

}  // namespace zdl
