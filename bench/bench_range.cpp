// Throughput of the AOI statistics and the yield image, in pixels per second,
// each next to a plain loop over the same pixels as its peer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "frame/Bildfeld.h"
#include "frame/FrameHelpers.h"
#include "frame/PixelScale.h"
#include "range/TRectangleBereich.h"

namespace {

using namespace zdl;

// A leaf-like scene: Fm' bright in the middle, F at 30..60 % of it.
struct Frames {
  pbildfeld f = newBildfeld();
  pbildfeld fm = newBildfeld();
  pbildfeld dst = newBildfeld();
  Frames() {
    initPixelScale();
    setFramePixelCount();
    for (int y = 0; y < kFrameHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        const int i = y * kFrameWidth + x;
        const int fmv = 100 + (x * 3 + y * 2) % 800;
        fm[i] = static_cast<std::uint16_t>(fmv);
        f[i] = static_cast<std::uint16_t>(fmv * (30 + (x + y) % 31) / 100);
      }
    }
  }
};

void pixelsPerSecond(benchmark::State& state, double pixels) {
  state.counters["pixels/s"] = benchmark::Counter(
      pixels * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_calcYieldImage(benchmark::State& state) {
  Frames fr;
  for (auto _ : state) {
    calcYieldImage(fr.fm, fr.f, fr.fm, fr.dst, 2);
    benchmark::DoNotOptimize(fr.dst.get());
  }
  pixelsPerSecond(state, kFramePixels);
}
BENCHMARK(BM_calcYieldImage);

// Peer: the bare per-pixel yield, without thresholds, box means or mask.
void BM_YieldPlainLoopPeer(benchmark::State& state) {
  Frames fr;
  for (auto _ : state) {
    const std::uint16_t* f = fr.f.get();
    const std::uint16_t* fm = fr.fm.get();
    std::uint16_t* out = fr.dst.get();
    for (std::size_t i = 0; i < kFramePixels; ++i)
      out[i] = fm[i] ? static_cast<std::uint16_t>((fm[i] - f[i]) * 1023 / fm[i]) : 0;
    benchmark::DoNotOptimize(out);
  }
  pixelsPerSecond(state, kFramePixels);
}
BENCHMARK(BM_YieldPlainLoopPeer);

// 100 rectangle AOIs of 48 x 36 pixels in a 10 x 10 grid over the frame.
std::vector<std::unique_ptr<TRectangleBereich>> hundredAois(double& pixels) {
  std::vector<std::unique_ptr<TRectangleBereich>> aois;
  pixels = 0;
  for (int k = 0; k < 100; ++k) {
    auto b = std::make_unique<TRectangleBereich>();
    const int x = (k % 10) * 64 + 8, y = (k / 10) * 48 + 6;
    b->addPoint(x, y);
    b->addPoint(x + 47, y + 35);
    pixels += b->Count();
    aois.push_back(std::move(b));
  }
  return aois;
}

void BM_MeansOf100Aois(benchmark::State& state) {
  Frames fr;
  double pixels = 0;
  auto aois = hundredAois(pixels);
  for (auto _ : state) {
    double total = 0;
    for (const auto& b : aois) total += b->getBildfeldMean(fr.fm);
    benchmark::DoNotOptimize(total);
  }
  pixelsPerSecond(state, pixels);
}
BENCHMARK(BM_MeansOf100Aois);

void BM_MaskedMeansOf100Aois(benchmark::State& state) {
  Frames fr;
  double pixels = 0;
  auto aois = hundredAois(pixels);
  calcYieldImage(fr.fm, fr.f, fr.fm, fr.dst, 2);
  for (auto& b : aois) b->calcMask(fr.dst, 1);
  for (auto _ : state) {
    double total = 0;
    for (const auto& b : aois) total += b->getBildfeldMean(fr.fm);
    benchmark::DoNotOptimize(total);
  }
  pixelsPerSecond(state, pixels);
}
BENCHMARK(BM_MaskedMeansOf100Aois);

// Peer: one contiguous sum over as many pixels as the 100 AOIs hold.
void BM_ContiguousSumPeer(benchmark::State& state) {
  Frames fr;
  double pixels = 0;
  hundredAois(pixels);
  const auto n = static_cast<std::size_t>(pixels);
  for (auto _ : state) {
    std::int64_t sum = 0;
    const std::uint16_t* p = fr.fm.get();
    for (std::size_t i = 0; i < n; ++i) sum += p[i];
    benchmark::DoNotOptimize(sum);
  }
  pixelsPerSecond(state, pixels);
}
BENCHMARK(BM_ContiguousSumPeer);

void BM_calcMaskOf100Aois(benchmark::State& state) {
  Frames fr;
  double pixels = 0;
  auto aois = hundredAois(pixels);
  calcYieldImage(fr.fm, fr.f, fr.fm, fr.dst, 2);
  for (auto _ : state) {
    for (auto& b : aois) b->calcMask(fr.dst, 1);
    benchmark::DoNotOptimize(aois.front()->getMask());
  }
  pixelsPerSecond(state, pixels);
}
BENCHMARK(BM_calcMaskOf100Aois);

}  // namespace
