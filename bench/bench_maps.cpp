// Throughput of the parameter maps (pixels per second, every pixel a plant
// pixel): each parameter alone, the default five together on one and two
// threads, next to the plainest per-pixel pass, a frame widened to floats.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/ParameterMaps.h"
#include "frame/Bildfeld.h"
#include "frame/PixelScale.h"
#include "videorpt/TVideoRptSet.h"

namespace {

using namespace zdl;
using namespace zdl::analysis;

// Fills a new frame with pseudo-random values in [low, high) from a linear congruential sequence,
// using bits 8 and up modulo the span. Example: low 600, high 1000 gives 600..999. high must
// exceed low, or the modulo divides by zero.
pbildfeld frameOf(int seed, int low, int high) {
  pbildfeld f = newBildfeld();
  // The multiplier spreads neighbouring seeds apart; the +1 keeps seed 0 from starting the
  // sequence at 0.
  std::uint32_t s = static_cast<std::uint32_t>(seed) * 2654435761u + 1;
  for (std::size_t i = 0; i < kFramePixels; ++i) {
    s = s * 1103515245u + 12345u;
    f[i] = static_cast<std::uint16_t>(low + (s >> 8) % static_cast<std::uint32_t>(high - low));
  }
  return f;
}

// A header and one record; every pixel lies in the plant (Fm 600..1000).
struct Measurement {
  // Header ranges: Fo 100..249, Fm 600..999, IR 500..599, red 50..99.
  TVideoHeader header;
  TVideoRptSet set;
  Measurement() {
    initPixelScale();
    setFramePixelCount();
    header.FoFrame = frameOf(1, 100, 250);
    header.FmFrame = frameOf(2, 600, 1000);
    header.IRFrame = frameOf(3, 500, 600);
    header.RedFrame = frameOf(4, 50, 100);
    // The set is tied to the header before its single record is appended.
    set.newSet(&header, TsetTyp::OfflineSet, false);
    auto rec = std::make_shared<TVideoFldat_eSP>();
    rec->data.FoStrFrame = frameOf(5, 200, 350);
    rec->data.FmStrFrame = frameOf(6, 400, 700);
    rec->data.PAR = 600;
    set.append(rec);
  }
};

// One Measurement shared by all benchmarks and built on first use, so its setup falls outside
// every timed loop.
Measurement& measurement() {
  static Measurement m;
  return m;
}

// Builds one MapComputer for the given parameters and job count, then times computeRecord on
// record 0. One float plane of kMapPixels per parameter, in the order of params, is allocated once
// and reused.
void run(benchmark::State& state, std::vector<MapParameter> params, int jobs) {
  MapOptions o;
  o.params = params;
  o.jobs = jobs;
  const MapComputer computer(measurement().header, measurement().set, true, o);
  std::vector<std::vector<float>> planes(params.size(), std::vector<float>(kMapPixels));
  std::vector<float*> pointers;
  for (auto& p : planes) pointers.push_back(p.data());
  for (auto _ : state) {
    computer.computeRecord(0, pointers);
    // Index 12345 must stay below kMapPixels.
    benchmark::DoNotOptimize(planes[0][12345]);
  }
  // kMapPixels times iterations, divided by elapsed time, gives pixels per second.
  state.counters["pixels/s"] = benchmark::Counter(
      static_cast<double>(kMapPixels) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

void BM_MapOneParameter(benchmark::State& state) {
  // range(0) indexes mapParameters(): entries 3 to 15 run here, entries 0 to 2 through
  // BM_MapHeaderParameter.
  const MapParameterInfo& info = mapParameters()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(info.name);
  run(state, {info.id}, 1);
}
BENCHMARK(BM_MapOneParameter)->DenseRange(3, 15)->Unit(benchmark::kMillisecond);

// Fo, Fm and Fv/Fm: the header's page.
void BM_MapHeaderParameter(benchmark::State& state) {
  const MapParameterInfo& info = mapParameters()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(info.name);
  MapOptions o;
  o.params = {info.id};
  o.jobs = 1;
  const MapComputer computer(measurement().header, measurement().set, true, o);
  std::vector<float> plane(kMapPixels);
  float* pointer = plane.data();
  for (auto _ : state) {
    // The single plane pointer is passed with a count of 1.
    computer.computeHeader({&pointer, 1});
    benchmark::DoNotOptimize(plane[12345]);
  }
  state.counters["pixels/s"] = benchmark::Counter(
      static_cast<double>(kMapPixels) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MapHeaderParameter)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_MapDefaultParameters(benchmark::State& state) {
  // Four parameters; range(0) is the job count, 1 or 2.
  run(state, {MapParameter::Yield, MapParameter::NPQ, MapParameter::qP, MapParameter::ETR},
      static_cast<int>(state.range(0)));
}
// UseRealTime measures wall-clock time, which is what a second job can shorten.
BENCHMARK(BM_MapDefaultParameters)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peer: the frame's values as floats, the least a map page can cost.
void BM_FrameToFloatPeer(benchmark::State& state) {
  const pbildfeld f = measurement().set.record(1)->data.FmStrFrame;
  std::vector<float> out(kMapPixels);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kMapPixels; ++i) out[i] = static_cast<float>(f[i]);
    benchmark::DoNotOptimize(out[12345]);
  }
  state.counters["pixels/s"] = benchmark::Counter(
      static_cast<double>(kMapPixels) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameToFloatPeer)->Unit(benchmark::kMillisecond);

}  // namespace
