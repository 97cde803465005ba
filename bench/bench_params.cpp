// Throughput of the parameter computation of a record set (records per
// second) for 10 AOIs, next to the bare AOI means the computation is built
// on; the record count varies so that a per-record rate that stays flat
// shows the pass is linear in the number of records.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "frame/Bildfeld.h"
#include "frame/PixelScale.h"
#include "range/TRectangleBereich.h"
#include "videorpt/TVideoRptSet.h"

namespace {

using namespace zdl;

constexpr int kAois = 10;
constexpr int kFramePairs = 4;  // records share these frames to keep memory small

pbildfeld sceneFrame(int seed, int scale) {
  pbildfeld f = newBildfeld();
  for (int y = 0; y < kFrameHeight; ++y)
    for (int x = 0; x < kFrameWidth; ++x)
      f[y * kFrameWidth + x] =
          static_cast<std::uint16_t>((100 + (x * 3 + y * 2 + seed * 17) % 800) * scale / 100);
  return f;
}

// A set with `records` records and 10 AOIs of 60 x 60 pixels.
struct Measurement {
  TVideoHeader header;
  TVideoRptSet set;
  explicit Measurement(int records) {
    initPixelScale();
    setFramePixelCount();
    header.FoFrame = sceneFrame(0, 20);
    header.FmFrame = sceneFrame(0, 100);
    header.RedFrame = sceneFrame(1, 10);
    header.IRFrame = sceneFrame(2, 90);
    set.newSet(&header, TsetTyp::OfflineSet, false);
    std::vector<std::pair<pbildfeld, pbildfeld>> frames;
    for (int k = 0; k < kFramePairs; ++k) frames.emplace_back(sceneFrame(k, 45), sceneFrame(k, 80));
    for (int i = 0; i < records; ++i) {
      auto rec = std::make_shared<TVideoFldat_eSP>();
      rec->data.FoStrFrame = frames[i % kFramePairs].first;
      rec->data.FmStrFrame = frames[i % kFramePairs].second;
      rec->data.PAR = 100 + 10 * i;
      set.append(rec);
    }
    for (int a = 0; a < kAois; ++a) {
      std::unique_ptr<TBereich> r = std::make_unique<TRectangleBereich>();
      const int x = 20 + (a % 5) * 120, y = 60 + (a / 5) * 200;
      r->addPoint(x, y);
      r->addPoint(x + 59, y + 59);
      set.addRange(r);
    }
  }
};

void recordsPerSecond(benchmark::State& state, int records) {
  state.counters["records/s"] = benchmark::Counter(
      static_cast<double>(records) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

void BM_recalcRangesData(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  Measurement m(records);
  for (auto _ : state) {
    m.set.recalcRangesData();
    benchmark::DoNotOptimize(m.set.record(records)->data.Yield[kAois - 1]);
  }
  recordsPerSecond(state, records);
}
BENCHMARK(BM_recalcRangesData)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// Peer: only the four AOI means per record and AOI (F, Fm', red, near-infrared)
// that the computation cannot do without.
void BM_AoiMeansPeer(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  Measurement m(records);
  for (auto _ : state) {
    double sum = 0.0;
    for (int i = 1; i <= records; ++i) {
      const VideoDataRec& d = m.set.record(i)->data;
      for (const auto& B : m.set.RangeList) {
        sum += B->getBildfeldMean(d.FoStrFrame) + B->getBildfeldMean(d.FmStrFrame) +
               B->getBildfeldMean(m.header.RedFrame) + B->getBildfeldMean(m.header.IRFrame);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  recordsPerSecond(state, records);
}
BENCHMARK(BM_AoiMeansPeer)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
