// Widening an 8-bit frame into a 16-bit frame: bytesToFrame next to a scalar
// loop the compiler may not vectorise, and a memcpy of the same 614,400 output
// bytes as the floor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "frame/Bildfeld.h"
#include "videorpt/FrameBytes.h"

namespace {

const std::vector<std::uint8_t>& source() {
  static const std::vector<std::uint8_t> s = [] {
    std::vector<std::uint8_t> v(zdl::kFrame8Bytes);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::uint8_t>(i * 7);
    return v;
  }();
  return s;
}

__attribute__((noinline, optimize("no-tree-vectorize"))) void scalarWiden(
    const std::uint8_t* src, std::uint16_t* dst) {
  for (std::size_t n = 0; n < zdl::kFramePixels; ++n) dst[n] = src[n];
}

void BM_Widen_BytesToFrame(benchmark::State& s) {
  std::vector<std::uint16_t> frame(zdl::kFrameValues);
  for (auto _ : s) {
    zdl::bytesToFrame(source().data(), frame.data());
    benchmark::ClobberMemory();
  }
  s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations()) * zdl::kFramePixels * 2);
}
BENCHMARK(BM_Widen_BytesToFrame);

void BM_Widen_ScalarLoop(benchmark::State& s) {
  std::vector<std::uint16_t> frame(zdl::kFrameValues);
  for (auto _ : s) {
    scalarWiden(source().data(), frame.data());
    benchmark::ClobberMemory();
  }
  s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations()) * zdl::kFramePixels * 2);
}
BENCHMARK(BM_Widen_ScalarLoop);

void BM_Widen_MemcpyFloor(benchmark::State& s) {
  std::vector<std::uint8_t> wide(zdl::kFramePixels * 2), from(zdl::kFramePixels * 2, 1);
  for (auto _ : s) {
    std::memcpy(wide.data(), from.data(), wide.size());
    benchmark::ClobberMemory();
  }
  s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations()) * zdl::kFramePixels * 2);
}
BENCHMARK(BM_Widen_MemcpyFloor);

// A fresh frame each time: allocation plus the page faults of the pixels.
void BM_Widen_IntoNewFrame(benchmark::State& s) {
  for (auto _ : s) {
    zdl::pbildfeld f = zdl::newBildfeld();
    zdl::bytesToFrame(source().data(), f.get());
    benchmark::ClobberMemory();
  }
  s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations()) * zdl::kFramePixels * 2);
}
BENCHMARK(BM_Widen_IntoNewFrame);

}  // namespace
