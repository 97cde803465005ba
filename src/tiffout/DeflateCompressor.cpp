// Strip compression with libdeflate or zlib.
#include "tiffout/DeflateCompressor.h"

#ifdef ZDL_HAVE_LIBDEFLATE
#include <libdeflate.h>
#else
#include <zlib.h>
#endif

#include "runtime/Exception.h"

namespace zdl {

#ifdef ZDL_HAVE_LIBDEFLATE

// The libdeflate compressor is allocated on the first compress call, not here. An object that
// never compresses therefore never allocates one.
DeflateCompressor::DeflateCompressor(int level) : level_(level) {}

DeflateCompressor::~DeflateCompressor() {
  // state_ stays null when compress was never called, or when its allocation failed.
  if (state_) libdeflate_free_compressor(static_cast<libdeflate_compressor*>(state_));
}

const std::vector<std::uint8_t>& DeflateCompressor::compress(const void* data, std::size_t n) {
  if (!state_) {
    state_ = libdeflate_alloc_compressor(level_);
    if (!state_) throw EOutOfMemory(kOutOfMemoryText);
  }
  auto* c = static_cast<libdeflate_compressor*>(state_);
  // The buffer is first sized to the worst-case bound for n bytes, then trimmed to the real size.
  // out_ is reused, so the data returned by one call is replaced by the next.
  out_.resize(libdeflate_zlib_compress_bound(c, n));
  const std::size_t size = libdeflate_zlib_compress(c, data, n, out_.data(), out_.size());
  // The bound always suffices; 0 would mean it did not.
  if (size == 0) throw EOutOfMemory(kOutOfMemoryText);
  out_.resize(size);
  return out_;
}

const char* DeflateCompressor::backend() { return "libdeflate"; }

#else

DeflateCompressor::DeflateCompressor(int level) : level_(level) {}

DeflateCompressor::~DeflateCompressor() = default;

const std::vector<std::uint8_t>& DeflateCompressor::compress(const void* data, std::size_t n) {
  // compressBound gives zlib's worst case. compress2 then lowers size to the bytes it actually
  // wrote.
  uLongf size = compressBound(static_cast<uLong>(n));
  out_.resize(size);
  const int rc = compress2(out_.data(), &size, static_cast<const Bytef*>(data),
                           static_cast<uLong>(n), level_);
  // Any zlib result other than Z_OK is reported as EOutOfMemory.
  if (rc != Z_OK) throw EOutOfMemory(kOutOfMemoryText);
  out_.resize(size);
  return out_;
}

const char* DeflateCompressor::backend() { return "zlib"; }

#endif

}  // namespace zdl
