// The inflater engines behind InflateStream: zlib, the reference, and ISA-L,
// the fast path where the build has it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "stream/Stream.h"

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
// the output. The input is either handed in by the caller (zlib), or read by
// the engine itself from the source it was made with (ISA-L: readsSource()),
// which the caller then leaves alone while the engine lives.
class Inflater {
 public:
  enum class Step {
    Progress,   // took input or gave output; call again
    NeedInput,  // nothing more without more input
    End,        // the stream ended and its trailer matched
    Fault,      // corrupt data; faultCode() tells which zlib code it maps to
  };

  virtual ~Inflater() = default;
  // Inflates from in (advanced past what was taken; always empty for an
  // engine that reads the source itself) into out (capacity cap); produced
  // is set to the number of bytes written. NeedInput from an engine that
  // reads the source itself means the source has no more bytes; a failure of
  // that source's read is raised from here.
  virtual Step inflate(const std::uint8_t*& in, std::size_t& inLeft, std::uint8_t* out,
                       std::size_t cap, std::size_t& produced) = 0;
  // zlib's return code for the fault (Z_DATA_ERROR, Z_NEED_DICT, ...).
  virtual int faultCode() const = 0;
  // True when the engine reads its input from the source itself.
  virtual bool readsSource() const { return false; }
};

// Raises EZDecompressionError when the engine cannot be set up; makeInflater
// with a backend that this build lacks gives the zlib engine. The source is
// where the container starts (from its current position); only an engine
// that reads the source itself keeps it, and it must outlive the engine.
std::unique_ptr<Inflater> makeInflater(InflateBackend backend, Stream& source);

}  // namespace zdl
