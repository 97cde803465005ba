// Deflate (zlib stream) compression of TIFF strips: libdeflate where the
// build has it, zlib otherwise (the Windows build).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zdl {

class DeflateCompressor {
 public:
  // The compression level used by `zdl convert`. Measured with libdeflate on
  // 16-bit measurement frames: level 1 keeps 42.7 % of the bytes at about
  // 140 MB/s, level 6 41.6 % at about 21 MB/s; the one point of size is not
  // worth six times the time.
  static constexpr int kDefaultLevel = 1;

  explicit DeflateCompressor(int level = kDefaultLevel);
  ~DeflateCompressor();
  DeflateCompressor(const DeflateCompressor&) = delete;
  DeflateCompressor& operator=(const DeflateCompressor&) = delete;

  // Compresses n bytes into one zlib stream held by the compressor until the
  // next call; EOutOfMemory when the compressor cannot be set up.
  const std::vector<std::uint8_t>& compress(const void* data, std::size_t n);

  // Which library compresses: "libdeflate" or "zlib".
  static const char* backend();

 private:
  int level_;
  void* state_ = nullptr;  // libdeflate's compressor, when built with it
  std::vector<std::uint8_t> out_;
};

}  // namespace zdl
