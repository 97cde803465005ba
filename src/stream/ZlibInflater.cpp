// The zlib engine, and the choice between the engines.
#include <zlib.h>

#include <algorithm>
#include <limits>

#include "runtime/Exception.h"
#include "stream/Inflater.h"

namespace zdl {

// IsalInflater.cpp: whether this build carries ISA-L, and its engine (null without).
bool isalInflaterBuilt();
std::unique_ptr<Inflater> makeIsalInflater(Stream& source);

namespace {

constexpr int kWindowBits = 15;

class ZlibInflater : public Inflater {
 public:
  ZlibInflater() {
    const int rc = inflateInit2(&z_, kWindowBits);
    if (rc != Z_OK) throw EZDecompressionError(zError(rc));
  }
  ~ZlibInflater() override { inflateEnd(&z_); }
  ZlibInflater(const ZlibInflater&) = delete;
  ZlibInflater& operator=(const ZlibInflater&) = delete;

  Step inflate(const std::uint8_t*& in, std::size_t& inLeft, std::uint8_t* out, std::size_t cap,
               std::size_t& produced) override {
    constexpr std::size_t kMax = std::numeric_limits<uInt>::max() / 2;
    const auto inAvail = static_cast<uInt>(std::min(inLeft, kMax));
    const auto outAvail = static_cast<uInt>(std::min(cap, kMax));
    z_.next_in = const_cast<Bytef*>(in);
    z_.avail_in = inAvail;
    z_.next_out = out;
    z_.avail_out = outAvail;
    const int rc = ::inflate(&z_, Z_NO_FLUSH);
    in += inAvail - z_.avail_in;
    inLeft -= inAvail - z_.avail_in;
    produced = outAvail - z_.avail_out;
    if (rc == Z_STREAM_END) return Step::End;
    if (rc == Z_OK) return Step::Progress;
    // No progress without more input.
    if (rc == Z_BUF_ERROR && z_.avail_in == 0) return Step::NeedInput;
    // Z_NEED_DICT counts as a fault too (measurement files use no dictionary),
    // and so does a stall with input left, so no caller can spin.
    error_ = rc;
    return Step::Fault;
  }

  int faultCode() const override { return error_; }

 private:
  z_stream z_{};
  int error_ = Z_OK;
};

}  // namespace

bool inflateBackendAvailable(InflateBackend backend) {
  return backend == InflateBackend::Zlib || isalInflaterBuilt();
}

InflateBackend defaultInflateBackend() {
  return isalInflaterBuilt() ? InflateBackend::Isal : InflateBackend::Zlib;
}

const char* inflateBackendName(InflateBackend backend) {
  return backend == InflateBackend::Isal ? "ISA-L" : "zlib";
}

std::unique_ptr<Inflater> makeInflater(InflateBackend backend, Stream& source) {
  if (backend == InflateBackend::Isal)
    if (auto isal = makeIsalInflater(source)) return isal;
  return std::make_unique<ZlibInflater>();
}

}  // namespace zdl
