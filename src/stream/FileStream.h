// A stream over a file, with a write buffer so that small writes do not cost
// a system call each.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/File.h"
#include "stream/Stream.h"

namespace zdl {

class FileStream : public Stream {
 public:
  // Opens or creates the file; failures as File's.
  FileStream(const std::string& path, File::Mode mode);
  // Flushes what is buffered; a failure there is not reported (call flush()
  // first to learn of it).
  ~FileStream() override;

  std::size_t read(void* buffer, std::size_t n) override;
  // Buffers up to the buffer's size; a short write of the device shows in
  // the return value of the write that overflows the buffer, or in flush().
  std::size_t write(const void* buffer, std::size_t n) override;
  void seek(std::int64_t position) override;
  std::int64_t position() const override { return pos_; }
  std::int64_t size() const override;
  bool flush() override;

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;
  File file_;
  std::vector<std::uint8_t> pending_;  // bytes written at filePos_ not yet on the device
  std::int64_t pos_ = 0;               // logical position
  std::int64_t filePos_ = 0;           // device position
  bool failed_ = false;                // a device write fell short
};

}  // namespace zdl
