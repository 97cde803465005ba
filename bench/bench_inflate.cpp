// Inflate throughput: the bare zlib and ISA-L inflaters next to InflateStream
// on each backend, reading frame-sized blocks, on the same 16 MB container.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

#include "BenchData.h"
#include "stream/InflateStream.h"
#include "stream/MemoryStream.h"

#ifdef ZDL_HAVE_ISAL
#include <isa-l/igzip_lib.h>
#endif

namespace {

// 16 MiB of raw frame-like bytes; every benchmark here reports this uncompressed size as bytes
// processed, so the rates compare output throughput.
constexpr std::size_t kBytes = 16 << 20;

// Declared ahead so that kPrimed can call it during static initialisation, before its definition.
const std::vector<std::uint8_t>& packed();
// Made before main, so that no timed iteration pays for it.
[[maybe_unused]] const bool kPrimed = !packed().empty();

// Function-local static: built once on first call, then shared read-only by every benchmark in
// this file.
const std::vector<std::uint8_t>& packed() {
  static const std::vector<std::uint8_t> p = zdl::bench::zlibPack(zdl::bench::frameLikeBytes(kBytes));
  return p;
}

// Inflates the whole container into one reused 1 MiB buffer, overwriting it on each pass; only
// total_out is kept alive.
void BM_Inflate_ZlibBare(benchmark::State& s) {
  std::vector<std::uint8_t> out(1 << 20);
  for (auto _ : s) {
    z_stream z{};
    inflateInit(&z);
    z.next_in = const_cast<Bytef*>(packed().data());
    z.avail_in = static_cast<uInt>(packed().size());
    // Runs while inflate returns Z_OK; Z_STREAM_END or an error ends it, so 16 MiB of output takes
    // about 16 refills of the window.
    for (int rc = Z_OK; rc == Z_OK;) {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      rc = inflate(&z, Z_NO_FLUSH);
    }
    benchmark::DoNotOptimize(z.total_out);
    inflateEnd(&z);
  }
  s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations()) * kBytes);
}
BENCHMARK(BM_Inflate_ZlibBare)->Unit(benchmark::kMillisecond);

#ifdef ZDL_HAVE_ISAL
// The state is allocated once, outside the timed loop, and re-initialised at the start of every
// iteration.
void BM_Inflate_IsalBare(benchmark::State& s) {
  std::vector<std::uint8_t> out(1 << 20);
  auto st = std::make_unique<inflate_state>();
  for (auto _ : s) {
    isal_inflate_init(st.get());
    // ISAL_ZLIB makes the inflater expect the zlib header and trailer that compress2 wrote.
    st->crc_flag = ISAL_ZLIB;
    st->next_in = const_cast<std::uint8_t*>(packed().data());
    st->avail_in = static_cast<std::uint32_t>(packed().size());
    while (st->block_state != ISAL_BLOCK_FINISH) {
      st->next_out = out.data();
      st->avail_out = static_cast<std::uint32_t>(out.size());
      if (isal_inflate(st.get()) != ISAL_DECOMP_OK) break;
    }
    benchmark::DoNotOptimize(st->total_out);
  }
  s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations()) * kBytes);
}
BENCHMARK(BM_Inflate_IsalBare)->Unit(benchmark::kMillisecond);
#endif

// InflateStream with 16-bit frame reads (614,402 bytes) and a few item bytes
// between them, as the loader reads a record.
void streamReads(benchmark::State& s, zdl::InflateBackend backend) {
  std::vector<std::uint8_t> frame(614402);
  for (auto _ : s) {
    // Source and stream are rebuilt each iteration, so every run starts at the container's first
    // byte and pays InflateStream's setup.
    zdl::MemoryStream src(packed());
    zdl::InflateStream z(src, backend);
    std::size_t total = 0;
    for (;;) {
      std::uint8_t item[8];
      const std::size_t a = z.read(item, sizeof item);
      const std::size_t b = z.read(frame.data(), frame.size());
      total += a + b;
      // A frame read that comes back short means the stream has run dry, which ends the record
      // loop.
      if (b < frame.size()) break;
    }
    benchmark::DoNotOptimize(total);
  }
  s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations()) * kBytes);
}
void BM_InflateStream_Zlib(benchmark::State& s) { streamReads(s, zdl::InflateBackend::Zlib); }
void BM_InflateStream_Isal(benchmark::State& s) { streamReads(s, zdl::InflateBackend::Isal); }
BENCHMARK(BM_InflateStream_Zlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateStream_Isal)->Unit(benchmark::kMillisecond);

}  // namespace
