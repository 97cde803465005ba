// The naive peer of the end-to-end benchmark: the same measurement loader,
// but over a zlib stream without an output buffer (every item byte is its own
// inflate call), and a TIFF of the same bytes written row by row with one
// system call per row, each page linked by walking the IFD chain from the
// header. Usage: naive_peer INPUT.zdl|INPUT.xzdl OUTPUT.tif
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "filer/LoadMeasurement.h"
#include "startup/Startup.h"
#include "stream/Stream.h"
#include "videorpt/TVideoHeader.h"
#include "videorpt/TVideoRptSet.h"

namespace {

// Inflates from a file descriptor straight into each caller's buffer, refilling a 16 KiB input
// block as needed; position counts bytes delivered, while write, seek and size do nothing.
class NaiveInflate : public zdl::Stream {
 public:
  // Window bits 15 with no offset make zlib expect a zlib header and trailer.
  explicit NaiveInflate(int fd) : fd_(fd) { inflateInit2(&z_, 15); }
  ~NaiveInflate() override { inflateEnd(&z_); }
  // Fills the buffer until it is full, the file ends or the stream ends; any other inflate error
  // throws with zlib's message. A short count means end of data.
  std::size_t read(void* buffer, std::size_t n) override {
    z_.next_out = static_cast<Bytef*>(buffer);
    z_.avail_out = static_cast<uInt>(n);
    while (z_.avail_out > 0) {
      // More compressed input is read only once zlib has consumed the whole previous block.
      if (z_.avail_in == 0) {
        const ssize_t got = ::read(fd_, in_, sizeof in_);
        if (got <= 0) break;
        z_.next_in = in_;
        z_.avail_in = static_cast<uInt>(got);
      }
      const int rc = inflate(&z_, Z_NO_FLUSH);
      if (rc == Z_STREAM_END) break;
      if (rc != Z_OK) throw std::runtime_error(zError(rc));
    }
    const std::size_t done = n - z_.avail_out;
    pos_ += static_cast<std::int64_t>(done);
    return done;
  }
  std::size_t write(const void*, std::size_t) override { return 0; }
  void seek(std::int64_t) override {}
  std::int64_t position() const override { return pos_; }
  std::int64_t size() const override { return 0; }

 private:
  int fd_;
  z_stream z_{};
  Bytef in_[16384];
  std::int64_t pos_ = 0;
};

// Little-endian, the byte order the header written in writePage declares.
void put16(std::uint8_t* p, std::uint16_t v) { p[0] = v & 0xff; p[1] = v >> 8; }
void put32(std::uint8_t* p, std::uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xff; }
std::uint32_t get32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }

// Turns any short or failed system call into an exception, which main catches.
void must(bool ok) {
  if (!ok) throw std::runtime_error("write failed");
}

