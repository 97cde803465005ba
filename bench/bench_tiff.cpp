// Benchmarks of the TIFF writer: MB/s of a 100-page save next to a plain
// buffered write of the same bytes to the same disk, and the time per page of
// a 10-page and a 1,304-page save, to disk and to a discarding stream (it
// should not grow with the page count).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "stream/MemoryStream.h"
#include "tiffout/TiffWriter.h"

namespace {

constexpr std::size_t kPixels = 640 * 480;

// A directory on disk for the benchmark's files, removed at exit.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zdlbench-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string file(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

const ScratchDir& scratch() {
  static ScratchDir dir;
  return dir;
}

// A list of n converter pages over four frames (pages share their frames).
zdl::TiffPageList makeList(int n) {
  static std::vector<std::shared_ptr<std::uint16_t[]>> frames;
  if (frames.empty()) {
    for (int k = 0; k < 4; ++k) {
      std::shared_ptr<std::uint16_t[]> f(new std::uint16_t[kPixels]);
      for (std::size_t i = 0; i < kPixels; ++i) f[i] = static_cast<std::uint16_t>(i * 13 + k);
      frames.push_back(f);
    }
  }
  zdl::TiffPageList list;
  for (int i = 0; i < n; ++i) {
    zdl::TIOParamsVals& p =
        list.params(list.appendPage(zdl::TiffPage(640, 480, frames[i % 4], kPixels)));
    p.fWidth = 640;
    p.fHeight = 480;
    p.fBitsPerSample = 16;
    p.fSamplesPerPixel = 1;
  }
  return list;
}

std::int64_t fileBytes(int pages) { return 8 + std::int64_t(614578) * pages; }

void saveFile(benchmark::State& state, int pages) {
  zdl::TiffPageList list = makeList(pages);
  const std::string path = scratch().file("bench.tif");
  for (auto _ : state) {
    bool aborting = false;
    zdl::SaveToFileTIFF(list, path, false, aborting);
    if (aborting) state.SkipWithError("short write");
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * fileBytes(pages));
  state.counters["per_page"] = benchmark::Counter(
      pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SaveToFileTIFF_100Pages(benchmark::State& state) { saveFile(state, 100); }

// The peer: the same number of bytes (a 100-page file repeated as needed), in
// row-sized pieces through a 64 KiB stdio buffer.
void plainWrite(benchmark::State& state, int pages) {
  zdl::TiffPageList list = makeList(100);
  zdl::MemoryStream image;
  bool aborting = false;
  zdl::SaveToStreamTIFF(list, image, false, aborting);
  const std::vector<std::uint8_t>& bytes = image.bytes();
  const std::string path = scratch().file("plain.bin");
  const std::int64_t total = fileBytes(pages);
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
      state.SkipWithError("cannot create file");
      break;
    }
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
    for (std::int64_t done = 0; done < total; done += 1280) {
      const std::size_t at = static_cast<std::size_t>(done) % bytes.size();
      const std::int64_t n = std::min<std::int64_t>({1280, total - done,
                                                     static_cast<std::int64_t>(bytes.size() - at)});
      std::fwrite(bytes.data() + at, 1, static_cast<std::size_t>(n), f);
    }
    std::fclose(f);
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * total);
  state.counters["per_page"] = benchmark::Counter(
      pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PlainBufferedWrite_100Pages(benchmark::State& state) { plainWrite(state, 100); }

// A stream that keeps only the TIFF header and discards everything else, so
// that the writer's own cost per page shows without the disk.
class DiscardStream : public zdl::Stream {
 public:
  std::size_t read(void* buffer, std::size_t n) override {
    std::size_t k = 0;
    for (; k < n && pos_ + static_cast<std::int64_t>(k) < 8; ++k)
      static_cast<std::uint8_t*>(buffer)[k] = header_[pos_ + static_cast<std::int64_t>(k)];
    pos_ += static_cast<std::int64_t>(k);
    return k;
  }
  std::size_t write(const void* buffer, std::size_t n) override {
    for (std::size_t k = 0; k < n && pos_ + static_cast<std::int64_t>(k) < 8; ++k)
      header_[pos_ + static_cast<std::int64_t>(k)] = static_cast<const std::uint8_t*>(buffer)[k];
    pos_ += static_cast<std::int64_t>(n);
    size_ = std::max(size_, pos_);
    return n;
  }
  void seek(std::int64_t position) override { pos_ = position; }
  std::int64_t position() const override { return pos_; }
  std::int64_t size() const override { return size_; }

 private:
  std::uint8_t header_[8] = {};
  std::int64_t pos_ = 0;
  std::int64_t size_ = 0;
};

// Time per page without the disk, at 10 and at 1,304 pages.
void BM_SaveToStreamTIFF_Discard(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  zdl::TiffPageList list = makeList(pages);
  for (auto _ : state) {
    DiscardStream sink;
    bool aborting = false;
    zdl::SaveToStreamTIFF(list, sink, false, aborting);
    benchmark::DoNotOptimize(sink.size());
  }
  state.SetBytesProcessed(state.iterations() * fileBytes(pages));
  state.counters["per_page"] = benchmark::Counter(
      pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PlainBufferedWrite_Pages(benchmark::State& state) {
  plainWrite(state, static_cast<int>(state.range(0)));
}

// Time per page at 10 and at 1,304 pages (a full measurement: 4 + 2 x 650).
void BM_SaveToFileTIFF_Pages(benchmark::State& state) {
  saveFile(state, static_cast<int>(state.range(0)));
}

BENCHMARK(BM_SaveToFileTIFF_100Pages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainBufferedWrite_100Pages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveToFileTIFF_Pages)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveToFileTIFF_Pages)
    ->Arg(1304)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PlainBufferedWrite_Pages)
    ->Arg(1304)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SaveToStreamTIFF_Discard)->Arg(10)->Arg(1304)->Unit(benchmark::kMillisecond);

}  // namespace
