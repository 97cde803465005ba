// The inflater engines behind InflateStream: zlib, the reference, and ISA-L,
// the fast path where the build has it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zdl {

enum class InflateBackend { Zlib, Isal };

// True when this build carries the backend (zlib always; ISA-L on Linux
// builds that found it).
bool inflateBackendAvailable(InflateBackend backend);
// The backend an InflateStream uses unless told otherwise: ISA-L when
// available, else zlib.
InflateBackend defaultInflateBackend();
// "zlib" or "ISA-L".
const char* inflateBackendName(InflateBackend backend);

// One engine over a zlib container (RFC 1950, 15-bit window). The caller owns
// input and output; the engine keeps only its own decoding state.
class Inflater {
 public:
  enum class Step {
    Progress,   // took input or gave output; call again
    NeedInput,  // nothing more without more input
    End,        // the stream ended and its trailer matched
    Fault,      // corrupt data; faultCode() tells which zlib code it maps to
  };

  virtual ~Inflater() = default;
  // Inflates from in (advanced past what was taken) into out (capacity cap);
  // produced is set to the number of bytes written.
  virtual Step inflate(const std::uint8_t*& in, std::size_t& inLeft, std::uint8_t* out,
                       std::size_t cap, std::size_t& produced) = 0;
  // zlib's return code for the fault (Z_DATA_ERROR, Z_NEED_DICT, ...).
  virtual int faultCode() const = 0;
};

// Raises EZDecompressionError when the engine cannot be set up; makeInflater
// with a backend that this build lacks gives the zlib engine.
std::unique_ptr<Inflater> makeInflater(InflateBackend backend);

}  // namespace zdl
