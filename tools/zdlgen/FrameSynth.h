// Synthetic, plant-like frames for generated measurements: leaf shapes on a
// dark background with smooth gradients and mild noise, and a plant whose
// leaves differ the way maps show: a stressed patch of low Fv/Fm on the first
// leaf, Fv/Fm falling along the second from its base to its tip, and a third
// whose NPQ rises more under high light than the others'.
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

  enum class Fluorescence { Fo, Fm, F, Fmp };
  // A fluorescence frame of the plant: the dark-adapted Fo and Fm, or F and
  // Fm' of a record under light (0 dark .. 1 full): Fm is 0.80 of maxValue
  // on a leaf, Fo is Fm x (1 - Fv/Fm); under light NPQ = 2 x light (x 2.5 on
  // the third leaf), Fm' = Fm / (1 + NPQ), Y(II) = Fv/Fm x (1 - 0.6 x light)
  // and F = Fm' x (1 - Y(II)). The background stays at 0.03; noise as frame's.
  pbildfeld fluorescence(Fluorescence kind, double light, double noise, int maxValue);

 private:
  std::vector<float> leafness_;  // 0 outside the leaves, up to 1 inside
  std::vector<float> fvfm_;      // the dark-adapted Fv/Fm of each pixel
  std::vector<float> npqGain_;   // how strongly its NPQ answers light
  std::uint64_t rng_;
};

// A frame with every pixel (and the carried value) at v.
pbildfeld uniformFrame(std::uint16_t v);

}  // namespace zdl
