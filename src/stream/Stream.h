// The byte stream interface that every layout reads from and writes to.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zdl {

class Stream {
 public:
  virtual ~Stream() = default;

  // Reads up to n bytes into buffer; returns how many arrived (fewer only at
  // the end of the data). May raise the stream's own failures.
  virtual std::size_t read(void* buffer, std::size_t n) = 0;
  // Writes n bytes; returns how many were accepted (fewer on a short write).
  virtual std::size_t write(const void* buffer, std::size_t n) = 0;
  // Moves to an absolute position.
  virtual void seek(std::int64_t position) = 0;
  virtual std::int64_t position() const = 0;
  virtual std::int64_t size() const = 0;
  // Pushes buffered bytes to the device; false when a write fell short.
  virtual bool flush() { return true; }

  // Reads exactly n bytes or raises EReadError "Stream-Lesefehler".
  void readBuffer(void* buffer, std::size_t n);
  // Writes exactly n bytes or raises EWriteError "Stream-Schreibfehler".
  void writeBuffer(const void* buffer, std::size_t n);
};

}  // namespace zdl
