// Item decoding: integers, floats and strings read by ItemReader from an
// InflateStream (the loader's way), next to the same items read through a
// zlib stream that calls inflate for every read, the naive way.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <stdexcept>
#include <vector>

#include "BenchData.h"
#include "stream/InflateStream.h"
#include "stream/ItemReader.h"
#include "stream/ItemWriter.h"
#include "stream/MemoryStream.h"

namespace {

// Each group holds four items, two integers, a float and a string, hence the kGroups * 4 item
// counts below.
constexpr int kGroups = 20000;

const std::vector<std::uint8_t>& packedItems() {
  static const std::vector<std::uint8_t> p = [] {
    zdl::MemoryStream m;
    {
      // The block ends the writer's life before m.bytes() is packed, so anything it writes on
      // destruction is included.
      zdl::ItemWriter w(m);
      for (int i = 0; i < kGroups; ++i) {
        w.writeInteger(i);
        w.writeInteger(i * 1000);
        w.writeFloat(i * 0.25);
        w.writeString(u"Fo 1.250");
      }
    }
    return zdl::bench::zlibPack(m.bytes());
  }();
  return p;
}

// Every read is its own inflate call, without an output buffer.
class PerReadInflate : public zdl::Stream {
 public:
  // Only a pointer into the vector is kept, so the vector must outlive the stream.
  explicit PerReadInflate(const std::vector<std::uint8_t>& in) {
    inflateInit(&z_);
    z_.next_in = const_cast<Bytef*>(in.data());
    z_.avail_in = static_cast<uInt>(in.size());
  }
  ~PerReadInflate() override { inflateEnd(&z_); }
  // Points zlib straight at the caller's buffer and inflates until it is full; any return other
  // than Z_OK stops early and the short count is returned. An 8-byte item therefore costs at least
  // one inflate call.
  std::size_t read(void* buffer, std::size_t n) override {
    z_.next_out = static_cast<Bytef*>(buffer);
    z_.avail_out = static_cast<uInt>(n);
    while (z_.avail_out > 0) {
      const int rc = inflate(&z_, Z_NO_FLUSH);
      if (rc != Z_OK) break;
    }
    return n - z_.avail_out;
  }
  // Writing reports 0 bytes, and seek, position and size do nothing.
  std::size_t write(const void*, std::size_t) override { return 0; }
  void seek(std::int64_t) override {}
  std::int64_t position() const override { return 0; }
  std::int64_t size() const override { return 0; }

 private:
  z_stream z_{};
};

// Reads items back in the order packedItems wrote them; summing values and string lengths keeps
// the reads from being optimised away.
double readAll(zdl::Stream& s) {
  zdl::ItemReader r(s);
  double sum = 0;
  for (int i = 0; i < kGroups; ++i) {
    sum += r.readInteger();
    sum += r.readInteger();
    sum += r.readFloat();
    sum += static_cast<double>(r.readString().size());
  }
  return sum;
}

void BM_Items_InflateStream(benchmark::State& s) {
  for (auto _ : s) {
    zdl::MemoryStream src(packedItems());
    zdl::InflateStream z(src);
    benchmark::DoNotOptimize(readAll(z));
  }
  s.SetItemsProcessed(static_cast<std::int64_t>(s.iterations()) * kGroups * 4);
}
BENCHMARK(BM_Items_InflateStream)->Unit(benchmark::kMillisecond);

void BM_Items_InflatePerRead(benchmark::State& s) {
  for (auto _ : s) {
    PerReadInflate z(packedItems());
    benchmark::DoNotOptimize(readAll(z));
  }
  s.SetItemsProcessed(static_cast<std::int64_t>(s.iterations()) * kGroups * 4);
}
BENCHMARK(BM_Items_InflatePerRead)->Unit(benchmark::kMillisecond);

// The container is inflated once, outside the timing, so this run measures ItemReader decoding
// alone from plain memory.
void BM_Items_MemoryStream(benchmark::State& s) {
  zdl::MemoryStream plain;
  {
    zdl::MemoryStream src(packedItems());
    zdl::InflateStream z(src);
    // The inflated items must fit in 4 MiB: the single read returns at most that many bytes, and
    // resize trims to the count returned.
    std::vector<std::uint8_t> all(1 << 22);
    all.resize(z.read(all.data(), all.size()));
    plain = zdl::MemoryStream(all);
  }
  for (auto _ : s) {
    // Rewinds each iteration, since the previous readAll left the position at the end.
    plain.seek(0);
    benchmark::DoNotOptimize(readAll(plain));
  }
  s.SetItemsProcessed(static_cast<std::int64_t>(s.iterations()) * kGroups * 4);
}
BENCHMARK(BM_Items_MemoryStream)->Unit(benchmark::kMillisecond);

}  // namespace
