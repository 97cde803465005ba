// Deflate (zlib stream) compression of TIFF strips: libdeflate where the
// build has it, zlib otherwise (the Windows build).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zdl {

class DeflateCompressor {
 public:
  // The compression level used by `zdl convert`: libdeflate's 6 costs about
  // what zlib's fast levels cost and compresses about as well as zlib's 6.
  static constexpr int kDefaultLevel = 6;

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