// One page block: resolutions, rows, IFD; then the chain is walked from the
// header to the last link, which is patched to name the new IFD.
void writePage(int fd, const std::uint16_t* frame, bool first) {
  // The first page starts right after the 8-byte header; each later page is appended at the
  // current end of the file.
  off_t b = first ? 8 : lseek(fd, 0, SEEK_END);
  if (first) {
    // The header is zeroed first and filled in only once the first IFD's offset is known.
    std::uint8_t zero[8] = {};
    must(pwrite(fd, zero, 8, 0) == 8);
  }
  // Two 8-byte rationals, numerator 0 and denominator 1, which the resolution entries 282 and 283
  // point at via b and b + 8.
  std::uint8_t res[16] = {};
  put32(res + 4, 1);
  put32(res + 12, 1);
  must(pwrite(fd, res, 16, b) == 16);
  std::uint8_t row[1280];
  // Each 640-pixel row is one 1,280-byte pwrite, 480 calls per page; a null frame writes zeros.
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) put16(row + 2 * x, frame ? frame[y * 640 + x] : 0);
    must(pwrite(fd, row, sizeof row, b + 16 + 1280 * y) == 1280);
  }
  // The IFD follows the pixels. Example: the first page has b = 8, so its IFD sits at 8 + 16 +
  // 614,400 = 614,424.
  const std::uint32_t q = static_cast<std::uint32_t>(b + 16 + 614400);
  // Each entry is tag, type, count, value; the strip offset and both resolution offsets are
  // absolute file positions inside this page block.
  const std::uint32_t e[13][4] = {{254, 4, 1, 0}, {256, 4, 1, 640}, {257, 4, 1, 480},
                                  {258, 3, 1, 16}, {259, 3, 1, 1}, {262, 3, 1, 1},
                                  {273, 4, 1, std::uint32_t(b + 16)}, {277, 3, 1, 1},
                                  {278, 4, 1, 480}, {279, 4, 1, 614400},
                                  {282, 5, 1, std::uint32_t(b)}, {283, 5, 1, std::uint32_t(b + 8)},
                                  {296, 3, 1, 2}};
  // 2-byte count, 13 entries of 12 bytes, and a 4-byte next-IFD link left at 0, so each new page
  // ends the chain.
  std::uint8_t ifd[2 + 13 * 12 + 4] = {};
  put16(ifd, 13);
  for (int i = 0; i < 13; ++i) {
    put16(ifd + 2 + 12 * i, static_cast<std::uint16_t>(e[i][0]));
    put16(ifd + 4 + 12 * i, static_cast<std::uint16_t>(e[i][1]));
    put32(ifd + 6 + 12 * i, e[i][2]);
    put32(ifd + 10 + 12 * i, e[i][3]);
  }
  must(pwrite(fd, ifd, sizeof ifd, q) == sizeof ifd);
  // On the first page the header names this IFD directly, since no chain exists yet.
  if (first) {
    std::uint8_t h[8] = {0x49, 0x49, 42, 0};
    put32(h + 4, q);
    must(pwrite(fd, h, 8, 0) == 8);
    return;
  }
  // Starts at the header's link at byte 4 and follows each IFD's link until it finds 0 or q. Each
  // existing page costs a pair of preads, so page n makes n - 1 hops and the reads grow
  // quadratically with the page count.
  off_t link = 4;
  for (;;) {
    std::uint8_t v[4];
    must(pread(fd, v, 4, link) == 4);
    const std::uint32_t next = get32(v);
    if (next == 0 || next == q) break;
    std::uint8_t c[2];
    must(pread(fd, c, 2, next) == 2);
    // An IFD's link sits after its count and entries. Example: an IFD at 614,424 with 13 entries
    // has its link at 614,424 + 2 + 156 = 614,582.
    link = next + 2 + 12 * (c[0] | c[1] << 8);
  }
  std::uint8_t v[4];
  put32(v, q);
  must(pwrite(fd, v, 4, link) == 4);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: naive_peer INPUT OUTPUT.tif\n");
    return 2;
  }
  try {
    zdl::runStartup();
    const std::string in = argv[1];
    // Names ending in .xzdl load as sixteen-bit; requiring more than 5 characters keeps the
    // compare inside the string.
    const bool sixteen = in.size() > 5 && in.compare(in.size() - 5, 5, ".xzdl") == 0;
    const int fd = open(argv[1], O_RDONLY);
    if (fd < 0) throw std::runtime_error("cannot open input");
    zdl::TVideoHeader header;
    zdl::TVideoRptSet set;
    {
      NaiveInflate z(fd);
      zdl::loadMeasurementStream(z, sixteen, header, set);
    }
    close(fd);
    // Read-write because writePage reads IFD links back with pread.
    const int out = open(argv[2], O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (out < 0) throw std::runtime_error("cannot create output");
    // Page order: the four header frames, then FoStrFrame and FmStrFrame of records 1 to Anz. Only
    // the first call writes the header.
    writePage(out, header.FoFrame.get(), true);
    writePage(out, header.FmFrame.get(), false);
    writePage(out, header.IRFrame.get(), false);
    writePage(out, header.RedFrame.get(), false);
    for (std::int32_t i = 1; i <= header.Anz; ++i) {
      writePage(out, set.record(i)->data.FoStrFrame.get(), false);
      writePage(out, set.record(i)->data.FmStrFrame.get(), false);
    }
    close(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "naive_peer: %s\n", e.what());
    return 1;
  }
  return 0;
}
